# SPDX-License-Identifier: GPL-3.0-or-later
# Marking words in the reader: each key, the whole-screen key, the list as
# qvtool reads it; VIEW WORD STATUS on and off, kept in words.cfg with
# qv.cfg as it was, on a terminal without colour too; the statistics box
# against the counts made here from the Title.
source "$(dirname "$0")/reading_lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
TITLE="$(samples_dir)/GATOLUNA.QV1"
regular="37;44"
primary="93;46"
secondary="93;47"
cp "$SETTINGS" "$WORK/qv.cfg.before"
listed() { "$QVTOOL" words list --language Spanish | grep -v '^#' | cut -f1,2,5,6; }

# Row 7: "     Había una vez un gato negro ..." from column 3: Había (haber)
# at 8, una (uno) at 14, vez at 18, un (uno) at 22, gato at 25.
open_sample GATOLUNA
[ ! -e "$XDG_DATA_HOME" ] || fail "reading made $(find "$XDG_DATA_HOME")"
keys k
expect_row 25 "haber: known"
# A key typed while the last one is paced is dropped: each waits for the
# one before to be read (its effect, or settle).
keys Right
expect_location "1-2"
keys t
expect_row 25 "uno: learning1"
settle
keys t
expect_row 25 "uno: learning2"
keys Right
expect_location "1-3"
keys i
expect_row 25 "vez: ignored"
settle
keys e
expect_row 25 "vez: new"
[ "$(listed)" = $'haber\tknown\tGATOLUNA.QV1\t1\nuno\tlearning2\tGATOLUNA.QV1\t2\nvez\tnew\tGATOLUNA.QV1\t2' ] ||
  fail "the list: $(listed)"

# The statuses shown: "un" is a form of uno, which is being learnt.
expect_colour 7 22 "$regular" "un with the statuses off"
expect_colour 7 25 "$regular" "gato with the statuses off"
keys Escape
expect_row 1 "GENERAL"
keys d v
expect_colour 7 22 "$primary" "un, learning"
expect_colour 7 25 "$secondary" "gato, new"
expect_colour 8 3 "$secondary" "Se, new"
[ "$(cat "$XDG_CONFIG_HOME/zuz/words.cfg")" = "status on" ] || fail "words.cfg: $(cat "$XDG_CONFIG_HOME/zuz/words.cfg")"
cmp "$SETTINGS" "$WORK/qv.cfg.before" || fail "qv.cfg changed"
[ "$(stat -c %s "$SETTINGS")" = 39 ] || fail "qv.cfg is $(stat -c %s "$SETTINGS") bytes"

# Y: every new word of the screen known, the one being learnt left.
keys y
expect_row 25 "words marked known"
expect_colour 7 25 "$regular" "gato, known"
expect_colour 8 3 "$regular" "Se, known"
expect_colour 7 22 "$primary" "un, still learning"
listed | grep -qx $'gato\tknown\tGATOLUNA.QV1\t1' || fail "gato: $(listed)"
listed | grep -q $'^uno\tlearning2' || fail "uno after Y: $(listed)"
marked=$(sed -n 's/.* \([0-9]*\) words marked known.*/\1/p' <<< "$(row 25)")
[ "$marked" -gt 10 ] || fail "Y marked $marked words"

# The statistics box, against the running words counted from the text and
# the known share qvtool counts.
running=$("$QVTOOL" text "$TITLE" | tr -s ' ' '\n' | grep -c '[[:alpha:]]')
keys Escape
expect_row 1 "GENERAL"
keys f t
expect_screen "Word Statistics"
expect_screen "Running words: $running, distinct roots: "
"$QVTOOL" words stats "$TITLE" > stats.out
for line in 1 2 5; do
  text=$(sed -n "${line}p" stats.out)
  screen_text | grep -qF -- "$text" || fail "the box lacks: $text"
done
keys Escape
wait_gone "Word Statistics"

# Off again, and the choice kept.
keys Escape
expect_row 1 "GENERAL"
keys d v
expect_colour 7 22 "$regular" "un with the statuses off again"
[ "$(cat "$XDG_CONFIG_HOME/zuz/words.cfg")" = "status off" ] || fail "words.cfg after off"
keys Escape
expect_row 1 "GENERAL"
keys d v
expect_colour 7 22 "$primary" "un with the statuses on again"
quit_zuz

# A new start shows the statuses at once, in colour and without colour:
# new, learning and known words each in a style of their own.
open_sample GATOLUNA
expect_colour 7 22 "$primary" "un, learning, after a new start"
quit_zuz
ZUZ_TERM=xterm-mono open_sample GATOLUNA
for word in 2 3 4 5; do
  keys Right
  expect_location "1-$word"
done
settle
keys e
expect_row 25 "gato: new"
for word in 6 7; do
  keys Right
  expect_location "1-$word"
done
new=$(style_at 7 25)
learning=$(style_at 7 22)
known=$(style_at 7 30)
[ "$new" != "$known" ] && [ "$learning" != "$known" ] && [ "$new" != "$learning" ] ||
  fail "styles without colour: new '$new', learning '$learning', known '$known'"
quit_zuz
echo PASS
