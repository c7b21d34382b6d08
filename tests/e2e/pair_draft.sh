# SPDX-License-Identifier: GPL-3.0-or-later
# qvtool draft for one language pair (the argument) as a learner uses it:
# a short text drafted, built and read in zuz, where the word box shows two
# chosen words' glosses and the sentence box the sentence's translation.
# Skipped (status 77) when --list-pairs says the pair's packages are absent;
# a pair of the table without a case here fails.
source "$(dirname "$0")/reading_lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
pair=$1
# pair | text | word number:gloss | word number:gloss | sentence start (- for none)
# Written against apertium-eng-spa 0.8.1, apertium-eng-cat 1.0.1, apertium-en-gl,
# apertium-eu-en, apertium-fr-es, apertium-es-pt, apertium-cat-ita and the
# FreeDict dictionaries of Debian 12.
cases='spa-eng|El perro duerme en la casa.|2:dog|3:sleeps|The dog sleeps
eng-spa|The old man buys bread.|3:hombre|5:pan|El
cat-eng|El gos dorm a la casa.|2:dog|6:home|The dog sleeps
glg-eng|O can dorme na casa.|2:dog|3:sleeps|The dog sleeps
eus-eng|Neskak bere aitarekin hitz egiten du.|1:girl|4:word|Girl with his father
fra-eng|L'"'"'homme travaille au port.|1:the man|2:work|The man works
por-eng|O homem trabalha no porto.|2:man|3:work|The man works
ita-eng|L'"'"'uomo lavora al porto.|2:work|4:harbor|The man works
deu-eng|Das Kind liest ein Buch.|2:child|5:book|-'
line=$(grep "^$pair|" <<< "$cases") || fail "no case for the pair $pair"
IFS='|' read -r _ text first second sentence <<< "$line"

listed=$("$QVTOOL" draft --list-pairs=tab) || fail "--list-pairs=tab failed"
entry=$(grep "^$pair"$'\t' <<< "$listed") || fail "--list-pairs=tab does not name $pair: $listed"
IFS=$'\t' read -r _ from to _ missing _ <<< "$entry"
if [ "$missing" != - ]; then
  echo "SKIP: the pair $pair is not installed here (needs apt-get install $missing)"
  exit 77
fi

cd "$WORK"
printf '%s\n' "$text" > story.txt
"$QVTOOL" draft --pair "$pair" story.txt > story.json 2> draft.err || fail "draft: $(cat draft.err)"
"$QVTOOL" build story.json STORY.QV1 || fail "build refused the draft: $(cat story.json)"
"$QVTOOL" info STORY.QV1 > info.out
grep -q "^From language  *$from$" info.out && grep -q "^To language  *$to$" info.out || fail "info: $(cat info.out)"

start_zuz STORY.QV1
pass_loading_screen
at=1
for want in "$first" "$second"; do
  number=${want%%:*} gloss=${want#*:}
  while [ "$at" -lt "$number" ]; do
    keys Right
    at=$((at + 1))
    expect_location "1-$at"
  done
  shown=$(cells 14 3 34 | sed 's/ *$//')
  case "$shown" in "$gloss"*) ;; *) fail "word $number's translation is '$shown', not $gloss: $(cat story.json)" ;; esac
done
if [ "$sentence" = - ]; then
  grep -q "no sentence translations" draft.err || fail "no word that sentences are missing: $(cat draft.err)"
else
  expect_screen "$sentence"
fi
grep -q "unknown to the" draft.err && fail "the pair's own text is taken as another language: $(cat draft.err)"

# A text plainly in another language drafts as usual and says so once.
if [ "$pair" != deu-eng ]; then
  printf 'Das Kind liest ein dickes Buch. Die Frau trinkt kaltes Wasser.\n' > other.txt
  "$QVTOOL" draft --pair "$pair" other.txt > other.json 2> other.err || fail "draft of another language: $(cat other.err)"
  "$QVTOOL" build other.json OTHER.QV1 || fail "build refused the draft of another language"
  [ "$(grep -c "of the words are unknown to the $from analyser: is the text in $from? .*--pair" other.err)" = 1 ] ||
    fail "no single warning of another language: $(cat other.err)"
fi
