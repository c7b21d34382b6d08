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
# Fails when a target is not met.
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
exit $status
