# SPDX-License-Identifier: GPL-3.0-or-later
# The terminal presenter: a too-small terminal, whose keys are dropped but
# Ctrl-C, resizing, the mouse cursor.
source "$(dirname "$0")/lib.sh"

start_zuz "$(samples_dir)/GATOLUNA.QV1"
expect_screen "Press any key to continue."
keys Space
expect_row 25 "Location: 1-1"
t set-option -g window-size manual
t resize-window -t "$SESSION" -x 60 -y 20
expect_screen "Quorvane needs a terminal of at least 80 x 25"
# Keys typed while the notice hides the screen are dropped, not acted on
# unseen: one row short, x Right Right q neither moves nor asks to quit.
t resize-window -t "$SESSION" -x 80 -y 24
expect_screen "Quorvane needs a terminal of at least 80 x 25"
keys x Right Right q
sleep 0.5
mouse 30 8 0 move
t resize-window -t "$SESSION" -x 80 -y 25
wait_gone "needs a terminal"
expect_row 25 "Location: 1-1"
expect_row 1 "Original-Language Text"
screen_text | grep -q "EXIT QUORVANE" && fail "a key typed while the notice was shown opened the exit box"
[ "$(cells 8 30 30)" != "♦" ] || fail "a movement while the notice was shown moved the mouse cursor"
keys Escape
expect_row 1 "GENERAL"
keys Escape
wait_gone "GENERAL"
expect_row 25 "Location: 1-1"

# The program's own mouse cursor, a diamond, follows the pointer.
mouse 40 4 0 move
expect_cells 4 40 40 "♦"
mouse 20 5 0 move
expect_cells 5 20 20 "♦"
expect_cells 4 40 40 " "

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

# Ctrl-C still ends the program while the notice is shown.
start_zuz
expect_screen "Welcome to Quorvane (tm)"
t resize-window -t "$SESSION" -x 70 -y 25
expect_screen "Quorvane needs a terminal of at least 80 x 25"
keys C-c
[ "$(wait_exit)" = 0 ] || fail "exit status after Ctrl-C at the notice"
check_restored "Ctrl-C at the notice"
echo "terminal: ok"
