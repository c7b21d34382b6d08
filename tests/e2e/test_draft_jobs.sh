# SPDX-License-Identifier: GPL-3.0-or-later
# qvtool draft --jobs: several Apertium pipelines on parts of the text give
# the JSON of one pipeline byte for byte; on a terminal a progress line
# counts the words while they run and is gone at the end, and nothing of it
# reaches standard error that is not a terminal; --timings adds the
# processor time.
source "$(dirname "$0")/lib.sh"

QVTOOL=${QVTOOL:-$QV_BUILD/tools/qvtool}
require_packages apertium apertium-eng-spa dict-freedict-spa-eng
cd "$WORK"

# Three copies of the sample story: some 4,500 words, many chunks a part.
for copy in 1 2 3; do cat "$QV_SOURCE/samples/src/puntagri.txt"; echo; done > story.txt
"$QVTOOL" draft --jobs 1 story.txt > one.json 2> one.err || fail "draft --jobs 1: $(cat one.err)"
for jobs in 2 4 7; do
  "$QVTOOL" draft --jobs "$jobs" story.txt > many.json 2> many.err || fail "draft --jobs $jobs: $(cat many.err)"
  cmp -s one.json many.json || fail "--jobs $jobs drafts otherwise than one pipeline: $(cmp one.json many.json)"
  cmp -s one.err many.err || fail "--jobs $jobs warns otherwise: $(diff one.err many.err)"
done
grep -q "pass\|words, " one.err many.err && fail "a progress line in standard error that is a file: $(cat many.err)"
grep -q '"sentence": ' one.json || fail "no sentence translations in the draft"

# A text of several Titles: with --split the parts are made at once and
# written in their order, each byte for byte as one pipeline makes it.
for i in $(seq 9000); do printf 'Sí, %d.\n\n' "$i"; done > parts.txt
mkdir one many
(cd one && "$QVTOOL" draft --split --jobs 1 ../parts.txt 2> err.out) || fail "split --jobs 1: $(cat one/err.out)"
(cd many && "$QVTOOL" draft --split --jobs 4 ../parts.txt 2> err.out) || fail "split --jobs 4: $(cat many/err.out)"
[ -e one/parts-3.json ] || fail "fewer than three parts: $(ls one)"
[ "$(ls one)" = "$(ls many)" ] || fail "other parts: $(ls one) / $(ls many)"
grep -q '"text": "1\.",' one/parts-1.json && grep -q '"text": "9000\.",' one/parts-3.json ||
  fail "the parts are not in the text's order"
for part in one/parts-*.json; do
  cmp -s "$part" "many/${part#one/}" || fail "${part#one/} differs with four pipelines"
done
cmp -s one/err.out many/err.out || fail "--split warns otherwise: $(diff one/err.out many/err.out)"

# --timings says where the time went and how much processor time the tool
# and its pipelines took, the pipelines' more than none; the draft stays.
"$QVTOOL" draft --jobs 2 --timings story.txt > timed.json 2> timed.err || fail "draft --timings: $(cat timed.err)"
cmp -s one.json timed.json || fail "--timings drafts otherwise"
grep -q '^qvtool: timings: total [0-9.]* s, Apertium [0-9.]* s, own work [0-9.]* s$' timed.err ||
  fail "no timings: $(cat timed.err)"
processor=$(sed -n 's/^qvtool: processor time: own work \([0-9.]*\) s, Apertium \([0-9.]*\) s$/\1 \2/p' timed.err)
[ -n "$processor" ] || fail "no processor time: $(cat timed.err)"
awk -v own="${processor% *}" -v apertium="${processor#* }" 'BEGIN { exit !(own > 0 && apertium > 0) }' ||
  fail "processor time of nothing: $processor"

# Wrong counts of jobs are wrong use.
for jobs in 0 -1 many 65; do
  status=0
  "$QVTOOL" draft --jobs "$jobs" story.txt > /dev/null 2> err.out || status=$?
  [ "$status" = 2 ] || fail "--jobs $jobs: status $status"
  grep -q '^Usage: qvtool draft' err.out || fail "--jobs $jobs: no usage: $(cat err.out)"
done

# On a terminal: everything the terminal is sent is kept, so that the line
# is seen although each pass takes it away again when it ends; the draft
# starts once the keeping has. The analyser found first on PATH hands on
# its chunks a little at a time, so that a pass lasts long enough to be
# shown on any machine.
mkdir slow
cat > slow/lt-proc <<'SLOW'
#!/bin/bash
case "$*" in
  *automorf*) ;;
  *) exec /usr/bin/lt-proc "$@" ;;
esac
/usr/bin/lt-proc "$@" | while IFS= read -r -d '' chunk || [ -n "$chunk" ]; do
  printf '%s\0' "$chunk"
  sleep 0.002
done
SLOW
chmod +x slow/lt-proc
words=$(wc -w < story.txt)
new_terminal "sleep 1; cd $(printf '%q' "$WORK") && PATH=$(printf '%q' "$WORK/slow"):\$PATH $(printf '%q' "$QVTOOL") draft --jobs 4 story.txt > term.json; echo \$? > status; sleep 30"
t pipe-pane -t "$SESSION" -o "cat >> $(printf '%q' "$WORK/terminal.log")"
for ((i = 0; i < 600; i++)); do
  [ -s status ] && break
  sleep 0.1
done
[ "$(cat status)" = 0 ] || fail "draft on a terminal: status $(cat status)"
grep -q '"sentence": ' term.json || fail "no draft from the terminal"
grep -aq "qvtool: Apertium, pass [0-9]*: [0-9]* of $words words, " terminal.log ||
  fail "no progress line: $(tr -d '\033' < terminal.log | head -c 600)"
grep -aq " s left" terminal.log || fail "no time left: $(tr -d '\033' < terminal.log | head -c 600)"
! screen_text | grep -q "words, " || fail "the progress line is left on the screen"
echo "PASS"
