# SPDX-License-Identifier: GPL-3.0-or-later
# Opening a sample Title from the command line shows its loading screen;
# a file that is no Title or cannot be opened says so with its path and the
# reason, and the reader goes on without one, also when the menu's GET NEW
# TITLE chose it.
source "$(dirname "$0")/lib.sh"

start_zuz "$(samples_dir)/GATOLUNA.QV1"
expect_screen "Press any key to continue."
expect_row 5 "Title:"
[ "$(cells 5 32 48)" = "El gato y la luna" ] || fail "title row: $(row 5)"
[ "$(cells 6 32 67)" = "A short story for readers of Spanish" ] || fail "second title row: $(row 6)"
[ "$(cells 8 18 24)" = "Author:" ] || fail "author label: $(row 8)"
[ "$(cells 8 32 43)" = "Lucía Ferrer" ] || fail "author: $(row 8)"
[ "$(cells 9 32 47)" = "Daniel Whitcombe" ] || fail "translator: $(row 9)"
[ "$(cells 11 18 41)" = "Presented in Quorvane by" ] || fail "presenter label: $(row 11)"
[ "$(cells 12 32 53)" = "Quorvane Sample Titles" ] || fail "presenter: $(row 12)"
[ "$(cells 24 27 52)" = "Press any key to continue." ] || fail "prompt row: $(row 24)"
# The Title's own information and no claim of the reader's about its rights.
[ "$(cells 14 18 26)" = "Language:" ] && [ "$(cells 14 32 48)" = "Spanish - English" ] || fail "languages: $(row 14)"
screen_text | grep -qi "copyright\|trademark\|rights reserved" && fail "the loading screen makes a claim of its own"
keys Space
expect_row 25 "Esc=Menu"
keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"

# The message of a failed load, from column 12 of row 24 on along row 25.
load_message() { printf '%s%s' "$(cells 24 12 80)" "$(row 25)" | sed 's/ *$//'; }
# expect_load_message TEXT: waits until the failed load's message is TEXT
expect_load_message() { expect_output "$1" "load message" load_message; }

# A file cut short: the message names it, and the reader goes on without a Title.
head -c 300 "$(samples_dir)/BOULANGE.QV1" > "$WORK/CUT.QV1"
start_zuz "$WORK/CUT.QV1"
expect_load_message "$WORK/CUT.QV1: not a readable Title - press any key"
keys Space
expect_row 25 "Location: NA"
keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status after the damaged file"

# GET NEW TITLE on a file that is no Title: the message, the chooser again,
# and left without a choice the reader has no Title any more.
mkdir "$WORK/mixed"
cp "$WORK/CUT.QV1" "$(samples_dir)/GATOLUNA.QV1" "$WORK/mixed/"
start_zuz "$WORK/mixed/GATOLUNA.QV1"
expect_screen "Press any key to continue."
keys Space
expect_row 25 "Location: 1-1"
keys Escape
expect_row 1 "GENERAL"
keys g
expect_row 5 "CUT.QV1"
expect_row 6 "GATOLUNA.QV1"
keys Enter
expect_load_message "$WORK/mixed/CUT.QV1: not a readable Title - press any key"
keys Space
expect_screen "CHOOSE TITLE USING ARROW KEYS"
keys Escape
expect_row 25 "Location: NA"
[ -z "$(cells 7 3 78 | tr -d ' ')" ] || fail "text left on the screen: $(row 7)"
expect_row 1 "Original-Language Text"
keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status after the lost Title"

# Files that cannot be opened or are no Title at all: each is named by its
# whole path with the reason, and the reader goes on without a Title.
printf 'Había una vez.\n' > "$WORK/story.txt"
cp "$(samples_dir)/GATOLUNA.QV1" "$WORK/LOCKED.QV1"
chmod 000 "$WORK/LOCKED.QV1"
chmod 755 "$WORK"
# Root opens whatever the mode says: the locked file is opened as nobody.
as_user=""
[ "$(id -u)" -eq 0 ] && as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"
for case in "/nonexistent/dir:no such file or directory" "$WORK/story.txt:not a Title file (it does not start like one)" \
  "$WORK/LOCKED.QV1:permission denied"; do
  path=${case%%:*} reason=${case#*:}
  new_terminal "TERM=xterm-256color $as_user $(printf '%q' "$ZUZ") $(printf '%q' "$path"); echo \$? > $WORK/status; sleep 30"
  expect_load_message "$path: $reason - press any key"
  keys Space
  expect_row 25 "Location: NA"
  quit_zuz
done
echo "title loading: ok"
