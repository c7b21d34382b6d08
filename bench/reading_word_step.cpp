// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one word step of the reading loop: NextWord with the pane
// refresh, then the phrase highlight and the full-word cursor painted and
// taken off again, on a Title loaded from a file; and the bytes the terminal
// presenter writes to show that step.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "display/highlights.h"
#include "display/info_panes.h"
#include "console/reader_state.h"
#include "console/screen.h"
#include "display/text_pane.h"
#include "platform/platform.h"
#include "pseudo_terminal.h"
#include "reading_steps.h"
#include "console/input.h"
#include "shell/reading_loop.h"
#include "title/expander.h"
#include "title/title_store.h"
#include "dialogs/chooser.h"
#include "dialogs/title_loading.h"
#include "title/title_source.h"

namespace {

// A Title of 400 segments of eight words, every third word pair a phrase,
// with notes, in paragraphs of ten segments.
TitleSource BenchSource() {
  TitleSource source;
  source.info = {"Bench Title", "Latin", "English", "", "", "", ""};
  source.notes = {"A note beside the root\x14", "First note of the list\x14 and more of it\x14"};
  source.phrases = {"the phrase translation", "%a word grouping"};
  for (int p = 0; p < 40; ++p) {
    std::vector<SegmentSource> paragraph;
    for (int s = 0; s < 10; ++s) {
      SegmentSource segment =
          MakeSegment("lorem=word ipsum=other dolor=third sit amet=fifth consectetur adipiscing elit.",
                      "The sentence translation of this segment, long enough for two rows of the pane.");
      // Phrase numbers count from 1, and 0 means no phrase. The eight words get 0, 2, 1, 0, 1, 2,
      // 0, 2, so phrase 1 joins words that do not stand side by side, as does phrase 2.
      for (size_t w = 0; w < segment.words.size(); ++w) {
        segment.words[w].phrase = w % 3 == 0 ? 0 : 1 + static_cast<int>(w % 2);
        segment.words[w].root = "radix";
        segment.words[w].rootNote = 1;
        segment.words[w].notes = {2};
      }
      paragraph.push_back(segment);
    }
    source.paragraphs.push_back(paragraph);
  }
  return source;
}

// Loads the Title afresh at each call but writes its file only at the first, as the benchmark
// library may run a benchmark function several times to settle its iteration count. The static
// folder name doubles as the mark that the file is written.
void OpenBenchTitle() {
  static std::string folder;
  if (folder.empty()) {
    folder = (std::filesystem::temp_directory_path() / ("qv-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    std::string problem;
    if (!WriteTitleFile(folder + "/BENCH.QV1", BenchSource(), problem)) std::abort();
    StartExpander();
  }
  titleDirectory = folder;
  titleFileName = "BENCH.QV1";
  QueueKey({' ', false, false});  // the key the loading screen waits for
  if (!LoadTitle()) std::abort();
}

// Each iteration is one word step. The Title has 40 x 10 x 8 = 3200 words, so after 3199 steps it
// is loaded again with the clock stopped, and every timed step has a next word to go to.
void BM_WordStep(benchmark::State& state) {
  InstallPresenter(CreateHeadlessPresenter());
  mousePresent = MousePresence::notUsable;
  OpenBenchTitle();
  StartReading();
  for (auto _ : state) {
    if (AtLastWord()) {
      state.PauseTiming();
      OpenBenchTitle();
      StartReading();
      state.ResumeTiming();
    }
    WordStep();
  }
  CloseTitle();
}
BENCHMARK(BM_WordStep);

// The pseudo-terminal must take the place of standard input and output before the presenter is
// created, and stay there until the headless presenter has replaced it.
void BM_WordStepTerminalBytes(benchmark::State& state) {
  PseudoTerminal terminal;
  setenv("TERM", "xterm-256color", 1);
  std::string message;
  if (!terminal.Open()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  std::unique_ptr<Presenter> presenter = CreateTerminalPresenter(message);
  if (!presenter) {
    terminal.Close();
    state.SkipWithError(message.c_str());
    return;
  }
  InstallPresenter(std::move(presenter));
  mousePresent = MousePresence::notUsable;
  OpenBenchTitle();
  StartReading();
  // The first full screen is sent and thrown away here, or its bytes would count towards the first
  // step.
  CurrentPresenter()->Present();
  terminal.Drain();
  long bytes = 0, steps = 0;
  std::vector<long> stepBytes;
  for (auto _ : state) {
    if (AtLastWord()) {
      state.PauseTiming();
      OpenBenchTitle();
      StartReading();
      CurrentPresenter()->Present();
      terminal.Drain();
      state.ResumeTiming();
    }
    WordStep();
    CurrentPresenter()->Present();
    // Drain reads until nothing is left, so its total belongs to this step alone, and the
    // pseudo-terminal's buffer does not fill up over many steps.
    stepBytes.push_back(terminal.Drain());
    bytes += stepBytes.back();
    ++steps;
  }
  CloseTitle();
  InstallPresenter(CreateHeadlessPresenter());
  terminal.Close();
  state.counters["bytes_per_step"] = benchmark::Counter(static_cast<double>(bytes) / std::max(1L, steps));
  if (!stepBytes.empty()) {
    // Only the middle element is put in its sorted place, which is all a median needs. For an even
    // count it is the upper of the two middle values: of 4 steps, the third smallest.
    std::nth_element(stepBytes.begin(), stepBytes.begin() + static_cast<long>(stepBytes.size() / 2), stepBytes.end());
    state.counters["median_bytes_per_step"] = static_cast<double>(stepBytes[stepBytes.size() / 2]);
  }
}
BENCHMARK(BM_WordStepTerminalBytes);

}  // namespace
