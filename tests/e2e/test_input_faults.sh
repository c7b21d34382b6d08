# SPDX-License-Identifier: GPL-3.0-or-later
# The terminal's input at its worst: malformed UTF-8, Alt keys and unknown
# sequences, sequences cut between reads, ten thousand pasted keys, a burst
# of mouse reports, and presses that come with no motion report before them.
source "$(dirname "$0")/reading_lib.sh"

# bytes HEX...: raw bytes, as one write to the terminal
bytes() { t send-keys -t "$SESSION" -H "$@"; }
# paste FILE: the file's bytes pasted into the terminal at once
paste_file() {
  t load-buffer -b pasted "$1"
  t paste-buffer -d -b pasted -t "$SESSION"
}
no_dialog() {
  if screen_text | grep -q "GENERAL\|EXIT QUORVANE\|LOCATE A SEGMENT"; then fail "$1 opened a dialog"; fi
}

open_sample GATOLUNA
listen_for_bells

word=1

# Alt with a letter, F11 and F12, Ctrl and Alt with arrows, Ctrl-PgUp and an
# unknown sequence are each one key the reader does not bind: one beep, and
# no menu, no exit box.
for key in M-g M-q M-l F11 F12 C-Left C-Right M-Up M-Down C-PPage S-F1; do
  keys "$key"
  expect_beep "$key"
  no_dialog "$key"
done
bytes 1b 5b 39 39 7e
expect_beep "ESC [ 9 9 ~"
no_dialog "ESC [ 9 9 ~"
expect_location "1-$word"

# A sequence cut between two writes is still one key.
bytes 1b 5b
bytes 43
word=$((word + 1))
expect_location "1-$word"
sleep 0.3
bytes 1b
bytes 5b 31 3b
bytes 32 43
word=$((word + 1))
expect_location "1-$word"
expect_silence "cut sequences"

# A malformed byte, or a character cut short, is dropped without a sound and
# the bytes after it are read as themselves: here a location typed into the
# LOCATE A SEGMENT field in the same write, and the Enter that ends it.
sleep 0.3
i=0
for bad in "ff" "c3" "e2 82" "ed a0 80" "80" "c0 af" "f4 90 80 80"; do
  i=$((i + 1))
  keys l
  expect_screen "LOCATE A SEGMENT"
  # shellcheck disable=SC2059,SC2086
  printf "$(printf '\\x%s' $bad)%s\r" "2-$i" > "$WORK/bad"
  paste_file "$WORK/bad"
  wait_gone "LOCATE A SEGMENT"
  expect_location "2-$i"
  sleep 0.3
done
expect_silence "malformed bytes"

# In the menu every key counts: its highlight goes down once a Down key and
# wraps at the 7 entries of the second heading, RESET COLORS (row 3) to
# SEGMENT HIGHLIGHT (row 9).
keys Escape
expect_row 1 "GENERAL"
keys Right
expect_row 7 "WORD-CURSOR ON/OFF [F5]"
entry=3
# expect_entry ROW WHAT: the entry on that row is the current one
expect_entry() { expect_colour "$1" 30 "93;46" "$2"; }

# Three thousand Down keys pasted (fewer than the key queue holds), in all
# their forms and with malformed bytes among them, the terminal's reads
# cutting sequences where they fall: the menu stays open (no Esc came out of
# a cut sequence) and the highlight went down three thousand times.
forms=('\e[B' '\eOB' '\xff\e[B' '\xe2\x82\e[1;2B' '\e[B\xc3')
# shellcheck disable=SC2059
for ((i = 0; i < 3000; i++)); do printf "${forms[i % 5]}"; done > "$WORK/downs"
paste_file "$WORK/downs"
entry=$(((entry - 3 + 3000) % 8 + 3))
expect_entry "$entry" "the entry after 3000 Down"
expect_row 1 "GENERAL"
keys Escape
wait_gone "GENERAL"
expect_row 1 "Original-Language Text"

# A burst of a thousand motion reports: the mouse cursor ends where the
# pointer did, alone on the screen.
{
  for ((i = 0; i < 1000; i++)); do printf '\e[<35;%d;%dM' $((2 + i % 78)) $((2 + i % 22)); done
  printf '\e[<35;50;20M'
} > "$WORK/motion"
paste_file "$WORK/motion"
expect_cells 20 50 50 "♦"
[ "$(screen_text | grep -o "♦" | wc -l)" = 1 ] || fail "more than one mouse cursor after a burst of reports"

# A press with no motion report before it is a click where it was made: on a
# word of the text (row 7: "     Había una vez", vez from column 18) ...
start_zuz "$(samples_dir)/GATOLUNA.QV1"
expect_screen "Press any key to continue."
keys x
expect_location "1-1"
sleep 0.3
click 18 7
expect_location "1-3"
# ... on a menu entry: WORD-CURSOR ON/OFF takes the full-word cursor off vez ...
sleep 0.3
keys Escape
expect_row 1 "GENERAL"
keys Right
expect_row 7 "WORD-CURSOR ON/OFF [F5]"
click 30 7
wait_gone "GENERAL"
expect_colour 7 19 "93;47" "vez without the full-word cursor (the mouse cursor covers its v)"
# ... in the chooser, which takes the highlighted Title ...
sleep 0.3
keys Escape
expect_row 1 "GENERAL"
keys g
expect_screen "CHOOSE TITLE"
click 30 10
expect_screen "Press any key to continue."
keys x
expect_location "1-1"
# ... and in the exit box, where a left click says yes.
sleep 0.3
keys q
expect_screen "EXIT QUORVANE"
click 60 20
[ "$(wait_exit)" = 0 ] || fail "a click in the exit box: status"
echo "input faults: ok"
