# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers of the reading-screen tests: a sample Title opened on its first
# word, the location field, and the colours a cell shows in capture-pane -e.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# open_sample NAME: zuz on the sample Title NAME.QV1, past its loading screen
open_sample() {
  local title
  title="$(samples_dir)/$1.QV1"
  [ -f "$title" ] || fail "sample Title $title is missing"
  start_zuz "$title"
  pass_loading_screen
}

# pass_loading_screen: from the loading screen to the Title's first word
pass_loading_screen() {
  local i
  for ((i = 0; i < 100; i++)); do
    if screen_text | grep -q "Location: 1-1"; then return 0; fi
    # Any key ends the loading screen; at the reading screen x only beeps.
    if screen_text | grep -q "Press any key to continue."; then keys x; fi
    sleep 0.05
  done
  fail "the Title did not open on its first word"
}

location() { cells 25 71 78 | sed 's/ *$//'; }

# settle: waits until the reader has read every key and click sent before,
# so that a check that they changed nothing means something: F1 after them
# shows the help once they are read (it is read even among the keys that the
# pacing after a key drops), and Esc puts the reading screen back as it was.
settle() {
  keys F1
  expect_row 1 "THE BASICS - page 1 of 4"
  keys Escape
  wait_gone "THE BASICS - page"
}

# expect_location SEGMENT-WORD: the location field shows it (waits for it)
expect_location() { until_true 2 location_is "$1" || fail "location is '$(location)', not '$1'"; }
location_is() { [ "$(location)" = "$1" ]; }

# colour_at ROW COLUMN: "foreground;background" of a cell as the terminal
# shows it, from the SGR sequences of capture-pane -e
colour_at() {
  local line fg=39 bg=49 column=0 codes code
  line=$(screen_escapes | sed -n "${1}p")
  local sgr=$'^\e\\[([0-9;]*)m'
  while [ -n "$line" ]; do
    if [[ $line =~ $sgr ]]; then
      codes=${BASH_REMATCH[1]}
      line=${line:${#BASH_REMATCH[0]}}
      local -a list
      IFS=';' read -r -a list <<< "${codes:-0}"
      local k=0
      while [ $k -lt ${#list[@]} ]; do
        code=${list[$k]}
        case $code in
          0) fg=39; bg=49 ;;
          3[0-79] | 9[0-7]) fg=$code ;;
          4[0-79] | 10[0-7]) bg=$code ;;
          38) fg="38;${list[$((k + 1))]};${list[$((k + 2))]}"; k=$((k + 2)) ;;
          48) bg="48;${list[$((k + 1))]};${list[$((k + 2))]}"; k=$((k + 2)) ;;
        esac
        k=$((k + 1))
      done
    else
      column=$((column + 1))
      if [ "$column" -eq "$2" ]; then
        echo "$fg;$bg"
        return 0
      fi
      line=${line:1}
    fi
  done
  echo "$fg;$bg"
}

# expect_colour ROW COLUMN COLOUR [WHAT]
expect_colour() {
  local seen i
  for ((i = 0; i < 40; i++)); do
    seen=$(colour_at "$1" "$2")
    [ "$seen" = "$3" ] && return 0
    sleep 0.05
  done
  fail "${4:-cell} at column $2 of row $1 shows colour $seen, not $3"
}

# style_at ROW COLUMN: the styles the cell shows, from the SGR sequences of
# capture-pane -e: any of "bold", "underline", "reverse", or "plain"
style_at() {
  local line column=0 code bold=0 under=0 rev=0
  line=$(screen_escapes | sed -n "${1}p")
  local sgr=$'^\e\\[([0-9;]*)m'
  while [ -n "$line" ]; do
    if [[ $line =~ $sgr ]]; then
      line=${line:${#BASH_REMATCH[0]}}
      local -a list
      IFS=';' read -r -a list <<< "${BASH_REMATCH[1]:-0}"
      for code in "${list[@]}"; do
        case $code in
          0) bold=0 under=0 rev=0 ;;
          1) bold=1 ;;
          4) under=1 ;;
          7) rev=1 ;;
          22) bold=0 ;;
          24) under=0 ;;
          27) rev=0 ;;
        esac
      done
    else
      column=$((column + 1))
      if [ "$column" -eq "$2" ]; then break; fi
      line=${line:1}
    fi
  done
  local styles=""
  [ $bold = 1 ] && styles+="bold "
  [ $under = 1 ] && styles+="underline "
  [ $rev = 1 ] && styles+="reverse "
  styles=${styles% }
  echo "${styles:-plain}"
}
# expect_style ROW COLUMN STYLE WHAT
expect_style() { expect_output "$3" "$4 (row $1, column $2)" style_at "$1" "$2"; }
