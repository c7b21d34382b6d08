# SPDX-License-Identifier: GPL-3.0-or-later
# The reading screen's help keys H, ? and / (F1 is in test_keys), and the
# error beep for keys and clicks that do nothing, heard as the terminal's bell.
source "$(dirname "$0")/reading_lib.sh"

open_sample GATOLUNA
listen_for_bells

for key in h H '?' /; do
  type_text "$key"
  expect_row 1 "THE BASICS - page 1 of 4"
  keys Escape
  wait_gone "Version 1.03"
  expect_row 1 "Original-Language Text"
  settle
done
expect_location "1-1"

heard=$(bells)

keys Right
expect_location "1-2"
expect_silence "Right"
# Keys without an action beep.
for key in F2 Enter; do
  keys "$key"
  expect_beep "$key"
done
expect_location "1-2"

# A click outside every area, and a right click on the text, beep; a middle
# click on the right border's zones does nothing.
mouse 1 7 0 move
click 1 7
expect_beep "a click on the left border"
mouse 16 8 0 move
click 16 8 2
expect_beep "a right click on the text"
expect_location "1-2"
mouse 80 7 0 move
click 80 7 1
expect_silence "a middle click on the right border"
expect_location "1-2"

keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
echo "reading beeps and help: ok"
