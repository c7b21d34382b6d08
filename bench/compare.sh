#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the performance targets in one run and prints a table: the
# expander, the whole-process expansion and qvtool text against `compress -d`
# (ncompress) on the same bytes, the load on a pseudo-terminal against the
# load headless and against the expansion alone, the word step, the searches
# against grep on the same text, the scale
# from 1,000 to 65,000 words, peak memory and the idle reader. Whole
# processes are timed alternately, RUNS times each, and the medians compared.
#
#   bench/compare.sh            builds into build-bench/ (RelWithDebInfo, the default) and runs
#   RUNS=31 bench/compare.sh    more runs for each process
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BENCH_BUILD:-$here/build-bench}
runs=${RUNS:-21}

# The peer, and strace for counting the terminal writes of a word step.
need=()
command -v compress >/dev/null || need+=(ncompress)
command -v strace >/dev/null || need+=(strace)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}" >/dev/null
fi

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j6 --target qvtool zuz benchmarks expand_title >/dev/null
qvtool=$build/tools/qvtool
expand=$build/bench/expand_title
benchmarks=$build/bench/benchmarks

work=$(mktemp -d)
trap 'tmux -L qv-compare kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

# The largest generated Title, and one of about 65,000 words; each one's
# expanded blocks compressed by the peer with 12-bit codes.
"$qvtool" generate "$work/LARGEST.QV1"
"$qvtool" generate "$work/W65000.QV1" --lines 7480
for t in LARGEST W65000; do
  "$expand" "$work/$t.QV1" --write "$work/$t.raw"
  compress -b12 -c "$work/$t.raw" >"$work/$t.Z"
done
words65=$("$qvtool" info "$work/W65000.QV1" | awk '/^Words/ {print $2}')

# Microseconds of one run of a command, output discarded.
run_once() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  local end=$EPOCHREALTIME
  echo $(( ${end/./} - ${start/./} ))
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# Two commands, each a function name, run in turn; prints the median of each
# in microseconds.
alternate() {
  local a=() b=() i
  for ((i = 0; i < runs; i++)); do
    a+=("$(run_once "$1")")
    b+=("$(run_once "$2")")
  done
  echo "$(printf '%s\n' "${a[@]}" | median) $(printf '%s\n' "${b[@]}" | median)"
}
ours_expand_run() { "$expand" "$work/LARGEST.QV1"; }
peer_expand_run() { compress -d -c "$work/LARGEST.Z"; }
ours_text_run() { "$qvtool" text "$work/W65000.QV1"; }
peer_text_run() { compress -d -c "$work/W65000.Z"; }

read -r ours_expand peer_expand < <(alternate ours_expand_run peer_expand_run)
read -r ours_text peer_text < <(alternate ours_text_run peer_text_run)

# The benchmarks, interleaved at random, five times; the medians are kept.
"$benchmarks" --benchmark_filter='ExpandBlockInMemory/16384|ExpandBlockFromFile/16384|LoadLargest|ExpandLargestBlocksAlone|LoadWords|WordStepWords|BM_WordStep$|WordStepTerminalBytes|WordSearchNotFound$|RootSearchNotFound' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true \
  2>/dev/null >"$work/bench.txt"
# A field of a median row: the time in the unit given, or a counter.
value() {
  awk -v name="$1_median" -v field="$2" -v unit="${3:-}" '
    $1 == name {
      if (field == "time") {
        t = $2; u = $3
        f = (u == "ns") ? 1e-3 : (u == "us") ? 1 : (u == "ms") ? 1e3 : 1e6
        g = (unit == "us") ? 1 : (unit == "ms") ? 1e-3 : 1
        printf "%.3f\n", t * f * g
        exit
      }
      for (i = 1; i <= NF; i++) if (index($i, field "=") == 1) {
        v = substr($i, length(field) + 2); m = 1
        if (v ~ /k/) m = 1e3; if (v ~ /M/) m = 1e6; if (v ~ /G/) m = 1e9
        sub(/[kMG].*/, "", v)
        printf "%.3f\n", v * m
        exit
      }
    }' "$work/bench.txt"
}

expand16=$(value BM_ExpandBlockInMemory/16384 bytes_per_second)
expand16file=$(value BM_ExpandBlockFromFile/16384 bytes_per_second)
load_headless=$(value BM_LoadLargestHeadless time ms)
load_terminal=$(value BM_LoadLargestTerminal time ms)
load_alone=$(value BM_ExpandLargestBlocksAlone time ms)
step=$(value BM_WordStep time us)
step_bytes=$(value BM_WordStepTerminalBytes median_bytes_per_step)
load1k=$(value BM_LoadWords/1000 time ms)
load10k=$(value BM_LoadWords/10000 time ms)
load65k=$(value BM_LoadWords/65000 time ms)
step1k=$(value BM_WordStepWords/1000 time us)
step10k=$(value BM_WordStepWords/10000 time us)
step65k=$(value BM_WordStepWords/65000 time us)
word_search=$(value BM_WordSearchNotFound time ms)
root_search=$(value BM_RootSearchNotFound time ms)

# The searches' peer: grep over the largest Title's text, a word it lacks.
"$qvtool" text "$work/LARGEST.QV1" >"$work/LARGEST.txt"
text_bytes=$(wc -c <"$work/LARGEST.txt")
grep_word() { grep -c -i -w zzz "$work/LARGEST.txt" || true; }
grep_times=()
for ((i = 0; i < runs; i++)); do grep_times+=("$(run_once grep_word)"); done
grep_search=$(printf '%s\n' "${grep_times[@]}" | median | awk '{printf "%.3f", $1 / 1000}')

