#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the performance targets in one run and prints a table: the
# expander (speed, and instructions a code under cachegrind), the
# whole-process expansion and qvtool text against `compress -d` (ncompress)
# on the same bytes, draft with one and with four pipelines, the load on a
# pseudo-terminal against the load headless and against the expansion
# alone, the word step, the searches against grep on the same text, the
# scale from 1,000 to 65,000 words, peak memory, the word list (a mark, the
# statuses drawn and read, its size on disc) and the idle reader.
#
# Whole processes are timed alternately, RUNS times each, and the medians
# compared; their spread is the middle half of the runs (first to third
# quartile). The in-process figures are Google Benchmark medians of 15
# repetitions, their spread the coefficient of variation; a load against
# the expansion alone is the median of ratios of the two run side by side.
# grep is timed as a whole process less the same process on an empty file,
# which leaves its search, as the benchmark times ours.
#
#   bench/compare.sh            builds into build-bench/ (RelWithDebInfo, the default) and runs
#   RUNS=31 bench/compare.sh    more runs for each process
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BENCH_BUILD:-$here/build-bench}
runs=${RUNS:-21}
cores=$(nproc)

# The peer, strace for counting the terminal writes of a word step, and
# valgrind for counting instructions.
need=()
command -v compress >/dev/null || need+=(ncompress)
command -v strace >/dev/null || need+=(strace)
command -v valgrind >/dev/null || need+=(valgrind)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}" >/dev/null
fi

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# At most 8 build jobs: the machine is shared.
cmake --build "$build" -j"$((cores < 8 ? cores : 8))" --target qvtool zuz benchmarks expand_title >/dev/null
qvtool=$build/tools/qvtool
expand=$build/bench/expand_title
benchmarks=$build/bench/benchmarks

work=$(mktemp -d)
socket=$work/tmux
stop_tmux() { if [ -S "$socket" ] && tmux -S "$socket" has-session 2>/dev/null; then tmux -S "$socket" kill-server; fi; }
trap 'stop_tmux; rm -rf "$work"' EXIT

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
  echo $((${end/./} - ${start/./}))
}
# The median of numbers, one a line, and the first and third quartiles.
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
quartiles() { sort -n | awk '{v[NR] = $1} END {printf "%s %s\n", v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)]}'; }

# Two commands, each a function name, run in turn RUNS times; leaves each
# one's times in $work/NAME.times.
alternate() {
  local i
  : >"$work/$1.times"
  : >"$work/$2.times"
  for ((i = 0; i < runs; i++)); do
    run_once "$1" >>"$work/$1.times"
    run_once "$2" >>"$work/$2.times"
  done
}
# Milliseconds of a function's median run, and its spread "Q1-Q3 ms".
ms() { median <"$work/$1.times" | awk '{printf "%.3f", $1 / 1000}'; }
spread() { quartiles <"$work/$1.times" | awk '{printf "%.2f-%.2f ms", $1 / 1000, $2 / 1000}'; }

ours_expand() { "$expand" "$work/LARGEST.QV1"; }
peer_expand() { compress -d -c "$work/LARGEST.Z"; }
ours_text() { "$qvtool" text "$work/W65000.QV1"; }
peer_text() { compress -d -c "$work/W65000.Z"; }
alternate ours_expand peer_expand
alternate ours_text peer_text

# The searches' peer: grep over the largest Title's text, a word it lacks,
# less grep on an empty file. grep counts 0 lines with status 1. The text
# is UTF-8, so grep folds the case of accented letters as ours does only in
# a UTF-8 locale, whatever the caller's. Its search is the difference of
# two short processes, so it takes five times the runs.
"$qvtool" text "$work/LARGEST.QV1" >"$work/LARGEST.txt"
: >"$work/empty.txt"
text_bytes=$(wc -c <"$work/LARGEST.txt")
grep_word() { LC_ALL=C.UTF-8 grep -c -i -w zzz "$work/LARGEST.txt" || [ $? -eq 1 ]; }
grep_empty() { LC_ALL=C.UTF-8 grep -c -i -w zzz "$work/empty.txt" || [ $? -eq 1 ]; }
saved_runs=$runs
runs=$((runs * 5))
alternate grep_word grep_empty
runs=$saved_runs
grep_search=$(awk -v a="$(ms grep_word)" -v b="$(ms grep_empty)" 'BEGIN {printf "%.3f", a - b}')

