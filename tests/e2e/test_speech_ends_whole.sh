# SPDX-License-Identifier: GPL-3.0-or-later
# A speech program that starts a child of its own (a stand-in espeak-ng
# first on PATH) ends with the reader, that child too, whichever way the
# reader ends: q, SIGTERM, SIGHUP, SIGQUIT, SIGKILL, its terminal closed.
source "$(dirname "$0")/reading_lib.sh"

LOG="$WORK/speech"
mkdir -p "$WORK/bin" "$LOG"
cat > "$WORK/bin/espeak-ng" <<SCRIPT
#!/bin/sh
cat > /dev/null
sleep 60 &
echo \$\$ \$! >> "$LOG/pids"
wait
SCRIPT
chmod +x "$WORK/bin/espeak-ng"
export PATH="$WORK/bin:$PATH" PULSE_SERVER="unix:$WORK/runtime/native"

# speaking N: the program and its child of the Nth request, once both run
speaking() { [ -f "$LOG/pids" ] && [ "$(wc -l < "$LOG/pids")" -ge "$1" ]; }
alive() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}
gone() { ! alive "$1" && ! alive "$2"; }

n=0
for way in q TERM HUP QUIT KILL closed; do
  new_terminal "cd $(printf '%q' "$WORK") && ulimit -c 0 && TERM=xterm-256color $(printf '%q' "$ZUZ") $(printf '%q' "$(samples_dir)/GATOLUNA.QV1"); echo \$? > $WORK/status; sleep 30"
  pass_loading_screen
  keys R
  n=$((n + 1))
  until_true 5 speaking "$n" || fail "$way: the speech program did not start"
  read -r program child < <(sed -n "${n}p" "$LOG/pids")
  alive "$child" || fail "$way: the speech program's child is not running"
  case $way in
    q)
      keys q
      expect_screen "Are You Sure"
      keys y
      wait_exit > /dev/null
      ;;
    closed) t kill-server ;;
    *) kill -"$way" "$(zuz_pid)" ;;
  esac
  if ! until_true 5 gone "$program" "$child"; then
    kill -KILL "$program" "$child" 2>/dev/null || true
    fail "after $way the speech program or its child still runs"
  fi
done
echo PASS
