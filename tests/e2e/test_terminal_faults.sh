# SPDX-License-Identifier: GPL-3.0-or-later
# The terminal resized inside every dialog, SIGTERM and SIGHUP inside
# dialogs, a terminal that cannot place the cursor, and the chooser's status
# row with a long Title directory.
source "$(dirname "$0")/reading_lib.sh"

# expect_screen_of SCREEN WHAT: the screen shows SCREEN (waits for it)
expect_screen_of() { until_true 5 screen_is "$1" || fail "$2"; }
screen_is() { [ "$(screen_text)" = "$1" ]; }
# shrink_and_grow WHAT COLUMNS ROWS: the terminal shrunk to COLUMNS x ROWS
# shows the notice; grown back, it shows the screen as it was
shrink_and_grow() {
  local before
  sleep 0.3
  before=$(screen_text)
  t resize-window -t "$SESSION" -x "$2" -y "$3"
  expect_screen "Quorvane needs a terminal"
  t resize-window -t "$SESSION" -x 80 -y 25
  expect_screen_of "$before" "$1: the screen is not as it was once the terminal grew back"
}
# leave_dialog WHAT: Esc closes it, leaving the reading screen as it was
leave_dialog() {
  keys Escape
  expect_screen_of "$reading" "the reading screen is not whole after $1"
}

long="$WORK/a-folder-with-a-rather-long-name/titles-of-the-reader"
mkdir -p "$long"
cp "$(samples_dir)/GATOLUNA.QV1" "$long/"
start_zuz "$long/GATOLUNA.QV1"
t set-option -g window-size manual
expect_screen "Press any key to continue."
keys x
expect_location "1-1"
sleep 0.3
reading=$(screen_text)

keys Escape
expect_row 1 "GENERAL"
shrink_and_grow "the menu" 79 25
keys g
expect_screen "CHOOSE TITLE"
# The ends of both directories, which name their folders, are on row 25.
expect_directories "$(dirname "$(realpath "$ZUZ")")" "$long"
[[ $(row 25) == *"Title Directory: ..."* ]] || fail "the long Title directory is not shortened: $(row 25)"
shrink_and_grow "the chooser" 60 20
leave_dialog "the chooser"

keys q
expect_screen "EXIT QUORVANE"
shrink_and_grow "the exit box" 80 24
leave_dialog "the exit box"
sleep 0.3

keys l
expect_screen "LOCATE A SEGMENT"
shrink_and_grow "the locate dialog" 40 10
leave_dialog "the locate dialog"
sleep 0.3

keys h
expect_screen "THE BASICS - page 1 of 4"
shrink_and_grow "help" 60 20
leave_dialog "help"

# SIGTERM and SIGHUP inside a dialog: the terminal is restored.
for signal in TERM HUP; do
  for dialog in menu locate; do
    start_zuz "$(samples_dir)/GATOLUNA.QV1"
    expect_screen "Press any key to continue."
    keys x
    expect_location "1-1"
    sleep 0.3
    if [ "$dialog" = menu ]; then
      keys Escape
      expect_row 1 "GENERAL"
    else
      keys l
      expect_screen "LOCATE A SEGMENT"
    fi
    kill -"$signal" "$(zuz_pid)" || fail "no zuz process to signal"
    wait_exit >/dev/null
    check_restored "SIG$signal in the $dialog"
  done
done

# A terminal that cannot place the cursor is refused like an unknown one.
new_terminal "TERM=dumb $(printf '%q' "$ZUZ") 2> $WORK/err; echo \$? > $WORK/status; sleep 30"
[ "$(wait_exit)" = 1 ] || fail "TERM=dumb: status"
[ "$(wc -l < "$WORK/err")" = 1 ] && grep -q "terminal" "$WORK/err" || fail "TERM=dumb: $(cat "$WORK/err")"
echo "terminal faults: ok"