# The benchmarks, interleaved at random, 15 times; the medians and the
# coefficients of variation are kept.
"$benchmarks" --benchmark_filter='ExpandBlockInMemory/16384|ExpandBlockFromFile/16384|LoadLargest|ExpandLargestBlocksAlone|LoadOverExpansionAlone|LoadWords|WordStepWords|BM_WordStep$|WordStepTerminalBytes|WordSearchNotFound$|RootSearchNotFound|MarkWordRedrawn|PaneDrawn|TitleStatusesRead' \
  --benchmark_repetitions=15 --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true \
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
# The coefficient of variation of a benchmark's time, "cv N %", or of one
# of its counters.
cv() { awk -v name="$1_cv" '$1 == name {printf "cv %.1f %%", $2; exit}' "$work/bench.txt"; }
counter_cv() {
  awk -v name="$1_cv" -v field="$2" '$1 == name {
    for (i = 1; i <= NF; i++) if (index($i, field "=") == 1) {v = substr($i, length(field) + 2); sub(/%.*/, "", v); printf "cv %.1f %%", v; exit}
  }' "$work/bench.txt"
}

expand16=$(value BM_ExpandBlockInMemory/16384 bytes_per_second)
expand16file=$(value BM_ExpandBlockFromFile/16384 bytes_per_second)
expand_blocks=$(value BM_ExpandLargestBlocksAlone bytes_per_second)
load_headless=$(value BM_LoadLargestHeadless time ms)
load_terminal=$(value BM_LoadLargestTerminal time ms)
load_alone=$(value BM_ExpandLargestBlocksAlone time ms)
load_over_alone=$(value BM_LoadOverExpansionAlone load_over_expansion)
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

# Instructions a code: the expander's functions in the whole-process
# expansion under cachegrind, over the codes of the blocks it expands.
valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file="$work/cachegrind.out" "$expand" "$work/LARGEST.QV1" \
  2>/dev/null
codes=$("$expand" "$work/LARGEST.QV1" --codes)
expander_ir=$(cg_annotate "$work/cachegrind.out" | awk '/expander\.cpp:/ {gsub(",", "", $1); n += $1} END {print n + 0}')
per_code=$(awk -v i="$expander_ir" -v c="$codes" 'BEGIN {printf "%.1f", i / c}')

# Terminal writes per word step, from a counted run of the step benchmark.
strace -f -o "$work/strace.txt" -e trace=write "$benchmarks" --benchmark_filter='WordStepTerminalBytes' \
  --benchmark_min_time=0.2 >"$work/steps.txt" 2>/dev/null
steps=$(awk '/^BM_WordStepTerminalBytes/ {print $(NF - 2)}' "$work/steps.txt")
writes=$(grep -c 'write(1,' "$work/strace.txt" || [ $? -eq 1 ])
writes_per_step=$(awk -v w="${writes:-0}" -v s="${steps:-0}" 'BEGIN {if (s > 0) printf "%.1f", w / s; else print "n/a"}')

# Peak memory of a load that keeps every block, and what the store holds.
read -r rss held < <("$expand" "$work/LARGEST.QV1" --memory)

