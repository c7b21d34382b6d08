# SPDX-License-Identifier: GPL-3.0-or-later
# Every signal that ends or stops the reader gives the terminal back: after
# SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2 and SIGALRM the
# terminal is cooked with echo, on the normal screen, without mouse
# reporting, and zuz ended by that very signal; stopped with SIGTSTP under a
# job-control shell it is the same while stopped, and fg brings the reading
# screen back with the mouse reporting on. A terminal that goes away ends
# zuz even where no hang-up reaches it.
source "$(dirname "$0")/reading_lib.sh"

TITLE=$(samples_dir)/GATOLUNA.QV1
cd "$WORK"

# modes: "ALTERNATE MOUSE" of the pane, 1 for on
modes() { t display-message -p -t "$SESSION" '#{alternate_on} #{mouse_any_flag}'; }
modes_are() { [ "$(modes)" = "$1" ]; }
# expect_modes WANTED WHAT: the pane's modes become WANTED within 5 s; the
# terminal may take the escapes a moment after the screen they came with.
expect_modes() { until_true 5 modes_are "$1" || fail "$2: $(modes)"; }

# reading: zuz shows the Title's first word with the screen and mouse taken
reading() {
  expect_location "1-1"
  expect_modes "1 1" "$1: zuz runs without the alternate screen or mouse reporting"
}

for signal in TERM HUP QUIT PIPE USR1 USR2 ALRM; do
  # No core file of SIGQUIT is left anywhere.
  new_terminal "cd $(printf '%q' "$WORK") && ulimit -c 0 && TERM=xterm-256color $(printf '%q' "$ZUZ") $(printf '%q' "$TITLE"); s=\$?; stty -a > $WORK/stty; echo \$s > $WORK/status; sleep 30"
  pass_loading_screen
  reading "SIG$signal"
  kill -"$signal" "$(zuz_pid)" || fail "no zuz process to signal"
  status=$(wait_exit)
  [ "$status" = $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: exit status $status"
  check_restored "SIG$signal"
done

# SIGTSTP under an interactive shell with job control, then fg.
new_terminal "cd $(printf '%q' "$WORK") && TERM=xterm-256color PS1='ready\$ ' bash --norc --noprofile -i"
expect_screen 'ready\$'
type_text "sh -c 'echo \$\$ > zuz.pid; exec $(printf '%q' "$ZUZ") $(printf '%q' "$TITLE")'"
keys Enter
pass_loading_screen
reading "before SIGTSTP"
rm -f stty.out
kill -TSTP "$(cat zuz.pid)"
expect_screen "Stopped"
# The shell's own prompt, with nothing typed after it yet.
expect_screen '^ready\$ *$'
expect_modes "0 0" "stopped: the alternate screen or mouse reporting is on"
# Renamed into place, so that the file is read only once stty has written it.
type_text "stty -a > stty.part && mv stty.part stty.out"
keys Enter
for ((i = 0; i < 200; i++)); do [ -e stty.out ] && break; sleep 0.05; done
grep -q ' icanon' stty.out && grep -q ' echo ' stty.out || fail "stopped: the terminal is not cooked: $(cat stty.out)"
type_text "fg"
keys Enter
reading "after fg"
expect_row 25 "Esc=Menu"
keys q
expect_screen "Are You Sure?"
keys y
expect_screen 'ready\$'
# The status last: the check of the terminal reads stty once it is there.
type_text "s=\$?; stty -a > stty; echo \$s > status"
keys Enter
[ "$(wait_exit)" = 0 ] || fail "exit status after fg"
check_restored "quitting after fg"

# A terminal that goes away without a hang-up reaching the reader (here zuz
# runs in a session of its own) ends it too, instead of leaving it reading
# an end of input for ever.
new_terminal "cd $(printf '%q' "$WORK") && exec setsid -w $(printf '%q' "$ZUZ") $(printf '%q' "$TITLE")"
pass_loading_screen
expect_location "1-1"
pid=$(zuz_pid)
[ -n "$pid" ] || fail "no zuz process in its own session"
t kill-server
ended() { ! kill -0 "$1" 2>/dev/null; }
if ! until_true 5 ended "$pid"; then
  kill -KILL "$pid"
  fail "zuz still runs after its terminal went away"
fi
echo "signals: ok"
