#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How far a draft is from a hand-corrected Title: drafts the sample story
# samples/src/puntagri.txt and compares it field by field with its
# corrected source samples/puntagri.json (bench/tools/draft_compare), then
# holds the shares against the targets: word translations at most 15%, roots
# at most 1%, phrases at most 10%. A word's translation is judged by what the
# learner reads first in its box: it is wrong when the first sense the draft
# shows is none of the senses the corrected word lists. The whole field that
# differs (every sense, in order) is printed beside it, not held to a target.
# Fails when a target is not met. The neural engine's draft of the story is
# compared beside it where its model is there.
# Usage: bench/draft_quality.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/qvtool" draft "$here/samples/src/puntagri.txt" > "$work/draft.json" 2> "$work/draft.err" ||
  { cat "$work/draft.err"; exit 1; }
"$build/bench/draft_compare" "$work/draft.json" "$here/samples/puntagri.json" | tee "$work/shares"
status=0
while IFS=: read -r name limit; do
  share=$(sed -n "s/^$name: \([0-9.]*\)%.*/\1/p" "$work/shares")
  if awk -v s="$share" -v l="$limit" 'BEGIN { exit !(s <= l) }'; then
    echo "$name: $share% (target at most $limit%): met"
  else
    echo "$name: $share% (target at most $limit%): not met"
    status=1
  fi
done <<'TARGETS'
first senses that are no corrected sense:15
roots that differ:1
phrases that differ:10
TARGETS

# The same story drafted with the neural engine beside it, with the pair's
# model from the hub's cache (or the folder NEURAL_MODEL names), its shares
# printed but held to no target until a model has been measured; without
# the model, the line that says which command fetches it.
neural=(--engine neural)
[ -z "${NEURAL_MODEL:-}" ] || neural=(--model "$NEURAL_MODEL")
if "$build/tools/qvtool" draft "${neural[@]}" "$here/samples/src/puntagri.txt" > "$work/neural.json" 2> "$work/neural.err"; then
  "$build/bench/draft_compare" "$work/neural.json" "$here/samples/puntagri.json" | sed 's/^/neural engine: /'
else
  echo "neural engine: not measured: $(grep -v "replaced characters" "$work/neural.err" | tr "\n" " ")"
fi

# Every pair with a sample (the pairs as qvtool draft --list-pairs=tab names
# them; a sample is a pair's when its source is from and to the pair's
# languages): the share of its words that the draft of the sample's story
# leaves without a translation, at most 10%. A sample without its story in
# samples/src is read back from its Title.
"$build/tools/qvtool" draft --list-pairs=tab > "$work/pairs"
while IFS=$'\t' read -r pair from to _; do
  for json in "$here"/samples/*.json; do
    grep -q "\"fromLanguage\": \"$from\"" "$json" && grep -q "\"toLanguage\": \"$to\"" "$json" &&
      echo "$pair $(basename "$json" .json)"
  done
done < "$work/pairs" > "$work/samples"
while read -r pair sample; do
  source=$here/samples/src/$sample.txt
  if [ ! -f "$source" ]; then
    source=$work/$sample.txt
    "$build/tools/qvtool" text "$build/titles/$(tr a-z A-Z <<< "$sample").QV1" > "$source"
  fi
  draft=$work/$pair-$sample
  if ! "$build/tools/qvtool" draft --pair "$pair" "$source" > "$draft.json" 2> "$draft.err"; then
    echo "$pair: not drafted: $(tail -1 "$draft.err")"
    continue
  fi
  words=$(grep -c '"text":' "$draft.json")
  empty=$(grep -c '"translation": ""' "$draft.json" || true)
  share=$(awk -v e="$empty" -v w="$words" 'BEGIN { printf "%.1f", 100 * e / w }')
  if awk -v s="$share" 'BEGIN { exit !(s <= 10) }'; then
    echo "$pair empty translations on $sample: $share% of $words words (target at most 10%): met"
  else
    echo "$pair empty translations on $sample: $share% of $words words (target at most 10%): not met"
    status=1
  fi
done < "$work/samples"
exit $status
