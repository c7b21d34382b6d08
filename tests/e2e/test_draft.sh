# SPDX-License-Identifier: GPL-3.0-or-later
# qvtool draft on a small Spanish text: paragraphs and segments, a verb with
# its infinitive, a multi-word phrase, a word only FreeDict knows, the
# sentence translations; qvtool build takes the draft, vocab exports it, and
# zuz reads it. Then the texts drafting must not stumble on.
source "$(dirname "$0")/reading_lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
require_packages apertium apertium-eng-spa dict-freedict-spa-eng
cd "$WORK"

cat > story.txt <<'EOF'
El perro duerme en el fondo de la casa. La aldea está lejos.

Ella se levantó temprano; comió pan con su madre.
EOF
"$QVTOOL" draft --title "El perro" --author "Ana Autora" story.txt > story.json 2> draft.err || fail "draft: $(cat draft.err)"
"$QVTOOL" build story.json STORY.QV1 || fail "build refused the draft"
"$QVTOOL" info STORY.QV1 > info.out
grep -q '^Segments  *3$' info.out && grep -q '^Paragraphs  *2$' info.out && grep -q '^Words  *22$' info.out ||
  fail "cuts: $(cat info.out)"
grep -q '^Title  *El perro$' info.out && grep -q '^From language  *Spanish$' info.out || fail "info: $(cat info.out)"

# word "text" followed by the lines of its object, up to the next word
word_entry() { sed -n "/\"text\": \"$1\"/,/}/p" story.json; }
word_entry duerme | grep -q '"translation": "sleeps"' && word_entry duerme | grep -q '"root": "dormir"' && word_entry duerme | grep -q '"infinitive": true' ||
  fail "duerme: $(word_entry duerme)"
# What the pair says is its own and changes between versions; the draft's
# shape is checked here, the glosses themselves in DraftGlosses.*.
phrase=$(sed -n '/"phrases": \[/{n;s/^ *"\(.*\)",\{0,1\}$/\1/p;}' story.json)
[ -n "$phrase" ] || fail "no phrase for en el fondo de: $(head -30 story.json)"
for w in en fondo de; do word_entry "$w" | grep -q '"phrase": 1' || fail "$w is not in phrase 1: $(word_entry "$w")"; done
word_entry aldea | grep -q '"translation": "[a-z]' || fail "aldea (FreeDict): $(word_entry aldea)"
sentence=$(sed -n 's/^ *"sentence": "\(.*\)",$/\1/p' story.json | head -1)
case "$sentence" in The\ dog*.) ;; *) fail "first sentence translation: $sentence" ;; esac
# se with its verb is one word grouping, the verb's root its infinitive.
for w in se "levantó"; do word_entry "$w" | grep -q '"phrase": 2' || fail "$w is not in grouping 2: $(word_entry "$w")"; done
grep -q '"%se levantó: ' story.json || fail "no grouping for se levantó: $(grep -A3 phrases story.json)"

# The glossary: one row a form, the header Anki reads, the first sentence.
"$QVTOOL" vocab STORY.QV1 > vocab.tsv || fail "vocab"
[ "$(sed -n 6p vocab.tsv)" = $'#columns:Front\tBack\tTags\tRoot\tSentence\tSentence translation\tNotes' ] || fail "header: $(head -6 vocab.tsv)"
grep -qxF $'duerme\tsleeps · dormir · El perro duerme en el fondo de la casa. · '"$sentence"$'\tEl_perro\tdormir\tEl perro duerme en el fondo de la casa.\t'"$sentence"$'\t' vocab.tsv ||
  fail "duerme row: $(grep duerme vocab.tsv)"
[ "$(grep -c $'^el\t' vocab.tsv)" = 1 ] || fail "el and El are one form: $(cat vocab.tsv)"
"$QVTOOL" vocab STORY.QV1 --format csv --by-root > vocab.csv
grep -q '^dormir,to sleep · El perro duerme' vocab.csv && ! grep -q '^dormir,sleeps' vocab.csv || fail "csv by root, the root translated alone by apertium-eng-spa (written against 0.8.1-2): $(grep dormir vocab.csv)"

