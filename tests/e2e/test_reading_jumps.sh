# SPDX-License-Identifier: GPL-3.0-or-later
# Jumps on a sample Title: Tab and Shift-Tab by segment, the L key with the
# "LOCATE A SEGMENT" dialog, and Tab on the last segment.
source "$(dirname "$0")/reading_lib.sh"

open_sample GATOLUNA
keys Tab
expect_location "2-1"
expect_row 7 "Se llamaba Tomás"
keys Tab
expect_location "3-1"
expect_row 7 "Una noche, la luna"
keys BTab
expect_location "2-1"
keys BTab
expect_location "1-1"
keys BTab
settle
[ "$(location)" = "1-1" ] || fail "Shift-Tab on segment 1 moved to $(location)"
keys l
expect_screen "LOCATE A SEGMENT"
type_text "9-11"
keys Enter
expect_location "9-11"
expect_row 7 "blanca. ¡Era la luna!"
[ "$(cells 14 3 34 | sed 's/ *$//')" = "white" ] || fail "translation after locate: $(row 14)"
# Tab on the last segment goes to its first word.
keys End
expect_location "17-7"
settle
keys Tab
expect_location "17-1"

keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
echo "reading jumps: ok"
