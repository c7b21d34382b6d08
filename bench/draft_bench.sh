#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drafting the sample story of some 1,500 words: the time Apertium takes and
# the time of qvtool's own work (reading, cutting, lining up, the
# dictionary, JSON), as qvtool --timings measures them; the best of five
# runs. Fails when the tool's own part is 10% of the total or more.
# Usage: bench/draft_bench.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
qvtool=${1:-$here/build}/tools/qvtool
story=$here/samples/src/puntagri.txt
words=$(wc -w < "$story")
best=""
for run in 1 2 3 4 5; do
  line=$("$qvtool" draft --timings "$story" 2>&1 >/dev/null | grep '^qvtool: timings:')
  # "qvtool: timings: total T s, Apertium A s, own work O s"
  read -r total apertium own <<<"$(sed -E 's/.*total ([0-9.]+) s, Apertium ([0-9.]+) s, own work ([0-9.]+) s/\1 \2 \3/' <<<"$line")"
  echo "run $run: total $total s, Apertium $apertium s, own work $own s"
  if [ -z "$best" ] || awk -v a="$total" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then best="$total $apertium $own"; fi
done
read -r total apertium own <<<"$best"
share=$(awk -v o="$own" -v t="$total" 'BEGIN { printf "%.1f", 100 * o / t }')
echo "best of 5 for $words words: total $total s, Apertium $apertium s, own work $own s ($share% of the total)"
awk -v s="$share" 'BEGIN { exit !(s < 10) }' || { echo "FAIL: the tool's own work is $share% of the total, not under 10%"; exit 1; }
