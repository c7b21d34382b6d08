# SPDX-License-Identifier: GPL-3.0-or-later
# Locating a segment: L with "3-2", the refusals and cancels of the dialog,
# Home, End, Tab and Shift-Tab, and the Location label.
source "$(dirname "$0")/reading_lib.sh"

# tmux sends its own sequences for Home and End; these are the ones the
# terminal type zuz runs under (xterm-256color) names.
home() { type_text $'\eOH'; }
end() { type_text $'\eOF'; }

start_zuz "$(samples_dir)/GATOLUNA.QV1"
expect_screen "Press any key to continue."
keys Space
expect_row 25 "Location: 1-1"

keys l
expect_screen "LOCATE A SEGMENT"
expect_row 7 "Enter Segment #: 0"
type_text "3-2"
keys Enter
wait_gone "LOCATE A SEGMENT"
expect_row 25 "Location: 3-2"
# The frame where the dialog stood is whole again.
[ "$(cells 5 1 1)" = "│" ] && [ "$(cells 5 80 80)" = "▒" ] || fail "frame at row 5: $(row 5)"

# A number above 32767 is refused and the field is "0" again; 0 cancels.
keys l
expect_screen "LOCATE A SEGMENT"
type_text "32768"
keys Enter
expect_row 7 "Enter Segment #: 0        "
keys Enter
wait_gone "LOCATE A SEGMENT"
expect_row 25 "Location: 3-2"

# Esc takes the text in the field as well.
keys l
expect_screen "LOCATE A SEGMENT"
type_text "5:3"
keys Escape
expect_row 25 "Location: 5-3"

keys Tab
expect_row 25 "Location: 6-1"
keys BTab
expect_row 25 "Location: 5-1"
home
expect_row 25 "Location: 1-1"
keys BTab
expect_row 25 "Location: 1-1"

# End reaches the last word of the last segment: nothing lies beyond it.
end
expect_row 25 "Location: 17-"
last=$(row 25 | sed 's/.*Location: //; s/ *$//')
keys Right
settle
expect_row 25 "Location: $last"
keys Left
expect_row 25 "Location: 17-$(( ${last#17-} - 1 ))"

# A click on the Location label opens the dialog too.
mouse 63 25 0 move
click 63 25
expect_screen "LOCATE A SEGMENT"
type_text "99"
keys Enter
# The mouse pointer now rests on the label.
expect_row 25 ": 17-1"

keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
echo "locate: ok"
