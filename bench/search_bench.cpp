// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the searches: one whole round of the largest Title the format
// holds without a hit, as a search for a word it does not contain takes.
#include <benchmark/benchmark.h>

#include "bench_titles.h"
#include "console/reader_state.h"
#include "display/text_pane.h"
#include "search/word_search.h"
#include "console/input.h"
#include "shell/reading_loop.h"

namespace {

// The largest Title on the reading screen, its first word current.
void OpenLargestTitle() {
  PrepareLargestTitle();
  mousePresent = MousePresence::notUsable;
  HeadlessKey(' ');
  if (LoadTitle() != 1) std::abort();
  loopState.firstPass = 0;
  RestartDisplay();
}

void SearchNotFound(benchmark::State& state, char kind, const char* text) {
  OpenLargestTitle();
  searchState = SearchState{};
  searchState.searchKind = kind;
  searchState.searchText = text;
  ReadSearchMarks();
  for (auto _ : state) {
    GotoXY(readerState.cursorColumn, paneCursorRow);
    // The scan's end waits for Esc on its message box: the key is there
    // before, as a scripted answer to a wait with none would be counted
    // as never taken over many repetitions.
    HeadlessKey(27);
    SearchCommand('?');
  }
  if (readerState.currentSegment != 1 || readerState.currentWord != 1) std::abort();
  state.counters["segments"] = titleStore.segmentCount;
  state.counters["lines"] = titleStore.displayLineCount;
  CloseTitle();
}

void BM_WordSearchNotFound(benchmark::State& state) { SearchNotFound(state, 'W', "zzz"); }
BENCHMARK(BM_WordSearchNotFound)->Unit(benchmark::kMillisecond);

void BM_WordSearchContainsNotFound(benchmark::State& state) { SearchNotFound(state, 'W', "*zz*"); }
BENCHMARK(BM_WordSearchContainsNotFound)->Unit(benchmark::kMillisecond);

void BM_RootSearchNotFound(benchmark::State& state) { SearchNotFound(state, 'R', "zzz"); }
BENCHMARK(BM_RootSearchNotFound)->Unit(benchmark::kMillisecond);

}  // namespace
