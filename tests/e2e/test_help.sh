# SPDX-License-Identifier: GPL-3.0-or-later
# Help: F1 on the reading screen shows the basics, whose pages PgDn, PgUp and
# left clicks turn; a right click or Esc leaves and the screen is as before;
# F1 on a highlighted menu entry shows that entry's topic.
source "$(dirname "$0")/reading_lib.sh"

open_sample GATOLUNA
settle
before=$(screen_text)
keys F1
expect_row 1 "THE BASICS - page 1 of 4"
expect_row 3 "Welcome to Quorvane"
expect_cells 25 1 10 "Esc-Cancel"
expect_cells 25 27 35 "PgDn-More"
expect_cells 25 64 75 "Version 1.03"
[ "$(cells 25 39 51)" = "             " ] || fail "PgUp-Previous on the first page"
row 24 | grep -q '^└─*┘$' || fail "the box of 22 lines does not end on row 24: $(row 24)"

for page in 2 3 4; do
  keys PageDown
  expect_row 1 "THE BASICS - page $page of 4"
done
expect_row 3 "Thank you for reading with Quorvane."
expect_cells 25 39 51 "PgUp-Previous"
[ "$(cells 25 27 35)" = "         " ] || fail "PgDn-More on the last page"
# PgDn on the last page and F1 inside help change nothing: PgUp after them
# turns to page 3, where a nested help or a page past the last would not.
keys PageDown
keys F1
keys PageUp
expect_row 1 "THE BASICS - page 3 of 4"
row 3 | grep -q "For help on any menu selection" || fail "page 3 body: $(row 3)"

# Left clicks go on forward to the last page, then turn back; the pointer
# does not move while help is shown.
mouse 40 12 0 move
click 40 12
expect_row 1 "THE BASICS - page 4 of 4"
click 40 12
expect_row 1 "THE BASICS - page 3 of 4"
click 40 12 2
wait_gone "Version 1.03"
expect_row 1 "Original-Language Text"
[ "$(screen_text)" = "$before" ] || fail "the reading screen was not put back"
expect_location "1-1"

# H opens the basics too; Esc leaves.
type_text h
expect_row 1 "THE BASICS - page 1 of 4"
keys Escape
wait_gone "Version 1.03"
settle

# F1 on the highlighted WORD SEARCH entry: its one-page topic, then the menu
# again with the entry still highlighted.
keys Escape
expect_row 1 "GENERAL"
keys Right
keys Right
expect_row 5 "WORD SEARCH [F3]"
keys Down
keys Down
sleep 0.2
menu_screen=$(screen_text)
keys F1
expect_row 1 "WORD SEARCH"
expect_row 3 'Searches the text for a word'
row 20 | grep -q '^└─*┘$' || fail "the box of 18 lines does not end on row 20: $(row 20)"
[ "$(cells 25 27 51)" = "$(printf '%25s' '')" ] || fail "page labels on a one-page topic: $(row 25)"
keys Escape
wait_gone "Version 1.03"
[ "$(screen_text)" = "$menu_screen" ] || fail "the menu was not put back"
keys Escape
wait_gone "GENERAL"

keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
echo "help: ok"
