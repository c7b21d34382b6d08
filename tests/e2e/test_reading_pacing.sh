# SPDX-License-Identifier: GPL-3.0-or-later
# A held key: the repeats are paced, one word per key delay (151 ms), and the
# cursor stops as soon as the repeats stop.
source "$(dirname "$0")/reading_lib.sh"

counts=(15 14 6 9 12 6 5 13 11 3 11 11 6 15 18 8 7)
# word_number SEGMENT-WORD: the word's place in the Title, from 1
word_number() {
  local segment=${1%-*} word=${1#*-} n=0 s
  for ((s = 1; s < segment; s++)); do n=$((n + counts[s - 1])); done
  echo $((n + word))
}

open_sample GATOLUNA
start=$(date +%s%N)
for i in $(seq 50); do
  keys Right
  sleep 0.02
done
stop=$(date +%s%N)
sleep 0.4
first=$(location)
sleep 1
[ "$(location)" = "$first" ] || fail "the cursor ran on after the keys stopped: $first, then $(location)"
moved=$(($(word_number "$first") - 1))
elapsed=$(((stop - start) / 1000000))
# One word per 151 ms of holding, the first at once and one more read after
# the last pause, with room for the terminal's own delays; unpaced, every
# one of the 50 repeats would move.
limit=$((elapsed / 151 + 4))
[ "$moved" -ge 2 ] || fail "only $moved words in $elapsed ms"
[ "$moved" -le "$limit" ] || fail "$moved words in $elapsed ms: the repeats were not paced"
echo "held for $elapsed ms: $moved words"

keys q
expect_screen "Are You Sure?"
keys y
[ "$(wait_exit)" = 0 ] || fail "exit status"
echo "reading pacing: ok"