# Drafting a text of some 100,000 words (the sample story 67 times) with
# one pipeline and with four, on four processors where there are as many,
# three times each in turn; the parts go to files of their own. One more
# run with four gives the processor time of the tool and of its pipelines:
# shared among four processors, the least the draft can take on them.
draft_one=n/a draft_four=n/a draft_words=0 draft_floor=n/a draft_own_cpu=n/a draft_apertium_cpu=n/a
if [ -e /usr/share/apertium/modes/spa-eng.mode ]; then
  for ((i = 0; i < 67; i++)); do cat "$here/samples/src/puntagri.txt"; echo; done >"$work/story.txt"
  draft_words=$(wc -w <"$work/story.txt")
  mkdir -p "$work/draft1" "$work/draft4"
  pin=()
  [ "$cores" -ge 4 ] && pin=(taskset -c 0-3)
  draft_one_run() { (cd "$work/draft1" && "${pin[@]}" "$qvtool" draft --split --jobs 1 ../story.txt 2>/dev/null); }
  draft_four_run() { (cd "$work/draft4" && "${pin[@]}" "$qvtool" draft --split --jobs 4 ../story.txt 2>/dev/null); }
  saved_runs=$runs
  runs=3
  alternate draft_one_run draft_four_run
  runs=$saved_runs
  for part in "$work"/draft1/*.json; do cmp "$part" "$work/draft4/$(basename "$part")"; done
  draft_one=$(ms draft_one_run)
  draft_four=$(ms draft_four_run)
  read -r draft_own_cpu draft_apertium_cpu < <(cd "$work/draft4" && "${pin[@]}" "$qvtool" draft --split --jobs 4 \
    --timings ../story.txt 2>&1 >/dev/null | sed -n 's/^qvtool: processor time: own work \([0-9.]*\) s, Apertium \([0-9.]*\) s$/\1 \2/p')
  draft_floor=$(awk -v o="$draft_own_cpu" -v a="$draft_apertium_cpu" 'BEGIN {printf "%.0f", (o + a) * 1000 / 4}')
fi

# The idle reader: zuz on the largest Title in tmux, waiting for a key.
idle_switches=n/a idle_ticks=n/a
if command -v tmux >/dev/null; then
  tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 25 "'$build/zuz' '$work/LARGEST.QV1'"
  sleep 2
  tmux -S "$socket" send-keys ' '
  sleep 1
  pid=$(tmux -S "$socket" list-panes -F '#{pane_pid}')
  switches() { awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {n += $2} END {print n}' "/proc/$pid/status"; }
  ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  s0=$(switches) t0=$(ticks)
  sleep 3
  s1=$(switches) t1=$(ticks)
  idle_switches=$((s1 - s0)) idle_ticks=$((t1 - t0))
  stop_tmux
fi

# The word list: a mark to the redrawn screen, the pane drawn with the
# statuses against without, a language of 50,000 known roots read for a
# Title, and 100,000 words imported into a list of their own, on disc.
mark=$(value BM_MarkWordRedrawn time ms)
pane_without=$(value BM_PaneDrawn/0 time ms)
pane_with=$(value BM_PaneDrawn/1 time ms)
pane_more=$(awk -v a="$pane_with" -v b="$pane_without" 'BEGIN {printf "%.3f", a - b}')
statuses_read=$(value BM_TitleStatusesRead time ms)
for ((i = 1; i <= 100000; i++)); do echo "palabra$i"; done >"$work/words100k.txt"
XDG_DATA_HOME="$work/words" "$qvtool" words import "$work/words100k.txt" --language Latin >/dev/null 2>&1
list_kb=$(du -k -c "$work/words/zuz/"words.sqlite* | awk 'END {print $1}')
row() { printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$@"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b == 0 || a == "n/a" || b == "n/a") print "n/a"; else printf "%.2f", a / b}'; }
met() { awk -v v="$1" -v op="$2" -v t="$3" 'BEGIN {if (v == "n/a") {print "not measured"; exit}; ok = (op == ">=") ? v >= t : v <= t; print ok ? "met" : "not met"}'; }

echo
echo "Run on $(date -u '+%-d %B %Y, %H:%M UTC'): $cores processors, $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo); $runs runs a process, 15 repetitions a benchmark"
echo
row "Figure" "This project" "Peer or limit" "Ratio" "Target" "Met" "Spread"
row "---" "---" "---" "---" "---" "---" "---"
r=$(ratio "$expand16" 2e9)
row "ExpandBlock, 16 KB of Title text, from memory" "$(ratio "$expand16" 1e6) MB/s" "2000 MB/s" "$r" ">= 1" "$(met "$r" '>=' 1)" "$(cv BM_ExpandBlockInMemory/16384)"
r=$(ratio "$expand16file" 1e9)
row "ExpandBlock, 16 KB, through the file stream" "$(ratio "$expand16file" 1e6) MB/s" "1000 MB/s" "$r" ">= 1" "$(met "$r" '>=' 1)" "$(cv BM_ExpandBlockFromFile/16384)"
r=$(ratio "$expand_blocks" 1e9)
row "ExpandBlock, the largest Title's own blocks, from memory" "$(ratio "$expand_blocks" 1e6) MB/s" "1000 MB/s" "$r" ">= 1" "$(met "$r" '>=' 1)" "$(cv BM_ExpandLargestBlocksAlone)"
r=$(ratio "$per_code" 35)
row "Expander instructions a code (cachegrind, $codes codes)" "$per_code" "35" "$r" "<= 1" "$(met "$r" '<=' 1)" "exact"
r=$(ratio "$(ms peer_expand)" "$(ms ours_expand)")
row "Whole-process expansion, largest Title (compress -d / ours)" "$(ms ours_expand) ms" "$(ms peer_expand) ms" "$r" ">= 1.5" "$(met "$r" '>=' 1.5)" "$(spread ours_expand) / $(spread peer_expand)"
r=$(ratio "$(ms peer_text)" "$(ms ours_text)")
row "qvtool text, $words65 words (compress -d / ours)" "$(ms ours_text) ms" "$(ms peer_text) ms" "$r" ">= 2" "$(met "$r" '>=' 2)" "$(spread ours_text) / $(spread peer_text)"
r=$(ratio "$draft_one" "$draft_four")
row "qvtool draft, $draft_words words, 4 processors (--jobs 1 / --jobs 4)" "$(ratio "$draft_four" 1000) s" "$(ratio "$draft_one" 1000) s" "$r" ">= 3" "$(met "$r" '>=' 3)" "3 runs each"
row "qvtool draft, time per 1,000 words (--jobs 4 / --jobs 1)" "$(ratio "$draft_four" "$draft_words") s" "$(ratio "$draft_one" "$draft_words") s" "-" "-" "-" "-"
r=$(ratio "$draft_one" "$draft_floor")
row "qvtool draft --jobs 4, processor time / 4 (the least on 4 processors), against --jobs 1" "$(ratio "$draft_floor" 1000) s" "$(ratio "$draft_one" 1000) s" "$r" ">= 3" "$(met "$r" '>=' 3)" "own $draft_own_cpu s + Apertium $draft_apertium_cpu s"
r=$(ratio "$load_terminal" "$load_headless")
row "LoadTitle, largest, pseudo-terminal / headless" "$load_terminal ms" "$load_headless ms" "$r" "<= 1.15" "$(met "$r" '<=' 1.15)" "$(cv BM_LoadLargestTerminal) / $(cv BM_LoadLargestHeadless)"
# The ratio of a load to the expansion alone is the paired one: the two
# side by side in each iteration, the median of their ratios.
r=$(awk -v v="$load_over_alone" 'BEGIN {printf "%.2f", v}')
row "LoadTitle, largest, headless / expansion alone (paired in each iteration)" "$load_headless ms" "$load_alone ms" "$r" "<= 1.1" "$(met "$load_over_alone" '<=' 1.1)" "$(counter_cv BM_LoadOverExpansionAlone load_over_expansion) (paired)"
r=$(ratio "$step" 10)
row "Word step, headless" "$step us" "10 us" "$r" "< 1" "$(met "$r" '<=' 1)" "$(cv BM_WordStep)"
r=$(ratio "$step_bytes" 150)
row "Word step, bytes to the terminal (median)" "$step_bytes" "150" "$r" "< 1" "$(met "$r" '<=' 0.999)" "-"
row "Word step, terminal writes per step" "$writes_per_step" "2" "$(ratio "${writes_per_step/n\/a/0}" 2)" "<= 1" "$(met "${writes_per_step/n\/a/99}" '<=' 2)" "-"
r=$(ratio "$word_search" "$grep_search")
row "Word search not found, largest Title ($text_bytes bytes of text), ours / grep -c -i -w less grep on an empty file" "$word_search ms" "$grep_search ms" "$r" "<= 3" "$(met "$r" '<=' 3)" "$(cv BM_WordSearchNotFound) / $(spread grep_word)"
r=$(ratio "$root_search" "$word_search")
row "Root search not found / word search not found" "$root_search ms" "$word_search ms" "$r" "<= 3" "$(met "$r" '<=' 3)" "$(cv BM_RootSearchNotFound)"
r=$(ratio "$(ratio "$load65k" "$load1k")" 65)
row "Load, 1,000 / 10,000 / 65,000 words" "$load1k / $load10k / $load65k ms" "linear: x65 at most" "$(ratio "$load65k" "$load1k")x" "growth / 65 <= 1" "$(met "$r" '<=' 1)" "$(cv BM_LoadWords/65000)"
r=$(ratio "$step65k" "$step1k")
row "Word step, 1,000 / 10,000 / 65,000 words" "$step1k / $step10k / $step65k us" "flat" "$r" "<= 1.2" "$(met "$r" '<=' 1.2)" "$(cv BM_WordStepWords/65000)"
budget=$((held + 10240))
r=$(ratio "$rss" "$budget")
row "Peak RSS, largest Title, every block held" "$rss KB" "$budget KB (store $held KB + 10 MB)" "$r" "<= 1" "$(met "$r" '<=' 1)" "-"
r=$(ratio "$mark" 1)
row "Word marked (K, T) to the redrawn screen, headless, largest Title" "$mark ms" "1 ms" "$r" "<= 1" "$(met "$r" '<=' 1)" "$(cv BM_MarkWordRedrawn)"
r=$(ratio "$pane_more" 1)
row "Text pane drawn with the word statuses, more than without (50,000 known roots)" "$pane_more ms" "1 ms" "$r" "<= 1" "$(met "$r" '<=' 1)" "$(cv BM_PaneDrawn/1) / $(cv BM_PaneDrawn/0)"
r=$(ratio "$statuses_read" 10)
row "Title opened with 50,000 known roots: its language's statuses read" "$statuses_read ms" "10 ms" "$r" "<= 1" "$(met "$r" '<=' 1)" "$(cv BM_TitleStatusesRead)"
r=$(ratio "$list_kb" 20480)
row "Word list of 100,000 words, on disc" "$list_kb KB" "20480 KB" "$r" "<= 1" "$(met "$r" '<=' 1)" "-"
row "Idle reader, 3 s: context switches / CPU ticks" "$idle_switches / $idle_ticks" "0 / 0" "-" "0" "$([ "$idle_switches" = 0 ] && [ "$idle_ticks" = 0 ] && echo met || echo 'not met')" "-"
