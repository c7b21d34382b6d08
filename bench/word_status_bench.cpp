// SPDX-License-Identifier: GPL-3.0-or-later
// The word list in the reader, on the largest Title: a mark to the redrawn
// screen, the text pane drawn with and without the statuses, and the
// statuses of a language of 50,000 known roots read for a Title.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench_titles.h"
#include "console/word_status_settings.h"
#include "display/highlights.h"
#include "display/status_message.h"
#include "display/word_marks.h"
#include "reading_steps.h"
#include "words/word_list.h"

namespace {

constexpr int languageRoots = 50000;

// The largest Title open, its word list in the bench folder; with
// knownRoots, a list of that many known roots of its language first.
void OpenWithList(int knownRoots) {
  std::string data = JoinPath(BenchFolder(), "data-" + std::to_string(knownRoots));
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  if (knownRoots > 0 && !PathExists(JoinPath(data, "zuz/words.sqlite"))) {
    WordList list;
    std::string problem;
    std::vector<WordMark> marks;
    for (int i = 0; i < knownRoots; ++i)
      marks.push_back({"known" + std::to_string(i), WordChange::set, WordStatus::known});
    WordStatuses after;
    if (OpenWordList(JoinPath(data, "zuz/words.sqlite"), true, list, problem) != WordListResult::done ||
        MarkWords(list, "spanish", marks, "", 0, after, problem) != WordListResult::done)
      std::abort();
    CloseWordList(list);
  }
  PrepareLargestTitle();
  QueueKey({' ', false, false});  // the key the loading screen waits for
  if (!LoadTitle()) std::abort();
  ResetWordMarksState();
  StartReading();
}

// K or T on the current word, in a language of 50,000 known roots, then the
// pass that shows it: statuses, phrase and cursor painted again.
void BM_MarkWordRedrawn(benchmark::State& state) {
  OpenWithList(languageRoots);
  wordStatusSettings.statusShown = 1;
  bool known = false;
  for (auto _ : state) {
    known = !known;
    MarkCurrentWord(known ? WordChange::set : WordChange::learnMore, WordStatus::known);
    ClearStatusMessage();
    PaintWordStatuses();
    PaintPhraseHighlight();
    PaintWordCursor(displayAttributes.primaryHighlight);
  }
  wordStatusSettings.statusShown = 0;
  CloseTitle();
  ResetWordMarksState();
}
BENCHMARK(BM_MarkWordRedrawn)->Unit(benchmark::kMicrosecond);

// The text pane drawn anew with its highlights, the statuses off (0) or on
// (1) over a language of 50,000 known roots.
void BM_PaneDrawn(benchmark::State& state) {
  OpenWithList(languageRoots);
  wordStatusSettings.statusShown = static_cast<int>(state.range(0));
  for (auto _ : state) {
    RedrawTextPane();
    PaintWordStatuses();
    readerState.highlightedPhrase = -1;
    PaintPhraseHighlight();
    PaintWordCursor(displayAttributes.primaryHighlight);
  }
  wordStatusSettings.statusShown = 0;
  CloseTitle();
  ResetWordMarksState();
}
BENCHMARK(BM_PaneDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What opening a Title adds with a word list: its language's statuses read.
void BM_TitleStatusesRead(benchmark::State& state) {
  OpenWithList(languageRoots);
  size_t read = 0;
  for (auto _ : state) {
    // The statuses of the Title before are given back first, which is not
    // this Title's opening.
    state.PauseTiming();
    ResetWordMarksState();
    state.ResumeTiming();
    read = OpenTitleStatuses().entries.size();
  }
  state.counters["roots"] = static_cast<double>(read);
  CloseTitle();
  ResetWordMarksState();
}
BENCHMARK(BM_TitleStatusesRead)->Unit(benchmark::kMillisecond);

}  // namespace
