# SPDX-License-Identifier: GPL-3.0-or-later
# Shared helpers of the end-to-end tests: the real zuz in a private tmux
# server at 80 x 25, driven with send-keys and read with capture-pane.
set -euo pipefail
export LC_ALL=C.UTF-8

ZUZ=${ZUZ:-${QV_BUILD:-build}/zuz}
QV_SOURCE=${QV_SOURCE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
QV_BUILD=${QV_BUILD:-$QV_SOURCE/build}
SOCKET_BASE="qv-$(basename "$0" .sh)-$$"
SOCKET=$SOCKET_BASE
servers=0
SESSION=main
WORK=$(mktemp -d)
export XDG_CONFIG_HOME="$WORK/config"
export XDG_STATE_HOME="$WORK/state"
export XDG_DATA_HOME="$WORK/data"
SETTINGS="$XDG_CONFIG_HOME/zuz/qv.cfg"

# write_settings BORDER PRIMARY REGULAR TITLES SECONDARY: a settings file with
# these attributes (the background derived from regular text), mouse speeds
# 50 and the built-in key delay.
write_settings() {
  mkdir -p "$(dirname "$SETTINGS")"
  printf '%03d\0' "$1" $(($3 / 16)) "$2" "$3" "$4" "$5" > "$SETTINGS"
  printf '0050 0050 0151 ' >> "$SETTINGS"
}
# Every start finds settings in the built-in colours, so that no test stops
# at the first run's scheme choice; a first-run test removes the file.
write_settings 27 62 23 79 126

# package_installed NAME: the Debian package NAME is installed
package_installed() { [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]; }
# require_packages NAME...: fails naming the first that is not installed
require_packages() {
  local package
  for package in "$@"; do
    package_installed "$package" || fail "the Debian package $package is not installed (scripts/setup.sh installs it)"
  done
}

t() { tmux -L "$SOCKET" "$@"; }

# What make_unwritable made so, to be put back before the work folder goes.
unwritable=()

# tmux leaves a server's socket behind when the server ends; every socket
# of this test's servers is removed with them.
cleanup() {
  t kill-server 2>/dev/null || true
  local sockets=${TMUX_TMPDIR:-/tmp}/tmux-$(id -u) path
  rm -f "$sockets/$SOCKET_BASE" "$sockets/$SOCKET_BASE"-*
  for path in "${unwritable[@]}"; do make_writable "$path"; done
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  screen_text >&2 || true
  exit 1
}

# make_unwritable PATH: a file or folder that nothing may write to. Root
# writes whatever the mode says, so an immutable file stops it; without
# root, or on a file system without that flag, the mode does.
make_unwritable() {
  chattr +i "$1" 2>/dev/null || { chmod a-w "$1" && [ ! -w "$1" ]; } || fail "cannot make $1 unwritable here"
  unwritable+=("$1")
}
make_writable() {
  chattr -i "$1" 2>/dev/null || true
  chmod u+w "$1" 2>/dev/null || true
}

# new_terminal COMMAND: ends the terminal of the last start and runs COMMAND
# in a fresh 80 x 25 one. Each start has a server of its own: a new session
# on the socket of a server still shutting down would fail now and then.
new_terminal() {
  t kill-server 2>/dev/null || true
  servers=$((servers + 1))
  SOCKET="$SOCKET_BASE-$servers"
  rm -f "$WORK/status" "$WORK/stty"
  t -f /dev/null new-session -d -s "$SESSION" -x 80 -y 25 "$1"
  t set-option -t "$SESSION" status off >/dev/null
}

# start_zuz [ARGS...]: runs zuz in a fresh terminal (of type $ZUZ_TERM, else
# xterm-256color); its exit status lands in
# $WORK/status.
start_zuz() {
  local args=""
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  new_terminal "cd $(printf '%q' "$PWD") && TERM=${ZUZ_TERM:-xterm-256color} $(printf '%q' "$ZUZ")$args; s=\$?; stty -a > $WORK/stty; echo \$s > $WORK/status; sleep 30"
  wait_for "Quorvane\|Location\|Title" 5 || true
}

keys() { t send-keys -t "$SESSION" "$@"; }
# type_text TEXT: literal characters
type_text() { t send-keys -t "$SESSION" -l "$1"; }

screen_text() { t capture-pane -p -t "$SESSION"; }
screen_escapes() { t capture-pane -p -e -t "$SESSION"; }
# row N (1-based) of the screen
row() { screen_text | sed -n "${1}p"; }

# cells ROW FROM TO: the characters of columns FROM..TO (1-based) of a row
cells() {
  local line
  line=$(row "$1")
  printf '%s' "${line:$(($2 - 1)):$(($3 - $2 + 1))}"
}

# until_true SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds;
# false when SECONDS pass first. Every wait below is built on it.
until_true() {
  local limit=$1 i
  shift
  for ((i = 0; i < limit * 20; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

# The conditions the waits wait for.
cells_are() { [ "$(cells "$1" "$2" "$3")" = "$4" ]; }
screen_shows() { screen_text | grep -q -- "$1"; }
screen_lacks() { ! screen_shows "$1"; }
row_has() { row "$1" | grep -qF -- "$2"; }
output_is() {
  local expected=$1
  shift
  [ "$("$@")" = "$expected" ]
}

# expect_cells ROW FROM TO TEXT: waits until columns FROM..TO of ROW show TEXT
expect_cells() { until_true 5 cells_are "$@" || fail "row $1, columns $2..$3: '$(cells "$1" "$2" "$3")', not '$4'"; }

# wait_for PATTERN [SECONDS]: until the screen shows the grep pattern
wait_for() { until_true "${2:-5}" screen_shows "$1"; }

# wait_gone PATTERN [SECONDS]: until the screen no longer shows it
wait_gone() { until_true "${2:-5}" screen_lacks "$1" || fail "screen still shows: $1"; }

expect_screen() { wait_for "$1" "${2:-5}" || fail "screen never showed: $1"; }

# expect_output TEXT WHAT COMMAND...: waits until COMMAND prints TEXT
expect_output() {
  local expected=$1 what=$2
  shift 2
  until_true 3 output_is "$expected" "$@" || fail "$what: '$("$@")', not '$expected'"
}

# quit_zuz: Q and yes in the exit box; zuz must end with status 0
quit_zuz() {
  keys q
  expect_screen "Are You Sure?"
  keys y
  [ "$(wait_exit)" = 0 ] || fail "exit status $(cat "$WORK/status")"
}

# expect_row N TEXT: row N contains TEXT (waits a little for it)
expect_row() { until_true 3 row_has "$1" "$2" || fail "row $1 does not contain '$2': '$(row "$1")'"; }

# mouse COLUMN ROW BUTTON(0 left, 1 middle, 2 right) press|release|move
# sends an xterm SGR mouse report, 1-based cell.
mouse() {
  local column=$1 row=$2 button=$3 what=$4 final=M code=$3
  [ "$what" = release ] && final=m
  [ "$what" = move ] && code=$((35))
  t send-keys -t "$SESSION" -l $'\e'"[<${code};${column};${row}${final}"
}
click() { mouse "$1" "$2" "${3:-0}" press; mouse "$1" "$2" "${3:-0}" release; }
# click_both COLUMN ROW: left pressed, right added, both released there
click_both() {
  mouse "$1" "$2" 0 press
  mouse "$1" "$2" 2 press
  mouse "$1" "$2" 0 release
  mouse "$1" "$2" 2 release
}

# wait_exit [SECONDS]: until zuz has ended; prints its status
wait_exit() {
  until_true "${1:-5}" test -s "$WORK/status" || fail "zuz did not end"
  cat "$WORK/status"
}

# zuz_pid: the process id of this test's zuz
zuz_pid() {
  local shell
  shell=$(t display-message -p -t "$SESSION" '#{pane_pid}')
  pgrep -P "$shell" -x zuz | head -1
}

samples_dir() { echo "$QV_BUILD/titles"; }

# u16 FILE OFFSET, u32 FILE OFFSET: the little-endian number there
u16() { od -An -tu2 -j"$2" -N2 "$1" | tr -d ' '; }
u32() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }

# check_restored WHAT: zuz has ended with the terminal as it was: cooked
# mode with echo (from the stty -a of start_zuz), and no alternate screen,
# mouse reporting or hidden cursor left on
check_restored() {
  grep -q ' icanon' "$WORK/stty" || fail "$1: terminal left in raw mode"
  grep -q ' echo ' "$WORK/stty" || fail "$1: terminal left without echo"
  # tmux may read the last escapes from the terminal a moment after the
  # shell that ran zuz has gone on.
  until_true 5 pane_modes_are "001" || fail "$1: alternate screen, mouse reporting or hidden cursor left on"
}

# pane_modes_are FLAGS: the pane's alternate screen, mouse reporting and
# cursor flags, 1 for on, are FLAGS ("001")
pane_modes_are() {
  [ "$(t display-message -p -t "$SESSION" '#{alternate_on}#{mouse_any_flag}#{cursor_flag}')" = "$1" ]
}

# listen_for_bells: from now on the terminal's bells are counted; bells
# prints the count, expect_beep and expect_silence check it since the last
# check (heard)
listen_for_bells() {
  t set-option -g monitor-bell on
  t set-hook -g alert-bell "run-shell 'echo bell >> $WORK/bells'"
  heard=0
}
bells() { if [ -f "$WORK/bells" ]; then wc -l < "$WORK/bells"; else echo 0; fi; }
# expect_beep WHAT: the terminal rang its bell once more since the last check
bell_since_heard() { [ "$(bells)" -gt "$heard" ]; }
expect_beep() {
  until_true 2 bell_since_heard || fail "no beep for $1"
  heard=$(bells)
  sleep 0.3
}
expect_silence() {
  sleep 0.4
  [ "$(bells)" = "$heard" ] || fail "a beep for $1"
}

# expect_directories PROGRAM TITLES: the chooser's status row names both
# directories by their ends, a long one losing its start to "..."
expect_directories() {
  local status pattern='^Current Program Directory: (.*)  Current Title Directory: ([^ ]*) *$'
  status=$(row 25)
  [[ $status =~ $pattern ]] || fail "chooser status row: $status"
  local program=${BASH_REMATCH[1]} titles=${BASH_REMATCH[2]}
  [[ $1 == *"${program#...}" && ($program == "$1" || $program == "..."*) ]] \
    || fail "the program directory $1 shows as '$program'"
  [[ $2 == *"${titles#...}" && ($titles == "$2" || $titles == "..."*) ]] \
    || fail "the Title directory $2 shows as '$titles'"
}
