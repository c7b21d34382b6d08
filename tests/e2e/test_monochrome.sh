# SPDX-License-Identifier: GPL-3.0-or-later
# Terminals without colour (xterm-mono, vt100): the five display attributes
# keep styles of their own, so that the word cursor, the phrase highlight,
# the current menu entry and the menu headings stay visible in every scheme;
# a box cleared on regular text's background is plain wherever it is drawn.
source "$(dirname "$0")/reading_lib.sh"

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

# Scheme SCHEME on terminal TERM: the reading screen and the menu.
for case in "xterm-mono 2" "vt100 3" "xterm-mono 1" "vt100 4"; do
  read -r term scheme <<< "$case"
  # Scheme 3 gives the secondary highlight the title bars' own attribute, as
  # alike in colour as here.
  secondary=underline
  [ "$scheme" = 3 ] && secondary=bold
  case $scheme in
    1) write_settings 3 112 7 112 1 ;;
    2) write_settings 27 62 31 79 126 ;;
    3) write_settings 49 30 63 31 31 ;;
    4) write_settings 6 28 7 120 14 ;;
  esac
  what="$term, scheme $scheme"
  ZUZ_TERM=$term open_sample GATOLUNA
  # Row 7: "Había una vez ...": the word cursor on Había, the phrase "una
  # vez" highlighted after it, plain text after that.
  expect_style 7 8 reverse "$what: the word cursor"
  expect_style 7 14 "$secondary" "$what: the phrase highlight"
  expect_style 7 24 plain "$what: regular text"
  keys Escape
  expect_row 1 "GENERAL"
  # GET NEW TITLE is the current entry; DISPLAY's D is its quick letter and
  # the rest of the heading is secondary highlight.
  expect_style 3 10 reverse "$what: the current menu entry"
  expect_style 4 11 plain "$what: an entry that is not current"
  expect_style 1 29 "$secondary" "$what: a menu heading after its letter"
  keys Escape
  wait_gone "GENERAL"
  quit_zuz
done
# The sample box of CHANGE COLORS is cleared on regular text's background,
# and looks as the reading screen's blank rows do: plain.
write_settings 49 30 63 31 31
ZUZ_TERM=xterm-mono open_sample GATOLUNA
expect_style 4 40 plain "a blank row of the reading screen"
keys Escape
expect_row 1 "GENERAL"
keys Right
expect_screen "CHANGE COLORS"
keys c
expect_screen "CUSTOMIZE COLORS"
expect_style 18 10 plain "the blank inside the sample box"
keys Escape
wait_gone "CUSTOMIZE COLORS"
quit_zuz
echo "monochrome: ok"
