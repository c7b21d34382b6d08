# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up: the welcome box, the reading frame after Esc, leaving with Q.
source "$(dirname "$0")/lib.sh"

start_zuz
expect_screen "Welcome to Quorvane (tm)"
# The title is centred on the box's top line (row 5), the message at (7, 7).
[ "$(cells 5 27 50)" = "Welcome to Quorvane (tm)" ] || fail "welcome title row: $(row 5)"
[ "$(cells 7 7 72)" = 'Press "ESC" Key for Menu, or press the "F1" function key for Help.' ] || fail "message row: $(row 7)"

# F1 shows help topic 1 over the welcome box, which waits again afterwards.
keys F1
expect_row 1 "THE BASICS - page 1 of 4"
keys Escape
wait_gone "Version 1.03"
expect_screen "Welcome to Quorvane (tm)"

# Esc opens the menu over the reading frame at once; Esc again leaves it.
keys Escape
expect_row 1 "GENERAL"
expect_row 25 "Esc=Menu"
keys Escape
wait_gone "GENERAL"
expect_row 25 "Esc=Menu"
expect_row 25 "Location: NA"
expect_row 1 "Original-Language Text"
expect_row 13 "Word Translation"
expect_row 13 "Phrase Translation"
expect_row 16 "Sentence or Clause Translation"
# The box-drawing characters are the proper glyphs.
row 1 | grep -q '^┌─' || fail "top-left corner: $(row 1)"
row 25 | grep -q '^└─' || fail "bottom-left corner: $(row 25)"
row 7 | grep -q '^≡.*≡$' || fail "centre marks: $(row 7)"

keys q
expect_screen "EXIT QUORVANE"
expect_screen "Are You Sure? (y/n): Y"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
# The terminal is back in cooked mode with echo.
grep -q ' icanon' "$WORK/stty" || fail "terminal left in raw mode"
grep -q ' echo ' "$WORK/stty" || fail "terminal left without echo"
echo "startup: ok"
