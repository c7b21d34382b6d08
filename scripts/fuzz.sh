#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets of fuzz/ with clang, libFuzzer and the address and
# undefined-behaviour sanitizers, and runs them all side by side for
# SECONDS (60 unless given), or only the targets named. Prints the
# executions and crashes of every target; fails when any target crashed or
# could not run, leaving the input that did in build-fuzz/crashes/TARGET/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
build=build-fuzz
cmake -S . -B "$build" -DQV_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DQV_WERROR=ON \
  -DBUILD_TESTING=OFF -DQV_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < "$build/fuzz/targets.txt"

# Seeds: the files of fuzz/seeds/TARGET and tests/fuzz-regressions/TARGET,
# and Titles made from the samples and by the generator, so that the
# fuzzers start from real files.
qvtool=$build/tools/qvtool
generated=$build/generated-seeds
rm -rf "$generated"
mkdir -p "$generated"/{title_file,expand_block,qvtool_build}
cp "$build"/titles/*.QV1 "$generated/title_file/"
for s in 1 2 3; do "$qvtool" generate "$generated/title_file/gen$s.QV1" --lines $((20 * s)) --seed "$s"; done
for json in samples/*.json fuzz/seeds/qvtool_build/*.json; do
  name=$(basename "$json" .json)
  "$qvtool" build "$json" "$generated/title_file/$name-small.QV1" --lines-per-block 2 --segments-per-block 1
  cp "$json" "$generated/qvtool_build/"
done
"$qvtool" dump "$generated/title_file/gen1.QV1" > "$generated/qvtool_build/gen1.json"
# A Title's blocks start after its 74-byte header.
for title in "$generated"/title_file/*.QV1; do tail -c +75 "$title" | head -c 4096 > "$generated/expand_block/$(basename "$title")"; done

# Every target in a process of its own at once: each is bounded by time,
# so the run takes SECONDS however many there are. They share the cores,
# so an input's time limit grows with the targets a core runs: on two
# cores a slow input is not taken for a hang.
cores=$(nproc)
input_seconds=$((20 * ((${#targets[@]} + cores - 1) / cores)))
declare -A pids
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  crashes=$build/crashes/$target
  mkdir -p "$corpus" "$crashes"
  seeds=()
  for folder in "fuzz/seeds/$target" "tests/fuzz-regressions/$target" "$generated/$target"; do [ -d "$folder" ] && seeds+=("$folder"); done
  options=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout="$input_seconds" -print_final_stats=1
           -artifact_prefix="$crashes/")
  [ "$target" = qvtool_build ] && options+=(-dict=fuzz/json.dict -max_len=8192)
  "$build/fuzz/fuzz_$target" "${options[@]}" "$corpus" "${seeds[@]}" > "$build/fuzz-$target.log" 2>&1 &
  pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  status=0
  wait "${pids[$target]}" || status=$?
  log=$build/fuzz-$target.log
  crashes=$build/crashes/$target
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(find "$crashes" -type f | wc -l)
  echo "fuzz_$target: ${runs:-0} executions in ${seconds} s, $found crashes"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ] || [ -z "$runs" ]; then
    failed=1
    grep -m1 -E "ERROR|property failed|runtime error" "$log" || tail -5 "$log"
    find "$crashes" -type f -printf '  %p\n'
  fi
done
exit "$failed"
