# SPDX-License-Identifier: GPL-3.0-or-later
# The menu and the Title chooser as a reader meets them: from start-up, Esc,
# G, choose a sample and read it; Esc puts the screen back; the chooser pages,
# changes its directory and says when there is nothing to list.
source "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/empty" "$WORK/otra-año"
cp "$(samples_dir)/GATOLUNA.QV1" "$WORK/otra-año/Otra.qv1"

start_zuz "$(samples_dir)"
expect_screen "Welcome to Quorvane (tm)"
keys Escape
# Esc at the welcome box opens the menu at once.
expect_row 1 "GENERAL         DISPLAY         FIND         HELP         QUIT"
# The entries stand at the heading's column; the mouse pointer sits on the
# middle of the first one.
[ "$(cells 3 10 16)" = "GET NEW" ] && [ "$(cells 3 18 25)" = "TITLE   " ] || fail "first entry: $(row 3)"
expect_row 6 "THIS PROGRAM"

# Right opens DISPLAY, Esc leaves it and the frame is back as it was.
keys Right
expect_row 8 "PHRASE HIGHLIGHT ON/OFF [F6]"
keys Escape
expect_row 1 "Original-Language Text"
wait_gone "GET NEW TITLE"
wait_gone "PHRASE HIGHLIGHT"

# A click on the FIND heading opens its box.
keys Escape
expect_row 1 "GENERAL"
mouse 43 1 0 move
click 43 1
expect_row 7 "LOCATE A SEGMENT [L]"
keys Escape
wait_gone "LOCATE A SEGMENT"

# G in the menu runs the chooser on the sample directory.
keys Escape
expect_row 1 "GENERAL"
keys g
expect_screen "CHOOSE TITLE USING ARROW KEYS.  PRESS ENTER TO SELECT OR 'C' TO CHG DIRECTORY"
expect_row 3 "Title"
expect_row 5 "BOULANGE.QV1"
expect_row 5 "Le boulanger et les oiseaux"
expect_row 5 "French     ──> English"
expect_row 6 "GATOLUNA.QV1"
expect_row 6 "El gato y la luna"
expect_directories "$(dirname "$(realpath "$ZUZ")")" "$(realpath "$(samples_dir)")"
screen_text | grep -q "More\.\.\." && fail "More... with two Titles"

# The mouse moves the highlight from where the chooser put it; a right click
# where the pointer rests leaves the chooser.
mouse 30 10 0 move
expect_cells 6 69 80 "GATOLUNA.QV1"
click 30 10 2
wait_gone "CHOOSE TITLE"
keys Escape
expect_row 1 "GENERAL"
keys g
expect_row 5 "BOULANGE.QV1"

# Down and Enter choose the second sample; the loading screen waits for a key.
keys Down
keys Enter
expect_screen "Press any key to continue."
expect_screen "El gato y la luna"
keys Space
expect_row 25 "Location: 1-1"
[ -n "$(cells 7 3 30 | tr -d ' ')" ] || fail "no text on the cursor row: $(row 7)"
keys Right
expect_row 25 "Location: 1-2"

# The chooser changes its directory with C; a wrong directory is refused.
keys Escape
expect_row 1 "GENERAL"
keys g
expect_row 5 "BOULANGE.QV1"
keys c
expect_screen "SELECT TITLE DIRECTORY"
expect_row 7 "Enter New Directory: $(samples_dir | cut -c1-30)"
keys $(printf 'DC %.0s' $(seq 30))
type_text "$WORK/nowhere"
keys Enter
expect_screen "Invalid Directory - Press a Key"
keys x
expect_screen "SELECT TITLE DIRECTORY"
keys $(printf 'DC %.0s' $(seq 30))
# "ñ" typed as UTF-8 reaches the field as its code page 437 character.
type_text "$WORK/otra-año"
keys Enter
expect_row 5 "Otra.qv1"
screen_text | grep -q "GATOLUNA" && fail "the old directory is still listed"

# Esc leaves the chooser: the Title read before is still there.
keys Escape
wait_gone "CHOOSE TITLE"
expect_row 25 "Location: 1-2"
keys Right
expect_row 25 "Location: 1-3"

# An empty directory: the chooser says so and C leads on. (Esc and g sent
# together would be Alt-G, one unknown key.)
keys Escape
expect_row 1 "GENERAL"
keys g
keys c
expect_screen "SELECT TITLE DIRECTORY"
keys $(printf 'DC %.0s' $(seq 30))
type_text "$WORK/empty"
keys Enter
expect_row 25 "No title files found. Press ESC to EXIT or 'C' to Change Directory"
keys Escape
expect_row 25 "Location: 1-3"

# QUIT in the menu asks first.
keys Escape
keys Left
expect_row 2 "┌────┐"
keys Enter
expect_screen "Are You Sure? (y/n): Y"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
echo "menu and chooser: ok"
