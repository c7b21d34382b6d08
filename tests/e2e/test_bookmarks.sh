# SPDX-License-Identifier: GPL-3.0-or-later
# Bookmarks: B sets one in a copy of a sample Title, which holds it after a
# quit and a new start; F and the FIND menu's entries; the chooser left
# without a choice; a Title file that cannot be written, or whose write
# fails on a full disc, whose bookmark the state file keeps, and a state
# file that cannot be written either.
source "$(dirname "$0")/reading_lib.sh"

TITLES="$WORK/titles"
TITLE="$TITLES/GATOLUNA.QV1"
mkdir -p "$TITLES"
cp "$(samples_dir)/GATOLUNA.QV1" "$TITLE"
ORIGINAL="$WORK/original.QV1"
cp "$TITLE" "$ORIGINAL"

# The four bytes at offset 66, as unsigned numbers.
bookmark_bytes() { od -An -t u1 -j 66 -N 4 "$TITLE" | tr -s ' ' | sed 's/^ //; s/ $//'; }
# The offsets (counted from 1, as cmp does) of every byte that differs from the original.
changed_bytes() { cmp -l "$ORIGINAL" "$TITLE" | awk '{print $1}' | tr '\n' ' ' | sed 's/ $//'; }

# open_title: past the loading screen of the Title to the reading screen.
open_title() {
  expect_screen "Press any key to continue."
  keys Space
  expect_location "1-1"
}

# go_to SEGMENT-WORD with the locate dialog
go_to() {
  keys l
  expect_screen "LOCATE A SEGMENT"
  type_text "$1"
  keys Enter
  wait_gone "LOCATE A SEGMENT"
  expect_location "$1"
}

# set_bookmark KEYS...: the keys that set it, then the box until a key
set_bookmark() {
  keys "$@"
  expect_row 7 "Bookmark set.  Press any key."
  [ "$(cells 7 27 55)" = "Bookmark set.  Press any key." ] || fail "box text: $(row 7)"
  [ "$(cells 5 25 25)" = "┌" ] && [ "$(cells 9 57 57)" = "┘" ] || fail "box corners: $(row 5) / $(row 9)"
  keys x
  wait_gone "Bookmark set"
  # The frame under the box is whole again.
  [ "$(cells 5 1 1)" = "│" ] && [ "$(cells 5 80 80)" = "▒" ] || fail "frame at row 5: $(row 5)"
}

quit_zuz() {
  keys q
  expect_screen "Are You Sure?"
  keys y
  [ "$(wait_exit)" = 0 ] || fail "exit status"
}

start_zuz "$TITLE"
open_title
[ "$(bookmark_bytes)" = "0 0 0 0" ] || fail "the sample comes with a bookmark: $(bookmark_bytes)"
# Without a bookmark F does nothing.
keys Right
expect_location "1-2"
keys f
settle
expect_location "1-2"
screen_text | grep -q "Bookmark" && fail "F without a bookmark showed a box"

go_to "5-3"
set_bookmark b
expect_location "5-3"
[ "$(bookmark_bytes)" = "5 0 3 0" ] || fail "bookmark bytes: $(bookmark_bytes)"
[ "$(changed_bytes)" = "67 69" ] || fail "changed bytes: $(changed_bytes)"
type_text $'\eOH'
expect_location "1-1"
keys F
expect_location "5-3"
quit_zuz

# A new start, the same Title through the chooser: F goes to the bookmark.
start_zuz "$TITLES"
expect_screen "Welcome to Quorvane (tm)"
keys Escape
expect_row 1 "GENERAL"
keys g
expect_screen "CHOOSE TITLE USING ARROW KEYS"
expect_row 5 "GATOLUNA.QV1"
keys Enter
open_title
keys f
expect_location "5-3"

# The FIND menu: SET BOOKMARK by its letter, FIND BOOKMARK by its letter.
go_to "7-2"
keys Escape
expect_row 1 "GENERAL"
set_bookmark f s
expect_location "7-2"
[ "$(bookmark_bytes)" = "7 0 2 0" ] || fail "bookmark bytes after the menu: $(bookmark_bytes)"
go_to "2-1"
keys Escape
expect_row 1 "GENERAL"
keys f f
wait_gone "GENERAL"
expect_location "7-2"

# The chooser left without a choice: the Title stays, and B still writes
# into its file.
keys Escape
expect_row 1 "GENERAL"
keys g
expect_screen "CHOOSE TITLE USING ARROW KEYS"
keys Escape
wait_gone "CHOOSE TITLE"
expect_location "7-2"
go_to "9-4"
set_bookmark B
[ "$(bookmark_bytes)" = "9 0 4 0" ] || fail "bookmark bytes after the chooser: $(bookmark_bytes)"
[ "$(changed_bytes)" = "67 69" ] || fail "changed bytes after the chooser: $(changed_bytes)"
quit_zuz

# A file that cannot be written: the box as ever, F goes to the new place
# while the Title stays loaded, and the file keeps the old bookmark.
make_unwritable "$TITLE"
start_zuz "$TITLE"
open_title
go_to "3-2"
set_bookmark b
[ "$(bookmark_bytes)" = "9 0 4 0" ] || fail "an immutable file was written: $(bookmark_bytes)"
keys Right
expect_location "3-3"
keys f
expect_location "3-2"
quit_zuz
# The next start finds it all the same: it was kept in the state file.
[ -s "$XDG_STATE_HOME/zuz/bookmarks" ] || fail "no bookmarks state file"
start_zuz "$TITLE"
open_title
keys f
expect_location "3-2"
quit_zuz

# A Title on a full disc: the write into it fails, and the state file
# keeps the bookmark for the next load.
FULL="$WORK/full"
mkdir -p "$FULL"
cp "$ORIGINAL" "$FULL/GATOLUNA.QV1"
new_terminal "cd $(printf '%q' "$PWD") && ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=$(printf '%q' "$QV_BUILD/tests/full_disk_shim.so") QV_FULL_DIR=$(printf '%q' "$FULL") TERM=xterm-256color $(printf '%q' "$ZUZ") $(printf '%q' "$FULL/GATOLUNA.QV1"); echo \$? > $WORK/status; sleep 30"
open_title
go_to "5-2"
set_bookmark b
quit_zuz
cmp -s "$ORIGINAL" "$FULL/GATOLUNA.QV1" || fail "the full disc took the bookmark"
start_zuz "$FULL/GATOLUNA.QV1"
open_title
keys f
expect_location "5-2"
quit_zuz

# A state file that cannot be written (a folder in its place): the box
# says why, once, and the bookmark holds while the Title is loaded.
rm -rf "$XDG_STATE_HOME/zuz"
mkdir -p "$XDG_STATE_HOME/zuz/bookmarks"
start_zuz "$TITLE"
open_title
go_to "4-1"
keys b
expect_row 9 "bookmark not kept: "
[ "$(cells 9 9 71 | sed 's/ *$//')$(cells 10 9 71 | sed 's/ *$//')" = \
  "bookmark not kept: $XDG_STATE_HOME/zuz/bookmarks is not a regular file" ] ||
  fail "the reason: $(row 9) / $(row 10)"
keys x
wait_gone "Bookmark set"
go_to "6-2"
set_bookmark b
screen_text | grep -q "not kept" && fail "the reason was given twice"
go_to "1-1"
keys f
expect_location "6-2"
quit_zuz
make_writable "$TITLE"
cmp -s "$(samples_dir)/GATOLUNA.QV1" "$ORIGINAL" || fail "the build's sample Title changed"
echo "bookmarks: ok"
