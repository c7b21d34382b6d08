# SPDX-License-Identifier: GPL-3.0-or-later
# Opening a sample Title from the command line shows its loading screen;
# a file that is no Title says so and the reader goes on without one, also
# when the menu's GET NEW TITLE chose it.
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
keys Space
expect_row 25 "Esc=Menu"
keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"

# A file cut short: the message names it, and the reader goes on without a Title.
head -c 300 "$(samples_dir)/BOULANGE.QV1" > "$WORK/CUT.QV1"
start_zuz "$WORK/CUT.QV1"
expect_screen "CUT.QV1 is not a readable Title - press any key"
[ "$(cells 24 12 58)" = "CUT.QV1 is not a readable Title - press any key" ] || fail "message row: $(row 24)"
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
expect_screen "CUT.QV1 is not a readable Title - press any key"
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
echo "title loading: ok"
