#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/reading-screen.png: the reader in tmux at 80 x 25 on a sample
# Title, in the colours of scheme 2, captured with its colours and drawn by
# a headless browser. Installs aha and chromium when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/reading-screen.png}
scripts/setup.sh aha chromium fonts-dejavu-core
[ -x "$build/zuz" ] || cmake --build "$build" -j"$(nproc)" > /dev/null

work=$(mktemp -d)
socket="qv-screenshot-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"; rm -rf "$work"' EXIT
# The settings of scheme 2: six attribute texts of three digits and a NUL,
# then the mouse speeds and the key delay.
mkdir -p "$work/config/zuz"
printf '027\000001\000062\000031\000079\000126\000' > "$work/config/zuz/qv.cfg"
printf '0050 0050 0151 ' >> "$work/config/zuz/qv.cfg"

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "cd $(printf '%q' "$work") && XDG_CONFIG_HOME=$work/config TERM=xterm-256color $(printf '%q' "$PWD/$build/zuz") $(printf '%q' "$PWD/$build/titles/GATOLUNA.QV1")"
tmux -L "$socket" set-option status off > /dev/null
wait_for() {
  for _ in $(seq 100); do
    tmux -L "$socket" capture-pane -p | grep -q -- "$1" && return 0
    sleep 0.1
  done
  echo "the reader never showed: $1" >&2
  exit 1
}
wait_for "Press any key to continue."
tmux -L "$socket" send-keys Space
wait_for "Original-Language Text"
# A few words in, on a word with a phrase and a root.
for _ in $(seq 12); do tmux -L "$socket" send-keys Right; sleep 0.3; done
sleep 0.5
tmux -L "$socket" capture-pane -p -e > "$work/screen.ansi"
[ -n "${QV_KEEP_ANSI:-}" ] && cp "$work/screen.ansi" "$QV_KEEP_ANSI"

# aha reads the bright colours only in their bold form.
sed -E 's/\x1b\[9([0-7])m/\x1b[1;3\1m/g' "$work/screen.ansi" | aha --black --title "Quorvane" > "$work/screen.html"
sed -i 's|<pre>|<pre style="font-family: '"'"'DejaVu Sans Mono'"'"', monospace; font-size: 16px; line-height: 19px; margin: 8px">|' "$work/screen.html"
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=800,500 \
  --screenshot="$work/screen.png" "file://$work/screen.html" > /dev/null 2>&1
cp "$work/screen.png" "$out"
echo "wrote $out"
