# SPDX-License-Identifier: GPL-3.0-or-later
# The terminal presenter: a too-small terminal, resizing, the mouse cursor.
source "$(dirname "$0")/lib.sh"

start_zuz
expect_screen "Welcome to Quorvane (tm)"
t set-option -g window-size manual
t resize-window -t "$SESSION" -x 60 -y 20
expect_screen "Quorvane needs a terminal of at least 80 x 25"
keys Escape
t resize-window -t "$SESSION" -x 80 -y 25
# Nothing is lost: the Esc typed meanwhile opened the menu over a whole frame.
expect_row 1 "GENERAL"
keys Escape
expect_row 25 "Location: NA"
expect_row 1 "Original-Language Text"
wait_gone "needs a terminal"

# The program's own mouse cursor, a diamond, follows the pointer.
mouse 40 10 0 move
expect_cells 10 40 40 "♦"
mouse 20 5 0 move
expect_cells 5 20 20 "♦"
expect_cells 10 40 40 " "

# An idle reader waits without using the processor.
pid=$(zuz_pid)
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep 2
[ $(($(ticks) - before)) -le 5 ] || fail "idle reader used $(($(ticks) - before)) ticks in 2 s"

keys q
expect_screen "EXIT QUORVANE"
keys n
wait_gone "EXIT QUORVANE"
keys Q
expect_screen "EXIT QUORVANE"
keys Enter
[ "$(wait_exit)" = 0 ] || fail "exit status after Q and Enter"
echo "terminal: ok"
