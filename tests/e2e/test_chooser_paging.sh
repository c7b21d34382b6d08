# SPDX-License-Identifier: GPL-3.0-or-later
# The chooser on a directory of more Titles than one page holds: "More...",
# PgDn and PgUp by 18 entries, and a Title picked with the mouse.
source "$(dirname "$0")/reading_lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
mkdir -p "$WORK/many"
"$QVTOOL" dump "$(samples_dir)/GATOLUNA.QV1" > "$WORK/source.json" || fail "dump"
for n in $(seq -w 1 25); do
  sed "s/\"title\": \"El gato y la luna\"/\"title\": \"Title $n\"/" "$WORK/source.json" > "$WORK/t.json"
  "$QVTOOL" build "$WORK/t.json" "$WORK/many/T$n.QV1" || fail "build T$n"
done

# file_at ROW: the file name shown on a list row
file_at() { cells "$1" 69 80 | sed 's/ *$//'; }
more() { cells 23 71 77; }
highlight="93;46"

start_zuz "$WORK/many"
expect_screen "Welcome to Quorvane (tm)"
keys Escape
expect_row 1 "GENERAL"
keys g
expect_row 5 "Title 01"
[ "$(file_at 22)" = "T18.QV1" ] || fail "last row of the first page: $(row 22)"
[ "$(more)" = "More..." ] || fail "no More... with 25 Titles: $(row 23)"

# PgDn: 17 rows down and one scroll, the highlight on the page's last row.
keys PageDown
expect_cells 22 69 75 "T19.QV1"
[ "$(file_at 5)" = "T02.QV1" ] || fail "first row after PgDn: $(row 5)"
expect_colour 22 3 "$highlight" "the entry PgDn reached"
[ "$(more)" = "More..." ] || fail "More... gone with entries still below: $(row 23)"
# Again: it stops at the last Title, and "More..." goes.
keys PageDown
expect_cells 22 69 75 "T25.QV1"
wait_gone "More\.\.\."
[ "$(file_at 5)" = "T08.QV1" ] || fail "first row at the end: $(row 5)"
expect_colour 22 3 "$highlight" "the last Title"
# PgUp: 17 rows up and one scroll; again, it stops at the first Title.
keys PageUp
expect_cells 5 69 75 "T07.QV1"
expect_colour 5 3 "$highlight" "the entry PgUp reached"
keys PageUp
expect_cells 5 69 75 "T01.QV1"
expect_cells 23 71 77 "More..."
expect_colour 5 3 "$highlight" "the first Title"

# A mouse movement down moves the highlight; a left click picks it.
mouse 30 12 0 move
expect_colour 6 3 "$highlight" "the entry below after the mouse moved"
click 30 12
expect_screen "Press any key to continue."
expect_row 5 "Title 02"
keys Space
expect_row 25 "Location: 1-1"
keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
echo "chooser paging: ok"
