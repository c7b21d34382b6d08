# SPDX-License-Identifier: GPL-3.0-or-later
# qvtool draft --engine neural with the tiny model of tests/neural/tiny-marian
# held to the draft's contracts: the model's sentences, every word a gloss
# (or the unknown-word note), each phrase's words side by side, and a JSON
# source that qvtool build takes. Then the refusals: no model in the hub's
# cache names the command that fetches it, and a damaged model ends the
# draft with nothing written.
source "$(dirname "$0")/lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
MODEL=$QV_SOURCE/tests/neural/tiny-marian
require_packages apertium apertium-eng-spa dict-freedict-spa-eng python3
cd "$WORK"
export HF_HOME="$WORK/hub"  # an empty cache of the test's own

cat > story.txt <<'EOF2'
El pescador echaba de menos a su hija. Mañana daremos un paseo por la playa.

Tengo ganas de ver el mar otra vez, y María abrió la ventana.
EOF2
"$QVTOOL" draft --engine neural --model "$MODEL" --jobs 2 story.txt > story.json 2> draft.err ||
  fail "draft: $(cat draft.err)"
"$QVTOOL" build story.json STORY.QV1 || fail "build refused the draft"
sentence=$(sed -n 's/^ *"sentence": "\(.*\)",$/\1/p' story.json | head -1)
[ "$sentence" = "The fisherman missed his daughter." ] || fail "the model's sentence: $sentence"
python3 - story.json <<'EOF2' || fail "the draft's contracts"
import json, sys
draft = json.load(open(sys.argv[1]))
words = 0
for paragraph in draft["paragraphs"]:
    for segment in paragraph:
        phrases = [w.get("phrase", 0) for w in segment["words"]]
        for w in segment["words"]:
            words += 1
            if not w.get("translation") and 1 not in w.get("notes", []):
                sys.exit("no gloss and no note 1: %r" % w)
        for p in set(phrases) - {0}:
            at = [i for i, q in enumerate(phrases) if q == p]
            if at != list(range(at[0], at[-1] + 1)):
                sys.exit("phrase %d is not contiguous in %r" % (p, segment["sentence"]))
if words != 28:
    sys.exit("%d words, not 28" % words)
EOF2
"$QVTOOL" draft --list-pairs > pairs.txt
grep -qF "engines: apertium (default), neural: Helsinki-NLP/opus-mt-es-en, absent: qvtool model fetch Helsinki-NLP/opus-mt-es-en" pairs.txt ||
  fail "--list-pairs: $(head -2 pairs.txt)"

# expect_refusal STATUS EXPECTED ARGUMENT...: draft's status, EXPECTED on standard error, nothing on standard output
expect_refusal() {
  local want=$1 expected=$2 status=0
  shift 2
  "$QVTOOL" draft "$@" > out.json 2> err.txt || status=$?
  [ "$status" = "$want" ] || fail "draft $*: status $status, $(cat err.txt)"
  grep -qF -- "$expected" err.txt || fail "draft $*: $(cat err.txt), expected $expected"
  [ ! -s out.json ] || fail "draft $*: wrote $(head -3 out.json)"
}
expect_refusal 1 '"qvtool model fetch Helsinki-NLP/opus-mt-es-en" fetches it' --engine neural story.txt
cp -r "$MODEL" cut
truncate -s 50000 cut/model.safetensors
expect_refusal 1 "cut/model.safetensors: cut short" --engine neural --model cut story.txt
expect_refusal 2 "Usage: qvtool draft" --engine marian story.txt
# On a terminal the engine counts the words it has translated while it
# works, and the line is gone at the end; the draft on standard output is
# whole. The text is long enough for the engine to take more than the
# line's first tenth of a second.
for ((i = 0; i < 800; i++)); do echo "El pescador echaba de menos a su hija. Mañana daremos un paseo."; echo; done > long.txt
new_terminal "cd $(printf '%q' "$WORK") && until [ -e kept ]; do sleep 0.05; done; OPENBLAS_NUM_THREADS=1 $(printf '%q' "$QVTOOL") draft --engine neural --model $(printf '%q' "$MODEL") --jobs 1 long.txt > long.json; echo \$? > status; sleep 30"
t pipe-pane -t "$SESSION" -o "cat >> $(printf '%q' "$WORK/terminal.log")"
touch kept
until_true 120 test -s status || fail "the draft on a terminal did not end"
[ "$(cat status)" = 0 ] || fail "the draft on a terminal: status $(cat status)"
grep -aq "qvtool: neural engine: [0-9]* of [0-9]* words, [0-9]* s left" terminal.log ||
  fail "no progress line: $(tr -d '\033' < terminal.log | head -c 600)"
! screen_text | grep -q "words, [0-9]* s left" || fail "the progress line is left on the screen"
"$QVTOOL" build long.json LONG.QV1 || fail "build refused the draft made on a terminal"
echo "draft neural: ok"
