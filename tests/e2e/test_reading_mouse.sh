# SPDX-License-Identifier: GPL-3.0-or-later
# The mouse on the reading screen: the diamond follows the pointer, a click
# on a word makes it the current word, the scroll zones of the right border
# move by word and by half a screen, the menu opens from its label and with
# both buttons, and moving the mouse takes the segment highlight away.
source "$(dirname "$0")/reading_lib.sh"

# point_and_click COLUMN ROW [BUTTON]: the pointer goes there, then clicks
point_and_click() {
  mouse "$1" "$2" 0 move
  click "$1" "$2" "${3:-0}"
}

open_sample GATOLUNA
mouse 30 20 0 move
expect_cells 20 30 30 "♦"

# Row 8 shows "Se llamaba Tomás, y todas ..." from column 3.
point_and_click 16 8
expect_location "2-3"
expect_row 7 "Se llamaba Tomás, y todas las noches"
[ "$(cells 14 3 34 | sed 's/ *$//')" = "Tomás" ] || fail "translation after the click: $(row 14)"
# Between two words: the word on the left.
point_and_click 13 7
expect_location "2-2"
# A blank row does nothing.
point_and_click 20 4
settle
[ "$(location)" = "2-2" ] || fail "a click on a blank row moved to $(location)"
# The extra buttons of a mouse (back, forward) are no left or right button.
for button in 128 129; do
  mouse 16 9 0 move
  settle
  click 16 9 $button
  settle
done
[ "$(location)" = "2-2" ] || fail "an extra button moved to $(location)"

# The right border: centre zone right button one word on, left one back;
# lower zone left button half a screen on, upper zone left button back.
point_and_click 80 7 2
expect_location "2-3"
point_and_click 80 8 0
expect_location "2-2"
point_and_click 80 10 0
expect_row 7 "blanca. ¡Era la luna!"
expect_location "9-11"
point_and_click 80 4 0
expect_row 7 "Se llamaba Tomás"
expect_location "2-1"
# Lower zone right button as the Down key, upper zone right button as Up.
point_and_click 80 10 2
expect_location "3-1"
expect_row 7 "Una noche, la luna"
point_and_click 80 5 2
expect_location "2-1"

# The menu: from the Esc=Menu label, and with both buttons anywhere.
point_and_click 48 25
expect_row 1 "GENERAL"
keys Escape
expect_row 1 "Original-Language Text"
mouse 40 18 0 move
click_both 40 18
expect_row 1 "GENERAL"
keys Escape
expect_row 1 "Original-Language Text"
expect_location "2-1"

# The segment highlight goes when the mouse moves, also from the cell the
# mouse cursor covered.
mouse 16 7 0 move
expect_cells 7 16 16 "♦"
keys F7
expect_colour 7 20 "93;47" "the segment highlight"
mouse 50 20 0 move
expect_colour 7 20 "37;44" "the text after the mouse moved"
expect_colour 7 16 "37;44" "the cell the mouse cursor left"
[ "$(cells 7 16 16)" = "m" ] || fail "the cell the mouse cursor left: $(row 7)"

keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
echo "reading mouse: ok"