# Terminal writes per word step, from a counted run of the step benchmark.
strace -f -o "$work/strace.txt" -e trace=write "$benchmarks" --benchmark_filter='WordStepTerminalBytes' \
  --benchmark_min_time=0.2 >"$work/steps.txt" 2>/dev/null || true
steps=$(awk '/^BM_WordStepTerminalBytes/ {print $(NF - 2)}' "$work/steps.txt")
writes=$(grep -c 'write(1,' "$work/strace.txt" || true)
writes_per_step=$(awk -v w="$writes" -v s="${steps:-0}" 'BEGIN {if (s > 0) printf "%.1f", w / s; else print "n/a"}')

# Peak memory of a load that keeps every block, and what the store holds.
read -r rss held < <("$expand" "$work/LARGEST.QV1" --memory)

# The idle reader: zuz on the largest Title in tmux, waiting for a key.
idle_switches=n/a idle_ticks=n/a
if command -v tmux >/dev/null; then
  tmux -L qv-compare new-session -d -x 80 -y 25 "'$build/zuz' '$work/LARGEST.QV1'"
  sleep 2
  tmux -L qv-compare send-keys ' '
  sleep 1
  pid=$(tmux -L qv-compare list-panes -F '#{pane_pid}')
  switches() { awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {n += $2} END {print n}' "/proc/$pid/status"; }
  ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  s0=$(switches) t0=$(ticks)
  sleep 3
  s1=$(switches) t1=$(ticks)
  idle_switches=$((s1 - s0)) idle_ticks=$((t1 - t0))
fi

row() { printf '| %s | %s | %s | %s | %s | %s |\n' "$@"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
met() { awk -v v="$1" -v op="$2" -v t="$3" 'BEGIN {ok = (op == ">=") ? v >= t : v <= t; print ok ? "met" : "not met"}'; }

echo
echo "Machine: $(nproc) processors, $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo); $runs runs a process"
echo
row "Figure" "This project" "Peer or limit" "Ratio" "Target" "Met"
row "---" "---" "---" "---" "---" "---"
r=$(ratio "$expand16" 1e9)
row "ExpandBlock, 16 KB of Title text, from memory" "$(ratio "$expand16" 1e6) MB/s" "1000 MB/s" "$r" ">= 1" "$(met "$r" '>=' 1)"
r=$(ratio "$expand16file" 1e9)
row "ExpandBlock, 16 KB, through the file stream" "$(ratio "$expand16file" 1e6) MB/s" "1000 MB/s" "$r" ">= 1" "$(met "$r" '>=' 1)"
r=$(ratio "$peer_expand" "$ours_expand")
row "Whole-process expansion, largest Title (compress -d / ours)" "$(ratio "$ours_expand" 1000) ms" "$(ratio "$peer_expand" 1000) ms" "$r" ">= 4" "$(met "$r" '>=' 4)"
r=$(ratio "$peer_text" "$ours_text")
row "qvtool text, $words65 words (compress -d / ours)" "$(ratio "$ours_text" 1000) ms" "$(ratio "$peer_text" 1000) ms" "$r" ">= 2" "$(met "$r" '>=' 2)"
r=$(ratio "$load_terminal" "$load_headless")
row "LoadTitle, largest, pseudo-terminal / headless" "$load_terminal ms" "$load_headless ms" "$r" "<= 1.15" "$(met "$r" '<=' 1.15)"
r=$(ratio "$load_headless" "$load_alone")
row "LoadTitle, largest, headless / expansion alone" "$load_headless ms" "$load_alone ms" "$r" "<= 1.1" "$(met "$r" '<=' 1.1)"
r=$(ratio "$step" 10)
row "Word step, headless" "$step us" "10 us" "$r" "< 1" "$(met "$r" '<=' 1)"
r=$(ratio "$step_bytes" 150)
row "Word step, bytes to the terminal (median)" "$step_bytes" "150" "$r" "< 1" "$(met "$r" '<=' 0.999)"
row "Word step, terminal writes per step" "$writes_per_step" "2" "$(ratio "${writes_per_step/n\/a/0}" 2)" "<= 1" "$(met "${writes_per_step/n\/a/99}" '<=' 2)"
r=$(ratio "$word_search" "$grep_search")
row "Word search not found, largest Title ($text_bytes bytes of text), ours / grep -c -i -w" "$word_search ms" "$grep_search ms" "$r" "<= 3" "$(met "$r" '<=' 3)"
r=$(ratio "$root_search" "$word_search")
row "Root search not found / word search not found" "$root_search ms" "$word_search ms" "$r" "<= 3" "$(met "$r" '<=' 3)"
r=$(ratio "$(ratio "$load65k" "$load1k")" 65)
row "Load, 1,000 / 10,000 / 65,000 words" "$load1k / $load10k / $load65k ms" "linear: x65 at most" "$(ratio "$load65k" "$load1k")x" "growth / 65 <= 1" "$(met "$r" '<=' 1)"
r=$(ratio "$step65k" "$step1k")
row "Word step, 1,000 / 10,000 / 65,000 words" "$step1k / $step10k / $step65k us" "flat" "$r" "<= 1.2" "$(met "$r" '<=' 1.2)"
budget=$((held + 10240))
r=$(ratio "$rss" "$budget")
row "Peak RSS, largest Title, every block held" "$rss KB" "$budget KB (store $held KB + 10 MB)" "$r" "<= 1" "$(met "$r" '<=' 1)"
row "Idle reader, 3 s: context switches / CPU ticks" "$idle_switches / $idle_ticks" "0 / 0" "-" "0" "$( [ "$idle_switches" = 0 ] && [ "$idle_ticks" = 0 ] && echo met || echo 'not met')"
