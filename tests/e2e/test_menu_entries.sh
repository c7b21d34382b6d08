# SPDX-License-Identifier: GPL-3.0-or-later
# The menu's entries on a sample Title, run by their letters, by Enter and
# by the mouse: the display switches, LOCATE, the help entries, F1 on an
# entry, the wrap of the arrows, and the entries that only return for now.
source "$(dirname "$0")/reading_lib.sh"

regular="37;44"
primary="93;46"
secondary="93;47"

# menu LETTERS...: Esc, then each letter, waiting for the menu each time
menu() {
  keys Escape
  expect_row 1 "GENERAL"
  local letter
  for letter in "$@"; do keys "$letter"; done
}
# reading_again: the menu has gone; then the reader's pause after a key
reading_again() {
  expect_row 1 "Original-Language Text"
  wait_gone "GENERAL"
  settle
}

open_sample GATOLUNA
# Row 7: "     Había una vez un gato ..." from column 3: Había the current word,
# una and vez in its phrase, un outside it.
expect_colour 7 8 "$primary" "Había"

# TITLE NAMES ON/OFF takes the box titles away and brings them back.
menu d t
wait_gone "Original-Language Text"
wait_gone "Word Translation"
expect_cells 16 35 35 "┴"
expect_row 14 "there was"
menu d t
reading_again
expect_row 16 "Sentence or Clause Translation"

# WORD-CURSOR ON/OFF by its letter, and again by a click on it.
menu d w
reading_again
expect_colour 7 8 "$secondary" "Había without the full-word cursor"
keys Escape
expect_row 1 "GENERAL"
keys Right
expect_row 7 "WORD-CURSOR ON/OFF [F5]"
mouse 30 7 0 move
sleep 0.1
click 30 7
reading_again
expect_colour 7 8 "$primary" "Había with the full-word cursor again"
# With the pointer outside the box no entry shows highlighted; Enter still
# runs the current one.
keys Escape
expect_row 1 "GENERAL"
keys Right
expect_row 7 "WORD-CURSOR ON/OFF [F5]"
keys Down Down Down Down
expect_colour 7 30 "$primary" "WORD-CURSOR ON/OFF, the current entry"
mouse 60 20 0 move
expect_colour 7 30 "$regular" "the current entry with the pointer outside the box"
keys Enter
reading_again
expect_colour 7 8 "$secondary" "Había after WORD-CURSOR ON/OFF by Enter"
menu d w
reading_again
expect_colour 7 8 "$primary" "Había with the full-word cursor once more"

# PHRASE HIGHLIGHT ON/OFF, and SEGMENT HIGHLIGHT until the next key.
menu d p
reading_again
expect_colour 7 14 "$regular" "una without the phrase highlight"
menu d p
reading_again
expect_colour 7 14 "$secondary" "una with the phrase highlight"
menu d s
reading_again
expect_colour 7 22 "$secondary" "un in the segment highlight"
keys Right
expect_location "1-2"
expect_colour 7 22 "$regular" "un after the next key"
settle

# LOCATE A SEGMENT asks for the segment.
menu f l
expect_screen "LOCATE A SEGMENT"
type_text "4-2"
keys Enter
expect_location "4-2"
wait_gone "LOCATE A SEGMENT"

# THIS PROGRAM shows help topic 19, the HELP heading runs its entry at once
# (topic 1), and F1 shows the topic of the current entry; the menu is still
# open on it when help closes.
menu t
expect_row 1 "WELCOME TO QUORVANE(tm)"
keys Escape
reading_again
menu h
expect_row 1 "THE BASICS - page 1 of 4"
keys Escape
reading_again
keys Escape
expect_row 1 "GENERAL"
keys Right
# Up on the first entry makes the last current: VIEW WORD STATUS, topic 22.
keys Up
keys F1
expect_row 1 "VIEW WORD STATUS"
keys Escape
wait_gone "Version 1.03"
expect_row 10 "VIEW WORD STAT"
# Down on the last makes the first current: Enter runs RESET COLORS, whose
# scheme choice Esc leaves with the colours as they are; the menu has ended.
keys Down
expect_colour 10 30 "$regular" "VIEW WORD STATUS after Down"
expect_colour 3 30 "$primary" "RESET COLORS, current after Down"
keys Enter
expect_screen "Reset Colors"
keys Escape
reading_again
# Left on GENERAL opens QUIT, Right on QUIT opens GENERAL.
keys Escape
expect_row 1 "GENERAL"
keys Left
expect_row 2 "┌────┐"
keys Right
expect_row 4 "KEY REPEAT SPEED"
# The mouse: a right click leaves, a click outside the box leaves, a click on
# the HELP heading runs HELP.
mouse 30 15 0 move
click 30 15 2
reading_again
keys Escape
expect_row 4 "KEY REPEAT SPEED"
mouse 31 16 0 move
click 31 16
reading_again
keys Escape
expect_row 4 "KEY REPEAT SPEED"
mouse 56 1 0 move
click 56 1
expect_row 1 "THE BASICS - page 1 of 4"
keys Escape
reading_again

# The speed dialogs and the customising screen end the menu when they are
# left, where the reader stood; UNHIDE/HIDE keeps it open.
menu k
expect_screen "SET KEY REPEAT SPEED"
keys Enter
reading_again
menu m
expect_screen "SET MOUSE SPEED"
keys Enter Enter
reading_again
menu d c
expect_screen "CUSTOMIZE COLORS/PATTERNS"
keys Escape
reading_again
expect_location "4-2"
menu d u
expect_row 5 "UNHIDE/HIDE"
keys Escape
expect_row 6 "│UNHIDE/HIDE"
keys Escape
reading_again

keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
echo "menu entries: ok"
