# SPDX-License-Identifier: GPL-3.0-or-later
# qvtool-neural as qvtool draft runs it, on the tiny model of
# tests/neural/tiny-marian: a line of JSON a sentence, the same on one
# thread and on four, with PyTorch's weights file as with safetensors; a
# damaged model, a faulty command line and a clause too long each end with
# one line, a status and nothing on standard output.
source "$(dirname "$0")/lib.sh"

NEURAL=${NEURAL:-$QV_BUILD/tools/qvtool-neural}
MODEL=$QV_SOURCE/tests/neural/tiny-marian
cd "$WORK"

printf '%s\n' "El pescador echaba de menos a su hija." "Hola" "" "Tengo ganas de ver el mar otra vez." > in.txt
"$NEURAL" --model "$MODEL" < in.txt > one.jsonl 2> err.txt || fail "translate: $(cat err.txt)"
[ ! -s err.txt ] || fail "translate said: $(cat err.txt)"
[ "$(wc -l < one.jsonl)" = 4 ] || fail "not a line a sentence: $(cat one.jsonl)"
head -1 one.jsonl | grep -qF '"translation":"The fisherman missed his daughter."' || fail "first line: $(head -1 one.jsonl)"
head -1 one.jsonl | grep -qF '"words":["The","fisherman","missed","his","daughter."]' || fail "words: $(head -1 one.jsonl)"
sed -n 3p one.jsonl | grep -qF '"translation":""' || fail "a blank line translated: $(sed -n 3p one.jsonl)"
"$NEURAL" --model "$MODEL" --jobs 4 < in.txt > four.jsonl || fail "translate on four threads"
cmp -s one.jsonl four.jsonl || fail "four threads translate otherwise: $(diff one.jsonl four.jsonl)"
# --progress, as the draft asks for on a terminal: the same translations,
# and on standard error nothing but progress lines, the last one cleared.
for i in $(seq 300); do cat in.txt; done > many.txt
"$NEURAL" --model "$MODEL" --jobs 2 < many.txt > quiet.jsonl || fail "translate many"
"$NEURAL" --model "$MODEL" --jobs 2 --progress < many.txt > told.jsonl 2> progress.txt || fail "translate with progress"
cmp -s quiet.jsonl told.jsonl || fail "the progress changes the translations"
if [ -s progress.txt ]; then
  tr '\r' '\n' < progress.txt | grep -v '^$' | grep -v $'^\x1b\[K$' |
    grep -vE '^qvtool: neural engine: [0-9]+ of 5100 words, [0-9]+ s left'$'\x1b''\[K$' > other.txt || true
  [ ! -s other.txt ] || fail "not a progress line: $(cat -v other.txt | head -3)"
  [ "$(tail -c 4 progress.txt | od -An -c | tr -d ' ')" = '\r033[K' ] || fail "the progress line is left: $(tail -c 40 progress.txt | cat -v)"
fi

# A model with PyTorch's weights file alone, as many of the hub's are:
# the same translations.
cp -r "$MODEL" bin-only
rm bin-only/model.safetensors
"$NEURAL" --model bin-only < in.txt > bin.jsonl || fail "translate with pytorch_model.bin"
cmp -s one.jsonl bin.jsonl || fail "PyTorch's weights translate otherwise: $(diff one.jsonl bin.jsonl)"

# expect_refusal STATUS EXPECTED COMMAND...: the status, EXPECTED on one line of standard error, no output
expect_refusal() {
  local want=$1 expected=$2 status=0
  shift 2
  "$@" < in.txt > out.txt 2> err.txt || status=$?
  [ "$status" = "$want" ] || fail "$*: status $status, $(cat err.txt)"
  grep -qF -- "$expected" err.txt || fail "$*: $(cat err.txt), expected $expected"
  [ ! -s out.txt ] || fail "$*: wrote $(cat out.txt)"
}

cp -r "$MODEL" cut
truncate -s 100000 cut/model.safetensors
expect_refusal 1 "cut/model.safetensors: cut short" "$NEURAL" --model cut
cp -r "$MODEL" other
sed -i 's/"model_type": "marian"/"model_type": "t5"/' other/config.json
expect_refusal 1 'a model of type "t5"' "$NEURAL" --model other
expect_refusal 1 "nowhere/config.json: cannot be read" "$NEURAL" --model nowhere
expect_refusal 2 "usage: qvtool-neural" "$NEURAL"
expect_refusal 2 "unknown argument --jobs" "$NEURAL" --model "$MODEL" --jobs 0
for i in $(seq 12); do printf 'los niños jugaban en la calle '; done > in.txt
expect_refusal 1 "sentence 1 has a clause longer than the 64 tokens the model takes" "$NEURAL" --model "$MODEL"
echo "neural engine: ok"
