#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A click made where the terminal's pointer rests acts at that cell, also
# after the reader has put its own pointer elsewhere (an opened menu box, the
# reading screen after a menu entry): a second click on an open heading
# opens it again, a click on a blank row moves nothing, a click outside the
# box leaves the menu.
source "$(dirname "$0")/reading_lib.sh"

# A bookmark at 5-3 to tell whether SET BOOKMARK ran at 1-1 meanwhile, in
# a copy of the sample that the test may write.
cp "$(samples_dir)/GATOLUNA.QV1" "$WORK/GATOLUNA.QV1"
start_zuz "$WORK/GATOLUNA.QV1"
pass_loading_screen
for s in 2 3 4 5; do
  keys Tab
  expect_location "$s-1"
done
keys Right
expect_location 5-2
keys Right
expect_location 5-3
keys b
expect_screen "Bookmark set."
keys x
wait_gone "Bookmark set."
keys BTab
expect_location 4-1
keys Home
expect_location 1-1

# FIND opened by a click puts the reader's pointer on SET BOOKMARK; the
# second click, made without moving, is on the heading again.
keys Escape
expect_row 1 "GENERAL"
mouse 44 1 0 move
click 44 1
expect_screen "FIND BOOKMARK"
click 44 1
expect_screen "FIND BOOKMARK"
keys Escape
expect_row 1 "Original-Language Text"

# A click on a blank row after a menu entry ran: the menu put the reader's
# pointer back on a word, the terminal's pointer is on row 4.
mouse 16 7 0 move
expect_cells 7 16 16 "♦"
keys Escape
expect_row 1 "GENERAL"
mouse 20 4 0 move
keys Right
expect_screen "TITLE NAMES"
keys t
wait_gone "TITLE NAMES"
click 20 4
# The pointer goes to the press, and a key after the click shows that the
# click was taken there.
expect_cells 4 20 20 "♦"
keys Right
expect_location 1-2

# Both buttons open the menu with the pointer on its first entry; a left
# click outside the box, where both were pressed, leaves it.
mouse 40 18 0 move
click_both 40 18
expect_row 1 "GENERAL"
click 40 18
wait_gone "GENERAL"
keys Right
expect_location 1-3
screen_text | grep -q "CHOOSE TITLE" && fail "the click outside the box ran GET NEW TITLE"
keys f
expect_location 5-3

keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
echo PASS
