# SPDX-License-Identifier: GPL-3.0-or-later
# The mouse wheel: a turn scrolls the text pane by one line, down or up, as
# the Down and Up keys do, wherever the pointer stands.
source "$(dirname "$0")/reading_lib.sh"

# wheel COLUMN ROW up|down: one turn of the wheel as xterm reports it
wheel() {
  local code=64
  [ "$3" = down ] && code=65
  t send-keys -t "$SESSION" -l $'\e'"[<${code};$1;$2M"
}

# Where Down and Up take the cursor from the first word, for comparison.
open_sample GATOLUNA
keys Down
settle
after_down=$(location)
after_down_row7=$(row 7)
[ "$after_down" != "1-1" ] || fail "Down did not move"
quit_zuz

open_sample GATOLUNA
wheel 40 10 down
expect_location "$after_down"
[ "$(row 7)" = "$after_down_row7" ] || fail "the wheel scrolled otherwise than Down: $(row 7)"
settle
wheel 10 20 up
expect_location "1-1"
quit_zuz
echo "mouse wheel: ok"
