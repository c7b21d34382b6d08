# SPDX-License-Identifier: GPL-3.0-or-later
# The settings file from the first run on: the scheme choice before anything
# else, the file it writes, the next start in the chosen colours without
# asking, CHANGE COLORS kept for the next start, RESET COLORS from the menu,
# and the hide and speed dialogs driven once each.
source "$(dirname "$0")/reading_lib.sh"

# Scheme 2 as the terminal shows it: regular text white on blue, border
# lines light cyan on blue.
regular="97;44"
border="96;44"

# hex FILE: the file's bytes in hexadecimal, on one line
hex() { od -An -tx1 "$1" | tr -d ' \n'; }
# expect_settings TEXT...: the settings file holds the attribute texts, each
# with its zero byte, then the last argument as it stands
expect_settings() {
  local texts=("$@") last=${!#}
  printf '%s\0' "${texts[@]:0:6}" > "$WORK/expected"
  printf '%s' "$last" >> "$WORK/expected"
  [ "$(hex "$SETTINGS")" = "$(hex "$WORK/expected")" ] || fail "settings file: $(hex "$SETTINGS")"
}

rm -rf "$XDG_CONFIG_HOME"
start_zuz
expect_screen "Press a Number Key to Choose a Display Color Scheme."
expect_row 3 "Reset Colors"
expect_row 9 "5.  Full Custom Color"
[ "$(row 1)" = "" ] || fail "row 1 is not blank: $(row 1)"
[ "$(row 20)" = "" ] || fail "row 20 is not blank: $(row 20)"
expect_colour 5 28 "37;40" "the scheme choice's text"
[ ! -e "$SETTINGS" ] || fail "the settings file exists before a scheme was chosen"
keys 2
expect_screen "Welcome to Quorvane (tm)"
expect_colour 7 7 "$regular" "the welcome text in scheme 2"
expect_settings 027 001 062 031 079 126 "0050 0050 0151 "
keys Escape
expect_row 1 "GENERAL"
keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"

# The next start asks nothing and shows scheme 2.
open_sample GATOLUNA
expect_colour 25 50 "$regular" "=Menu in scheme 2"
expect_colour 1 1 "$border" "the frame in scheme 2"

# CHANGE COLORS: Up on the border lines and F4; the title bars, switched off
# before, are on again afterwards.
keys Escape
expect_row 1 "GENERAL"
keys d t
wait_gone "Word Translation"
settle
keys Escape
expect_row 1 "GENERAL"
keys d c
expect_screen "CUSTOMIZE COLORS/PATTERNS"
[ "$(cells 12 50 52)" = "027" ] || fail "border lines text: $(row 12)"
keys Up
expect_cells 12 50 52 "028"
keys F4
wait_gone "CUSTOMIZE COLORS"
expect_row 13 "Word Translation"
expect_colour 1 1 "91;44" "the frame after CHANGE COLORS"
expect_location "1-1"

# UNHIDE/HIDE: W hides the word translation while the dialog stays open; Esc
# closes it and the menu after it.
expect_row 14 "once"
keys Escape
expect_row 1 "GENERAL"
keys d u
expect_row 5 "UNHIDE/HIDE"
keys w
expect_row 14 "▒▒▒▒"
expect_row 5 "UNHIDE/HIDE"
keys Escape
expect_row 6 "│UNHIDE/HIDE"
keys Escape
wait_gone "GENERAL"
expect_row 14 "▒▒▒▒"
expect_row 7 "Había una vez"

# KEY REPEAT SPEED 1000 and MOUSE SPEED 120 and 7 are saved at once.
settle
keys Escape
expect_row 1 "GENERAL"
keys k
expect_screen "SET KEY REPEAT SPEED"
expect_row 7 "Key Speed (1-1000): 850"
type_text "1000"
keys Enter
wait_gone "SET KEY REPEAT SPEED"
expect_settings 028 001 062 031 079 126 "0050 0050 0001 "
keys Escape
expect_row 1 "GENERAL"
keys m
expect_screen "SET MOUSE SPEED"
type_text "120"
keys Enter
type_text "7"
keys Enter
wait_gone "SET MOUSE SPEED"
expect_settings 028 001 062 031 079 126 "0007 0120 0001 "
keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"

# The next start shows the border lines CHANGE COLORS saved.
start_zuz
expect_screen "Welcome to Quorvane (tm)"
expect_colour 5 5 "91;44" "the welcome box's border after the restart"
keys Escape
expect_row 1 "GENERAL"
keys Escape
wait_gone "GENERAL"
expect_colour 1 1 "91;44" "the frame after the restart"

# RESET COLORS from the menu: scheme 3 recolours the screen at once and is
# written to the file, the speeds kept.
keys Escape
expect_row 1 "GENERAL"
keys d r
expect_screen "Press a Number Key to Choose a Display Color Scheme."
keys 3
wait_gone "Press a Number Key"
expect_colour 25 50 "97;46" "=Menu in scheme 3"
expect_colour 1 1 "34;46" "the frame in scheme 3"
expect_settings 049 003 030 063 031 031 "0007 0120 0001 "
keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"

# A settings folder that cannot be written: the message on row 1, one key,
# and the old file whole.
folder=$(dirname "$SETTINGS")
cp "$SETTINGS" "$WORK/before"
make_unwritable "$folder"
start_zuz
expect_screen "Welcome to Quorvane (tm)"
keys Escape
expect_row 1 "GENERAL"
keys k
expect_screen "SET KEY REPEAT SPEED"
type_text "1"
keys Enter
# The error number: 1 where the folder is immutable, 13 where its mode forbids the write.
expect_row 1 " opening qv.cfg...press a key"
row 1 | grep -Eq '^error (1|13) opening qv\.cfg\.\.\.press a key' || fail "message row: $(row 1)"
keys x
wait_gone "opening qv.cfg"
expect_row 25 "Esc=Menu"
make_writable "$folder"
cmp -s "$SETTINGS" "$WORK/before" || fail "the old settings file changed"
[ "$(ls "$folder")" = qv.cfg ] || fail "left in the settings folder: $(ls "$folder")"
keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"

# Esc at a first run's scheme choice ends the program with status 1.
rm -f "$SETTINGS"
start_zuz
expect_screen "Press a Number Key"
keys Escape
[ "$(wait_exit)" = 1 ] || fail "exit status of Esc at the first run"
[ ! -e "$SETTINGS" ] || fail "a settings file was written"
echo "colors and settings: ok"
