# SPDX-License-Identifier: GPL-3.0-or-later
# Terminals without colour (xterm-mono, vt100): the five display attributes
# keep styles of their own, so that the word cursor, the phrase highlight,
# the current menu entry and the menu headings stay visible in every scheme;
# a box cleared on regular text's background is plain wherever it is drawn.
source "$(dirname "$0")/reading_lib.sh"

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
