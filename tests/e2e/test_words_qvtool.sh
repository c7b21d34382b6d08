# SPDX-License-Identifier: GPL-3.0-or-later
# qvtool words: a Title's figures against counts made here from its text;
# nothing made by reading; a vocab table, a genanki deck and one of our own
# packages imported; the list as TSV and as vocab's --known file; vocab
# --new-only; a damaged list and one that cannot be made named and left.
source "$(dirname "$0")/lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
cd "$WORK"
TITLE="$(samples_dir)/GATOLUNA.QV1"
[ -f "$TITLE" ] || fail "sample Title $TITLE is missing"
LIST="$XDG_DATA_HOME/zuz/words.sqlite"

# The running words, counted from the text: every blank-separated word with a letter.
running=$("$QVTOOL" text "$TITLE" | tr -s ' ' '\n' | grep -c '[[:alpha:]]')
"$QVTOOL" words stats "$TITLE" > stats.out || fail "words stats"
grep -q "^Running words: $running, distinct roots: " stats.out || fail "running words, not $running: $(cat stats.out)"
grep -qx "Known: 0.0% of the running words (0)" stats.out || fail "known before any mark: $(cat stats.out)"
grep -qx "Spanish: 0 known, 0 learning, 0 seen" stats.out || fail "language before any mark: $(cat stats.out)"
[ ! -e "$XDG_DATA_HOME" ] || fail "reading the list made $(find "$XDG_DATA_HOME")"
roots=$(sed -n 's/^Running words: [0-9]*, distinct roots: \([0-9]*\)$/\1/p' stats.out)
grep -q "^New roots: $roots: haber, uno, vez, gato," stats.out || fail "new roots: $(cat stats.out)"

# The Title's own vocab table, by root: every root known, every running word.
"$QVTOOL" vocab "$TITLE" --by-root > roots.tsv || fail "vocab --by-root"
"$QVTOOL" words import roots.tsv --language Spanish > import.out || fail "import of the table"
"$QVTOOL" words stats "$TITLE" > stats.out
grep -qx "Known: 100.0% of the running words ($running)" stats.out || fail "after the table: $(cat stats.out)"
grep -qx "New roots: 0" stats.out || fail "new roots after the table: $(cat stats.out)"
"$QVTOOL" words list --status known --language spa-eng > known.tsv || fail "words list"
head -1 known.tsv | grep -qx $'#word\tstatus\tlanguage\tfirst marked\tfirst Title\ttimes marked' ||
  fail "header: $(head -1 known.tsv)"
grep -q $'^gato\tknown\tspanish\t20[0-9-]*T[0-9:]*Z\t\t1$' known.tsv || fail "gato: $(grep gato known.tsv)"
[ "$("$QVTOOL" vocab "$TITLE" --new-only | grep -vc '^#')" = "$("$QVTOOL" vocab "$TITLE" --known known.tsv | grep -vc '^#')" ] ||
  fail "--new-only and --known with the list differ"
# The phrases are all that --new-only leaves of the Title's words.
"$QVTOOL" vocab "$TITLE" --new-only | grep -v '^#' | cut -f1 | grep -v ' ' && fail "--new-only left single words"

# A deck of an independent writer, as learning, and the list's other language.
FIXTURE="$QV_SOURCE/tests/tools/fixtures/genanki_decks.apkg"
"$QVTOOL" words import "$FIXTURE" --language Spanish --deck Spanish --status learning > import.out ||
  fail "import of the genanki deck"
grep -qx "4 words marked learning1" import.out || fail "genanki import: $(cat import.out)"
# With the pair's analyser each form is made its root; a contraction stays whole.
if package_installed apertium-eng-spa; then
  "$QVTOOL" words list --language Spanish | cut -f1,2 | grep -qx $'gato\tlearning1' || fail "gatos not made gato"
  "$QVTOOL" words list --language Spanish | cut -f1 | grep -qx gatos && fail "gatos kept as a form"
  printf 'del\ncasas\n' > forms.txt
  XDG_DATA_HOME="$WORK/forms" "$QVTOOL" words import forms.txt --language spa-eng > /dev/null || fail "forms"
  [ "$(XDG_DATA_HOME="$WORK/forms" "$QVTOOL" words list | grep -v '^#' | cut -f1 | tr '\n' ' ')" = "casa del " ] ||
    fail "forms: $(XDG_DATA_HOME="$WORK/forms" "$QVTOOL" words list)"
fi
"$QVTOOL" words import "$FIXTURE" --language French --deck French > /dev/null || fail "the French deck"
"$QVTOOL" words list --status learning | cut -f1-3 | grep -q $'^perro\tlearning1\tspanish$' ||
  fail "perro: $("$QVTOOL" words list)"
[ "$("$QVTOOL" words list --language French | grep -v '^#' | cut -f1,2)" = $'chat\tknown' ] ||
  fail "French: $("$QVTOOL" words list --language French)"

# One of our own packages, into a list of its own: its words known.
"$QVTOOL" vocab "$TITLE" --apkg cuento.apkg || fail "vocab --apkg"
XDG_DATA_HOME="$WORK/second" "$QVTOOL" words import cuento.apkg --language Spanish > import.out || fail "import of our package"
XDG_DATA_HOME="$WORK/second" "$QVTOOL" words stats "$TITLE" > stats.out
share=$(sed -n 's/^Known: \([0-9]*\)\..*/\1/p' stats.out)
[ "${share:-0}" -ge 90 ] || fail "our package made $share% known: $(cat stats.out)"

# A damaged list: named once, status 1, left byte for byte.
mkdir -p damaged/zuz
head -c 8192 /dev/urandom > damaged/zuz/words.sqlite
cp damaged/zuz/words.sqlite damaged.copy
for command in "stats $TITLE" "list" "import roots.tsv --language Spanish"; do
  status=0
  XDG_DATA_HOME="$WORK/damaged" "$QVTOOL" words $command > out 2> err || status=$?
  [ "$status" = 1 ] && [ "$(wc -l < err)" = 1 ] && grep -q "damaged/zuz/words.sqlite" err ||
    fail "damaged list, words $command: $status $(cat err)"
done
cmp damaged/zuz/words.sqlite damaged.copy || fail "the damaged list was changed"

# A list whose folder cannot be made.
touch nofolder
status=0
XDG_DATA_HOME="$WORK/nofolder" "$QVTOOL" words import roots.tsv --language Spanish 2> err || status=$?
[ "$status" = 1 ] && grep -q "nofolder/zuz/words.sqlite" err || fail "no folder: $status $(cat err)"

# Usage errors.
for command in "" "stats" "list --status maybe" "import roots.tsv" "import roots.tsv --language Spanish --status ignored"; do
  status=0
  "$QVTOOL" words $command 2> err || status=$?
  [ "$status" = 2 ] && grep -q "^Usage: qvtool words" err || fail "words $command: $status $(cat err)"
done
echo PASS
