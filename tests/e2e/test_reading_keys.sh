# SPDX-License-Identifier: GPL-3.0-or-later
# Reading a sample Title from its first word to its last with the Right
# arrow, with the location and the word translation checked on the way, then
# back a little with Left, and the line and half-screen keys.
source "$(dirname "$0")/reading_lib.sh"

open_sample GATOLUNA
expect_row 7 "Había una vez un gato negro"
[ "$(cells 14 3 34 | sed 's/ *$//')" = "there was" ] || fail "first word's translation: $(row 14)"

# Words per segment of the sample, and the translations of chosen words.
counts=(15 14 6 9 12 6 5 13 11 3 11 11 6 15 18 8 7)
declare -A chosen=([1-10]="an" [2-1]="himself" [5-6]="afterwards" [9-11]="white" [11-6]="touched"
                   [14-15]="bright" [17-7]="two")
segment=1 word=1
while :; do
  if [ "$word" -lt "${counts[$((segment - 1))]}" ]; then
    word=$((word + 1))
  elif [ "$segment" -lt ${#counts[@]} ]; then
    segment=$((segment + 1)) word=1
  else
    break
  fi
  keys Right
  expect_location "$segment-$word"
  if [ -n "${chosen[$segment-$word]:-}" ]; then
    [ "$(cells 14 3 34 | sed 's/ *$//')" = "${chosen[$segment-$word]}" ] ||
      fail "translation at $segment-$word: $(row 14)"
  fi
done
expect_row 7 "noche, Tomás cuida las dos."
# The last word: Right changes nothing.
keys Right
settle
[ "$(location)" = "17-7" ] || fail "Right moved past the last word: $(location)"
row 7 | grep -q "noche, Tomás cuida las dos." || fail "the text moved at the end: $(row 7)"
for w in 6 5 4; do
  keys Left
  expect_location "17-$w"
done
[ "$(cells 14 3 34 | sed 's/ *$//')" = "Tomás" ] || fail "translation at 17-4: $(row 14)"

# Up goes to the first word of the line above, PgUp and PgDn by six text
# lines (blank lines are not counted), Down to the next line's first word.
keys Up
expect_location "15-15"
expect_row 7 "detrás de una nube. Había dos lunas"
keys PageUp
expect_location "8-8"
expect_row 7 "llegó a la orilla del río."
keys Down
expect_location "9-11"
expect_row 7 "blanca. ¡Era la luna!"
keys PageDown
expect_location "17-3"
expect_row 7 "noche, Tomás cuida las dos."
keys Space
expect_location "17-4"
keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
echo "reading keys: ok"
