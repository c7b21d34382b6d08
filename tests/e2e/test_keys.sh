# SPDX-License-Identifier: GPL-3.0-or-later
# Extended keys arrive as the reader's key codes whatever form the terminal
# sends them in: tmux's own forms and xterm's.
source "$(dirname "$0")/reading_lib.sh"

start_zuz "$(samples_dir)/GATOLUNA.QV1"
expect_screen "Press any key to continue."
keys x
expect_row 25 "Location: 1-1"
# End goes to the last word of the Title (segment 17 of 7 words), Home back
# to the first, in either form.
for form in tmux xterm; do
  if [ $form = tmux ]; then keys End; else type_text $'\e[F'; fi
  expect_row 25 "Location: 17-7"
  if [ $form = tmux ]; then keys Home; else type_text $'\e[H'; fi
  expect_row 25 "Location: 1-1"
  # Keys typed while the reader pauses after a key are dropped, as for a held
  # key: the next form waits until the reader has read these.
  settle
done
keys Right
expect_row 25 "Location: 1-2"
settle
type_text $'\e[D'
expect_row 25 "Location: 1-1"
keys F1
expect_row 1 "THE BASICS - page 1 of 4"
keys Escape
wait_gone "Version 1.03"
keys q
expect_screen "EXIT QUORVANE"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
echo "keys: ok"
