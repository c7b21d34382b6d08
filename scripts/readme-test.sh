#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README as a newcomer follows it: on a clean clone of the committed
# tree, as a normal user, every command of its set-up, its tour and "Make
# your own Title" (but scripts/test.sh) runs as written, the reader in an
# 80 x 25 tmux terminal driven as a person would. Each command is looked up
# in the README first, so that a README that changes fails here until this
# follows it. Run as root, it makes a user of its own for the run and
# removes that user, its home and its tmux folder afterwards; it changes
# nothing else.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)

if [ "$(id -u)" -eq 0 ]; then
  source "$source_dir/scripts/normal-user.sh"
  make_normal_user "qvreadme$$"
  # The clone is made here and given to the user, who need not be able to
  # read the checkout it comes from. Its objects are copies, not links to
  # the checkout's, which would change owner with it.
  git clone --quiet --no-hardlinks "$source_dir" "$home/quorvane"
  chown -R "$user:" "$home/quorvane"
  status=0
  as_normal_user bash "$home/quorvane/scripts/readme-test.sh" --cloned || status=$?
  exit $status
fi

work=$(mktemp -d)
# Each terminal has a tmux server of its own: a new session on the socket
# of a server still shutting down fails now and then.
socket_base="qv-readme-$$"
socket=$socket_base-0
terminals=0
export LC_ALL=C.UTF-8
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket_base"-*
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "README test FAIL: $*" >&2
  tmux -L "$socket" capture-pane -p -t main 2>/dev/null >&2 || true
  exit 1
}
# in_readme TEXT: the README shows this command as it is run here
in_readme() { grep -qF -- "$1" "$readme" || fail "the README no longer says: $1"; }
# run TEXT: a shell command of the README, run as it stands in the clone
run() {
  in_readme "$1"
  echo "+ $1"
  (cd "$clone" && bash -c "$1") >> "$work/log" 2>&1 || fail "command failed: $1: $(tail -5 "$work/log")"
}

screen() { tmux -L "$socket" capture-pane -p -t main; }
keys() { tmux -L "$socket" send-keys -t main "$@"; }
expect() {
  local i
  for ((i = 0; i < ${2:-10} * 20; i++)); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  fail "the screen never showed: $1"
}
# terminal TEXT [AS]: a README command that opens the reader, run in a
# fresh 80 x 25 terminal in the clone; AS is how the README writes it when
# it names a file of its own choosing
terminal() {
  in_readme "${2:-$1}"
  echo "+ $1 (in tmux)"
  tmux -L "$socket" kill-server 2>/dev/null || true
  terminals=$((terminals + 1))
  socket=$socket_base-$terminals
  rm -f "$work/status"
  tmux -L "$socket" -f /dev/null new-session -d -s main -x 80 -y 25 \
    "cd '$clone' && export PATH='$PATH' TERM=xterm-256color && $1; echo \$? > '$work/status'; sleep 60"
  tmux -L "$socket" set-option -t main status off > /dev/null
}
# step KEY EXPECTED: one key, then what the screen must show
step() {
  keys "$1"
  expect "$2"
}
quit_reader() {
  keys q
  expect "Are You Sure?"
  keys y
  local i
  for ((i = 0; i < 100; i++)); do
    [ -s "$work/status" ] && break
    sleep 0.05
  done
  [ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "the reader did not end with status 0"
}

echo "README test as $(id -un) in $work"
if [ "${1:-}" = --cloned ]; then
  clone=$source_dir
else
  clone="$work/quorvane"
  git clone --quiet "$source_dir" "$clone"
fi
readme="$clone/README.md"

# The set-up and the tour: the first start asks for a colour scheme. A
# clone's build takes a while.
terminal "scripts/run.sh"
expect "Press a Number Key to Choose a Display Color Scheme." 240
step 2 "Welcome to Quorvane (tm)"
step Escape "GENERAL"
step g "CHOOSE TITLE USING ARROW KEYS"
step Enter "Press any key to continue."
step Space "Location: 1-1"
step Right "Location: 1-2"
step Escape "GENERAL"
keys Escape
sleep 0.3
step F3 "Search for:"
keys Escape
sleep 0.3
step b "Bookmark set."
keys Space
sleep 0.3
bookmark=$(screen | grep -o "Location: [0-9-]*")
keys l
expect "LOCATE A SEGMENT"
keys 3 Enter
expect "Location: 3-1"
step F "$bookmark"
quit_reader

# The programs where the README says they are.
[ -x "$clone/build/zuz" ] && [ -x "$clone/build/tools/qvtool" ] || fail "the programs are not in build/"
[ ! -e "$clone/build/tests" ] || [ -z "$(find "$clone/build/tests" -name unit_tests -type f)" ] ||
  fail "scripts/run.sh built the tests"

# Installed into ~/.local and put on PATH.
run "cmake --install build --prefix ~/.local"
in_readme 'export PATH="$HOME/.local/bin:$PATH"'
export PATH="$HOME/.local/bin:$PATH"
command -v zuz > /dev/null && command -v qvtool > /dev/null || fail "zuz or qvtool not on PATH"
in_readme "man zuz"
man -w zuz > /dev/null || fail "man zuz finds no page"

# The installed samples cannot be written: B still holds after a new start.
sample="$HOME/.local/share/zuz/titles/GATOLUNA.QV1"
terminal "zuz $sample" "zuz FILE.QV1"
step Space "Location: 1-1"
step Right "Location: 1-2"
step b "Bookmark set."
keys Space
sleep 0.3
quit_reader
terminal "zuz $sample" "zuz FILE.QV1"
step Space "Location: 1-1"
step F "Location: 1-2"
quit_reader
in_readme "~/.local/state/zuz/bookmarks"
[ -s "$HOME/.local/state/zuz/bookmarks" ] || fail "no bookmarks state file where the README says"

# Make your own Title.
cat > "$clone/story.txt" << 'STORY'
El faro está en la roca. Cada noche, la luz gira sobre el mar.

Un barco pequeño vuelve al puerto.
STORY
run 'qvtool draft --title "El faro" --author "Ana Autora" story.txt > story.json'
run "qvtool build story.json STORY.QV1"
terminal "zuz STORY.QV1"
expect "El faro"
expect "Ana Autora"
step Space "Location: 1-1"
quit_reader
run "qvtool vocab STORY.QV1 > story.tsv"
grep -q "faro" "$clone/story.tsv" || fail "the vocabulary has no faro"
run "qvtool model list"
terminal "zuz"
expect "Welcome to Quorvane (tm)"
keys Escape
expect "GENERAL"
quit_reader
terminal "zuz $HOME/.local/share/zuz/titles" "zuz DIRECTORY"
expect "Welcome to Quorvane (tm)"
step Escape "GENERAL"
step g "GATOLUNA.QV1"
keys Escape
sleep 0.3
keys Escape
expect "GENERAL"
quit_reader
echo "README test: ok"
