#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whether two builds of qvtool draft the sample stories alike: each story of
# samples/src with every installed pair from and to its sample's languages
# (as bench/draft_quality.sh pairs them), with one pipeline and with four,
# and the drafts compared byte for byte. For a change to the drafting
# engine that must not change what it writes. Prints a line a draft and
# fails when one differs or cannot be made.
# Usage: bench/draft_same.sh QVTOOL_BEFORE QVTOOL_AFTER
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 QVTOOL_BEFORE QVTOOL_AFTER" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
before=$1 after=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
drafted=0
"$after" draft --list-pairs=tab > "$work/pairs"
for story in "$here"/samples/src/*.txt; do
  sample=$(basename "$story" .txt)
  json=$here/samples/$sample.json
  while IFS=$'\t' read -r pair from to _ missing _; do
    grep -q "\"fromLanguage\": \"$from\"" "$json" && grep -q "\"toLanguage\": \"$to\"" "$json" || continue
    if [ "$missing" != - ]; then
      echo "$sample $pair: not installed (needs $missing)"
      continue
    fi
    for jobs in 1 4; do
      for build in before after; do
        program=$before
        [ $build = after ] && program=$after
        "$program" draft --pair "$pair" --jobs $jobs "$story" > "$work/$build.json" 2> "$work/$build.err" ||
          { echo "$sample $pair --jobs $jobs: $build failed: $(tail -1 "$work/$build.err")"; status=1; continue 2; }
      done
      drafted=$((drafted + 1))
      if cmp -s "$work/before.json" "$work/after.json" && cmp -s "$work/before.err" "$work/after.err"; then
        echo "$sample $pair --jobs $jobs: the same ($(wc -c < "$work/after.json") bytes)"
      else
        echo "$sample $pair --jobs $jobs: differs"
        diff "$work/before.json" "$work/after.json" | head -20 || true
        status=1
      fi
    done
  done < "$work/pairs"
done
[ $drafted -gt 0 ] || { echo "no draft made: no pair of a sample is installed"; exit 1; }
exit $status
