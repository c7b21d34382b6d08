# SPDX-License-Identifier: GPL-3.0-or-later
# Every way out leaves the terminal as it was, the exit confirmation takes
# only y, Y, Enter and a left click as yes, and bad start-ups fail cleanly.
source "$(dirname "$0")/lib.sh"

# Ctrl-C: break, status 0.
start_zuz
expect_screen "Welcome to Quorvane (tm)"
keys Escape
expect_row 25 "Location: NA"
keys C-c
[ "$(wait_exit)" = 0 ] || fail "Ctrl-C status"
check_restored "Ctrl-C"

# Ctrl-C while the welcome box waits.
start_zuz
expect_screen "Welcome to Quorvane (tm)"
keys C-c
[ "$(wait_exit)" = 0 ] || fail "Ctrl-C at the welcome box"

# The exit confirmation: Esc and any key but y, Y and Enter go back with the
# screen as it was; Y and a left click confirm.
ask_to_exit() {
  sleep 0.3
  keys q
  expect_screen "EXIT QUORVANE"
}
# start_at_frame: a fresh reader at its empty reading frame.
start_at_frame() {
  start_zuz
  expect_screen "Welcome to Quorvane (tm)"
  keys Escape
  expect_row 1 "GENERAL"
  keys Escape
  expect_row 1 "Original-Language Text"
}
start_at_frame
blanks=$(printf '%30s' "")
for answer in Escape x n; do
  ask_to_exit
  keys "$answer"
  wait_gone "EXIT QUORVANE"
  [ "$(cells 7 25 54)" = "$blanks" ] && [ "$(cells 5 1 1)" = "│" ] || fail "screen after $answer: $(row 5)"
done
ask_to_exit
type_text Y
[ "$(wait_exit)" = 0 ] || fail "Y: status"
check_restored "Y"
start_at_frame
ask_to_exit
mouse 40 20 0 move
click 40 20
[ "$(wait_exit)" = 0 ] || fail "left click: status"

# SIGTERM and SIGHUP restore the terminal before the program ends.
for signal in TERM HUP; do
  start_zuz
  expect_screen "Welcome to Quorvane (tm)"
  kill -"$signal" "$(zuz_pid)" || fail "no zuz process to signal"
  wait_exit >/dev/null
  check_restored "SIG$signal"
done

# A fatal message: a Title whose information block spells an endless chain.
chain="$WORK/CHAIN.QV1"
{
  head -c 66 /dev/zero
  printf '\x00\x00\x00\x00\xd0\x07\x00\x00'
  printf '\x06\x11\x2c'
  for _ in $(seq 21); do printf '\x06\x10\x61'; done
  printf '\x10\x10\x61\x10\x1f\xff'
  head -c 3000 /dev/zero
} > "$chain"
new_terminal \
  "TERM=xterm-256color $(printf '%q' "$ZUZ") $chain 2> $WORK/err; s=\$?; stty -a > $WORK/stty; echo \$s > $WORK/status; sleep 30"
[ "$(wait_exit)" = 1 ] || fail "fatal message: status"
[ "$(cat "$WORK/err")" = "fatal error during expansion: $chain: damaged at block 1 (offset 74)" ] ||
  fail "fatal message: $(cat "$WORK/err")"
check_restored "a fatal message"

# Standard input not a terminal; an unknown terminal type; an unknown option.
out=$("$ZUZ" </dev/null 2>&1 >/dev/null) && fail "not a terminal: status 0"
[ "$(echo "$out" | wc -l)" = 1 ] || fail "not a terminal: $out"
new_terminal \
  "TERM=no-such-terminal $(printf '%q' "$ZUZ") 2> $WORK/err; echo \$? > $WORK/status; sleep 30"
[ "$(wait_exit)" = 1 ] || fail "unknown terminal status"
grep -q "terminal" "$WORK/err" || fail "unknown terminal message: $(cat "$WORK/err")"
set +e
"$ZUZ" --no-such-option >/dev/null 2>"$WORK/err"
status=$?
set -e
[ "$status" = 2 ] || fail "unknown option status $status"
grep -q "Usage" "$WORK/err" || fail "unknown option: no usage"
"$ZUZ" --version | grep -q "zuz" || fail "--version"
echo "exits: ok"