# The reader shows the draft: the first word's translation, then the verb's infinitive.
start_zuz STORY.QV1
for ((i = 0; i < 100; i++)); do
  screen_text | grep -q "Location: 1-1" && break
  screen_text | grep -q "Press any key to continue." && keys x
  sleep 0.05
done
expect_row 7 "El perro duerme en el fondo de la casa. La aldea está lejos."
[ "$(cells 14 3 34 | sed 's/ *$//')" = "the" ] || fail "first word's translation: $(row 14)"
keys Right
expect_location "1-2"
keys Right
expect_location "1-3"
expect_screen "Infinitive: dormir"
expect_screen "$sentence"
keys Right
expect_screen "$phrase"

# Words no dictionary knows stay in the Title with note 1 and are named,
# with their location, on standard error; a name inside a sentence is copied.
printf 'Ana vio una zorplafa.\n\nLlamó al señor Soler y a la zorplafa.\n' > unknown.txt
"$QVTOOL" draft unknown.txt > unknown.json 2> draft.err || fail "draft unknown.txt: $(cat draft.err)"
grep -qF "unknown.txt: 2 words are not in the dictionary (note 1 says so): zorplafa. (1-4) zorplafa. (2-8)" draft.err ||
  fail "unknown words: $(cat draft.err)"
grep -qF '"not in the dictionary' unknown.json && grep -q '"text": "zorplafa."' unknown.json || fail "unknown word lost"
sed -n '/"text": "Soler"/,/}/p' unknown.json | grep -q '"translation": "Soler"' || fail "Soler: $(grep -A3 Soler unknown.json)"
"$QVTOOL" build unknown.json UNKNOWN.QV1 || fail "build of the draft with unknown words"

# The Apertium programs are found on PATH, as the pipeline runs them: a
# PATH without them is a message, not a failure at the first stage.
status=0
PATH=/nonexistent "$QVTOOL" draft story.txt > /dev/null 2> err.out || status=$?
[ "$status" = 2 ] && grep -q "Apertium is not installed" err.out || fail "no Apertium on PATH: $status $(cat err.out)"
mkdir -p bin
for p in lt-proc apertium-tagger apertium-pretransfer lrx-proc apertium-transfer apertium-interchunk apertium-postchunk; do
  ln -sf "$(command -v "$p")" "bin/$p"
done
PATH="$PWD/bin" "$QVTOOL" draft --title "El perro" --author "Ana Autora" story.txt > path.json 2> err.out ||
  fail "Apertium from a PATH folder of its own: $(cat err.out)"
cmp -s path.json story.json || fail "the draft differs with Apertium from another folder"

# The third sample was drafted from its story and corrected by hand: its
# words are still the story's, so drafting can be run again.
"$QVTOOL" draft "$QV_SOURCE/samples/src/puntagri.txt" > redraft.json 2> /dev/null || fail "drafting the sample's story"
"$QVTOOL" build redraft.json REDRAFT.QV1 || fail "build of the sample's draft"
"$QVTOOL" text REDRAFT.QV1 > redraft.txt
"$QVTOOL" text "$(samples_dir)/PUNTAGRI.QV1" > sample.txt
cmp -s redraft.txt sample.txt || fail "the sample's words differ from its story: $(diff redraft.txt sample.txt | head -5)"

