#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reading aloud with a stand-in espeak-ng first on PATH that writes down its
# arguments and standard input and then stays: R sends the segment, V the
# word, with the Title's voice and the speed of speech.cfg; a second request,
# a movement, quitting and a terminating signal end the child (looked up in
# /proc); without the program or a sound output R beeps and row 25 says why.
source "$(dirname "$0")/reading_lib.sh"

LOG="$WORK/speech"
mkdir -p "$WORK/bin" "$LOG" "$WORK/runtime"
cat > "$WORK/bin/espeak-ng" <<SCRIPT
#!/bin/sh
cat > "$LOG/in.\$\$"
printf '%s\n' "\$@" > "$LOG/args.\$\$"
echo \$\$ >> "$LOG/pids"
echo SPOKEN-NOISE; echo SPOKEN-NOISE >&2; printf 'SPOKEN-NOISE' > /dev/tty
exec sleep 60
SCRIPT
chmod +x "$WORK/bin/espeak-ng"
export PATH="$WORK/bin:$PATH" PULSE_SERVER="unix:$WORK/runtime/native"
SPEECH="$XDG_CONFIG_HOME/zuz/speech.cfg"

# spoken N: the process id of the Nth child started, once it has read its text
spoken() {
  local i
  for ((i = 0; i < 200; i++)); do
    if [ -f "$LOG/pids" ] && [ "$(wc -l < "$LOG/pids")" -ge "$1" ]; then
      sed -n "${1}p" "$LOG/pids"
      return 0
    fi
    sleep 0.05
  done
  fail "child $1 was never started"
}

# alive PID: the process runs (and is no zombie)
alive() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# expect_ended PID WHAT: the process ends soon
expect_ended() {
  local i
  for ((i = 0; i < 100; i++)); do
    alive "$1" || return 0
    sleep 0.05
  done
  fail "the speech child $1 still runs after $2"
}

expect_heard() {
  [ "$(cat "$LOG/in.$1")" = "$2" ] || fail "child $1 heard '$(cat "$LOG/in.$1")', not '$2'"
}

expect_arguments() {
  local got
  got=$(tr '\n' ' ' < "$LOG/args.$1")
  [ "$got" = "$2" ] || fail "child $1 was started with '$got', not '$2'"
}

# start_with ASSIGNMENTS: zuz on the sample with variables set for it alone
start_with() {
  new_terminal "cd $(printf '%q' "$PWD") && env $1 TERM=xterm-256color $(printf '%q' "$ZUZ") $(printf '%q' "$(samples_dir)/GATOLUNA.QV1"); s=\$?; echo \$s > $WORK/status; sleep 30"
  pass_loading_screen
}

border=$'\u2500'

# R on segment 3 speaks it in the Spanish voice at the built-in speed.
open_sample GATOLUNA
keys Tab
expect_location 2-1
keys Tab
expect_location 3-1
keys R
first=$(spoken 1)
expect_heard "$first" "Una noche, la luna no salió."
expect_arguments "$first" "-v es -s 160 -b 1 --stdin "
alive "$first" || fail "the speech ended by itself"
[ "$(cells 25 3 6)" = "$border$border$border$border" ] || fail "row 25 shows a notice: $(row 25)"
sleep 0.3
screen_text | grep -q SPOKEN-NOISE && fail "the child's output reached the screen"
# Keys go on while it speaks; moving ends it.
keys w
sleep 0.2
alive "$first" || fail "a box key ended the speech"
# (Keys typed during the pause after a key are dropped: one at a time.)
keys w
sleep 0.3
keys Right
expect_location 3-2
expect_ended "$first" "a movement"

# V says the current word; R while it speaks ends it and reads the segment.
for w in 3 4 5 6; do
  keys Right
  expect_location "3-$w"
done
keys v
word=$(spoken 2)
expect_heard "$word" "salió."
sleep 0.3
keys r
again=$(spoken 3)
expect_ended "$word" "a second request"
expect_heard "$again" "Una noche, la luna no salió."
# Esc ends it too; the menu opens.
keys Escape
expect_row 1 "GENERAL"
expect_ended "$again" "Esc"
keys Escape
wait_gone "GET NEW TITLE"
sleep 0.3

# Quitting leaves no child.
keys R
last=$(spoken 4)
keys q
expect_screen "Are You Sure"
keys y
[ "$(wait_exit)" = 0 ] || fail "zuz did not end with status 0"
expect_ended "$last" "quitting"

# Nor does a terminating signal.
open_sample GATOLUNA
keys R
signalled=$(spoken 5)
kill -TERM "$(zuz_pid)"
wait_exit > /dev/null
expect_ended "$signalled" "SIGTERM"

# The speed is asked for under GENERAL and kept in speech.cfg; qv.cfg keeps
# its 39 bytes.
settings_before=$(od -An -tx1 "$SETTINGS")
open_sample GATOLUNA
keys Escape
expect_row 1 "GENERAL"
expect_row 7 "SPEECH SPEED"
keys s
expect_screen "SET SPEECH SPEED"
expect_row 7 "Speech Speed (80-450): 160"
type_text 300
keys Enter
wait_gone "SET SPEECH SPEED"
[ "$(cat "$SPEECH")" = 300 ] || fail "speech.cfg holds '$(cat "$SPEECH")'"
[ "$(od -An -tx1 "$SETTINGS")" = "$settings_before" ] || fail "qv.cfg changed"
keys V
fast=$(spoken 6)
expect_arguments "$fast" "-v es -s 300 -b 1 --stdin "
expect_heard "$fast" "Había"

# A damaged speech.cfg gives the built-in speed and is left as it is.
printf '3\3770x garbage' > "$SPEECH"
open_sample GATOLUNA
keys R
damaged=$(spoken 7)
expect_arguments "$damaged" "-v es -s 160 -b 1 --stdin "
[ "$(cat "$SPEECH")" = $'3\3770x garbage' ] || fail "the damaged speech.cfg was changed"
rm -f "$SPEECH"

# The reading keys' help page lists R and V; F1 on SPEECH SPEED explains it.
open_sample GATOLUNA
keys F1
expect_screen "THE BASICS - page 1 of 4"
keys NPage
expect_screen "THE BASICS - page 2 of 4"
expect_screen "R / V            read the segment / say the word aloud"
keys Escape
wait_gone "THE BASICS"
keys Escape
expect_row 1 "GENERAL"
keys Up
sleep 0.2
keys F1
expect_screen "SPEECH SPEED"
expect_screen "80 to 450 words a minute"
keys Escape
wait_gone "80 to 450"
keys Escape

# Without the program, and without a sound output: a beep, and the reason
# once on row 25 until the next key.
start_with "PATH=$WORK/runtime"
keys R
expect_row 25 "speech needs the espeak-ng package"
keys w
wait_gone "speech needs"
keys R
settle
row 25 | grep -q "speech needs" && fail "the reason was said twice"
if [ ! -e /dev/snd ] && [ ! -e /dev/dsp ]; then
  start_with "-u PULSE_SERVER XDG_RUNTIME_DIR=$WORK/runtime"
  keys R
  expect_row 25 "no audio output"
fi
[ "$(wc -l < "$LOG/pids")" = 7 ] || fail "a child was started without a program or sound output"
echo PASS
