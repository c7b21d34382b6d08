# SPDX-License-Identifier: GPL-3.0-or-later
# The settings file where it is awkward: a folder that cannot be made shows
# its error after the first scheme choice until a key, even with a mouse; a
# file of mode 000, a symbolic link to a file kept elsewhere and a temporary
# file a killed write left behind are each dealt with at the next write; and
# CHANGE COLORS refuses F4 with a field emptied.
source "$(dirname "$0")/lib.sh"

# reset_colors SCHEME: RESET COLORS from the menu at the welcome box.
reset_colors() {
  keys Escape
  expect_row 1 "GENERAL"
  keys d r
  expect_screen "Press a Number Key to Choose a Display Color Scheme."
  keys "$1"
  wait_gone "Press a Number Key"
}
# quit_from_menu: the menu's QUIT, from the welcome box or the reading screen
quit_from_menu() {
  keys Escape
  expect_row 1 "GENERAL"
  quit_zuz
}

# A file where the settings folder should be: the error stays on the
# screen although the terminal reports the mouse, and a key goes on.
blocker="$WORK/blocker"
echo "a file" > "$blocker"
XDG_CONFIG_HOME="$blocker" start_zuz
expect_screen "Press a Number Key to Choose a Display Color Scheme."
mouse 40 12 0 move
keys 2
expect_row 1 "error 20 opening qv.cfg...press a key"
mouse 41 13 0 move
mouse 42 13 0 move
sleep 0.5
expect_row 1 "error 20 opening qv.cfg...press a key"
keys x
expect_screen "Welcome to Quorvane (tm)"
quit_from_menu

# Mode 000: a file its owner cannot read counts as none, so the scheme
# choice comes; the choice is written with its owner able to read it back,
# and the next start takes its colours without asking. Root reads a file of
# any mode, so as root the reader runs without the capabilities that let
# it, bound by the modes as any other user is.
bound_by_modes=$ZUZ
if [ "$(id -u)" -eq 0 ]; then
  bound_by_modes=$WORK/bound-by-modes
  printf '#!/bin/sh\nexec setpriv --bounding-set -dac_override,-dac_read_search %q "$@"\n' \
    "$(realpath "$ZUZ")" > "$bound_by_modes"
  chmod +x "$bound_by_modes"
fi
chmod 000 "$SETTINGS"
ZUZ=$bound_by_modes start_zuz
expect_screen "Press a Number Key to Choose a Display Color Scheme."
keys 4
expect_screen "Welcome to Quorvane (tm)"
quit_from_menu
[ "$(stat -c %a "$SETTINGS")" = 600 ] || fail "mode after the write: $(stat -c %a "$SETTINGS")"
[ "$(head -c 3 "$SETTINGS")" = "006" ] || fail "the scheme was not written: $(od -c "$SETTINGS" | head -2)"
ZUZ=$bound_by_modes start_zuz
expect_screen "Welcome to Quorvane (tm)"
quit_from_menu

# A link to a file kept elsewhere: written through, the link stays; a
# temporary file of a killed write, a minute old, is cleared away.
mkdir -p "$WORK/dotfiles"
mv "$SETTINGS" "$WORK/dotfiles/qv.cfg"
ln -s "$WORK/dotfiles/qv.cfg" "$SETTINGS"
echo "half" > "$WORK/dotfiles/qv.cfg.Ab12Cd"
touch -d '2 minutes ago' "$WORK/dotfiles/qv.cfg.Ab12Cd"
start_zuz
expect_screen "Welcome to Quorvane (tm)"
reset_colors 2
quit_from_menu
[ -L "$SETTINGS" ] || fail "the link was replaced"
[ "$(head -c 3 "$WORK/dotfiles/qv.cfg")" = "027" ] || fail "the link's target was not written"
[ ! -e "$WORK/dotfiles/qv.cfg.Ab12Cd" ] || fail "the stale temporary file is still there"
[ -z "$(ls "$WORK/dotfiles" | grep -v '^qv.cfg$')" ] || fail "files left beside the target: $(ls "$WORK/dotfiles")"

# CHANGE COLORS with the border lines emptied: F4 beeps and the screen
# stays; Esc leaves it with the colours as they were.
start_zuz
expect_screen "Welcome to Quorvane (tm)"
listen_for_bells
keys Escape
expect_row 1 "GENERAL"
keys d c
expect_screen "CUSTOMIZE COLORS/PATTERNS"
keys DC DC DC
wait_gone "BORDER LINES  *0"
keys F4
expect_beep "F4 with an empty field"
expect_screen "CUSTOMIZE COLORS/PATTERNS"
keys Escape
wait_gone "CUSTOMIZE COLORS"
[ "$(head -c 3 "$WORK/dotfiles/qv.cfg")" = "027" ] || fail "the refused texts were written"
expect_row 25 "Esc=Menu"
quit_from_menu
echo "settings file: ok"