# Texts that must give a message or a sound draft, never a crash or a draft
# that build refuses.
refused() {
  local expected=$1 status=0
  shift
  "$QVTOOL" draft "$@" > out.json 2> err.out || status=$?
  [ "$status" -ne 0 ] && [ "$status" -lt 128 ] || fail "draft $*: status $status"
  grep -qF -- "$expected" err.out || fail "draft $*: $(cat err.out), expected $expected"
}
drafts() {
  local name=$1 expected=$2
  "$QVTOOL" draft "$name" > "$name.json" 2> err.out || fail "draft $name: $(cat err.out)"
  "$QVTOOL" build "$name.json" "$name.QV1" || fail "build refused the draft of $name"
  [ -z "$expected" ] || grep -qF -- "$expected" err.out || fail "draft $name: $(cat err.out), expected $expected"
}
: > empty.txt
refused "empty.txt: the text is empty" empty.txt
printf '\n  \n\n' > blank.txt
refused "blank.txt: the text is empty" blank.txt
printf 'Hola.\nEl ni\xf1o.\n' > latin1.txt
refused "latin1.txt: line 2, column 6: not UTF-8 text" latin1.txt
refused "no dictionary for the pair spa-xyz" --pair spa-xyz story.txt
status=0
"$QVTOOL" draft --pair xyz-eng story.txt > /dev/null 2> err.out || status=$?
[ "$status" = 2 ] || fail "unknown pair: status $status"
if ! package_installed dict-freedict-fra-eng; then
  status=0
  "$QVTOOL" draft --pair fra-eng story.txt > /dev/null 2> err.out || status=$?
  [ "$status" = 2 ] && grep -q "apt-get install .*dict-freedict-fra-eng" err.out || fail "fra-eng: $status $(cat err.out)"
fi

# An output that cannot be written is a failure, not a success.
status=0
"$QVTOOL" draft story.txt > /dev/full 2> err.out || status=$?
[ "$status" = 1 ] && grep -q "cannot write standard output: No space left on device" err.out || fail "draft to a full disk: $status $(cat err.out)"
status=0
"$QVTOOL" vocab STORY.QV1 > /dev/full 2> err.out || status=$?
[ "$status" = 1 ] && grep -q "cannot write standard output: No space left on device" err.out || fail "vocab to a full disk: $status $(cat err.out)"

# No sentence marks at all, and far more words than a segment holds.
for i in $(seq 300); do printf 'palabra y otra, '; done > nomarks.txt
drafts nomarks.txt "no sentence marks"
"$QVTOOL" info nomarks.txt.QV1 | grep -q '^Words  *900$' || fail "words lost: $("$QVTOOL" info nomarks.txt.QV1)"
# A word longer than a line, a line of only punctuation, curly quotes.
{ printf 'Una palabra %s larga.\n\n* * *\n\n...\n\n“Sí” — dijo.\n' "$(printf 'x%.0s' {1..100})"; } > odd.txt
drafts odd.txt "1 word longer than 71 characters was broken into pieces"
grep -q '“ (U+201C) -> "' err.out && grep -q '— (U+2014) -> -' err.out || fail "replacements not listed: $(cat err.out)"
"$QVTOOL" text odd.txt.QV1 | grep -qxF '     * * *' || fail "punctuation line: $("$QVTOOL" text odd.txt.QV1)"

# 1.5 MB: more than one Title holds; the message says where to split.
head -c 1500000 < <(yes 'La casa es grande y el perro duerme en el fondo del jardín con su amigo el gato.') > big.txt
refused "big.txt: the text is more than one Title holds" big.txt
grep -q "split it into 3 parts, before lines 7450, 14899, or" err.out && grep -q -- "--split" err.out || fail "split advice: $(cat err.out)"
# --split writes the parts, each a Title that builds.
for i in $(seq 4200); do printf 'Sí.\n\n'; done > many.txt
"$QVTOOL" draft --split many.txt 2> err.out > /dev/null || fail "split: $(cat err.out)"
grep -q "wrote many-1.json from line 1" err.out && grep -q "wrote many-2.json from line" err.out || fail "split: $(cat err.out)"
[ ! -e many-3.json ] || fail "three parts"
for part in many-1 many-2; do "$QVTOOL" build "$part.json" "$part.QV1" || fail "build $part"; done
echo "draft: ok"
