# SPDX-License-Identifier: GPL-3.0-or-later
# Two readers and qvtool words import change one word list at once, for 20
# rounds: every mark of each and every imported word is there at the end,
# and the list reads whole.
source "$(dirname "$0")/reading_lib.sh"

require_packages sqlite3
QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
LIST="$XDG_DATA_HOME/zuz/words.sqlite"

# Reader A in session main, reader B in session second: two Spanish Titles.
open_sample GATOLUNA
t new-session -d -s second -x 80 -y 25 \
  "TERM=xterm-256color $(printf '%q' "$ZUZ") $(printf '%q' "$(samples_dir)/PUNTAGRI.QV1"); sleep 30"
SESSION=second pass_loading_screen

# notice SESSION: the word and status of row 25's notice, once it shows one
notice() { SESSION=$1 row 25 | sed -n 's/^..  *\([^ ].*\): \(new\|known\|ignored\|learning[1-4]\) .*/\1 \2/p'; }
has_notice() { [ -n "$(notice "$1")" ]; }
# moved_from SESSION LOCATION: the reader's location is another now
moved_from() { [ "$(SESSION=$1 location)" != "$2" ]; }

: > a.marks
: > b.marks
for round in $(seq 20); do
  a=$(location)
  b=$(SESSION=second location)
  keys Right
  SESSION=second keys Right
  until_true 5 moved_from main "$a" || fail "round $round: reader A did not move from $a"
  until_true 5 moved_from second "$b" || fail "round $round: reader B did not move from $b"
  settle
  SESSION=second settle
  printf 'zzpalabra%d\nzzotra%d\n' "$round" "$round" > "import$round.txt"
  "$QVTOOL" words import "import$round.txt" --language Spanish > "import$round.out" 2>&1 &
  importer=$!
  keys k
  SESSION=second keys t
  until_true 10 has_notice main || fail "round $round: reader A showed no notice: $(row 25)"
  until_true 10 has_notice second || fail "round $round: reader B showed no notice: $(SESSION=second row 25)"
  notice main >> a.marks
  notice second >> b.marks
  wait "$importer" || fail "round $round: the import failed: $(cat "import$round.out")"
done
quit_zuz

[ "$(sqlite3 "$LIST" 'PRAGMA integrity_check')" = ok ] || fail "the list is torn"
"$QVTOOL" words list --language Spanish | grep -v '^#' | cut -f1,2 > listed.tsv
# A word both readers marked ends as the later mark left it.
for round in $(seq 20); do
  grep -qx $'zzpalabra'"$round"$'\tknown' listed.tsv && grep -qx $'zzotra'"$round"$'\tknown' listed.tsv ||
    fail "round $round's import is missing"
done
while read -r word status; do
  grep -q "^$word " b.marks && continue
  [ "$status" = known ] || fail "reader A showed $word $status"
  grep -qx "$word"$'\tknown' listed.tsv || fail "reader A's $word is not known: $(grep "^$word" listed.tsv)"
done < a.marks
while read -r word status; do
  grep -q "^$word " a.marks && continue
  grep -q "^$word"$'\tlearning' listed.tsv || fail "reader B's $word is not learning: $(grep "^$word" listed.tsv)"
done < b.marks
[ "$(wc -l < a.marks)" = 20 ] && [ "$(wc -l < b.marks)" = 20 ] || fail "marks: $(wc -l < a.marks) and $(wc -l < b.marks)"
echo PASS
