// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and reading at scale: the largest generated Title loaded
// headless, on a pseudo-terminal, and its blocks expanded alone; and load
// time and word step for generated Titles of about 1,000, 10,000 and 65,000
// words.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "pseudo_terminal.h"
#include "reading_steps.h"
#include "console/input.h"
#include "title/expander.h"
#include "title/title_store.h"
#include "title/title_format.h"
#include "dialogs/chooser.h"
#include "dialogs/title_loading.h"
#include "title/title_source.h"

namespace {

// Display lines of a generated Title for about this many words.
int LinesFor(int words) { return words >= 65000 ? 7480 : std::max(4, words * 1000 / 8680); }

// A generated Title of about the words given (0: the largest), written once.
std::string GeneratedTitle(int words) {
  static std::map<int, std::string> written;
  auto found = written.find(words);
  if (found != written.end()) return found->second;
  std::string folder = (std::filesystem::temp_directory_path() / ("qv-scale-" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(folder);
  static bool removal = false;
  if (!removal) {
    removal = true;
    std::atexit([] {
      std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("qv-scale-" + std::to_string(getpid())));
    });
  }
  std::string path = folder + "/W" + std::to_string(words) + ".QV1";
  std::string problem;
  StartExpander();
  if (!WriteTitleFile(path, SyntheticTitleSource(words == 0 ? 8191 : LinesFor(words)), problem)) std::abort();
  written[words] = path;
  return path;
}

void UseTitle(const std::string& path) {
  titleDirectory = std::filesystem::path(path).parent_path().string();
  titleFileName = std::filesystem::path(path).filename().string();
}

void BM_LoadLargestHeadless(benchmark::State& state) {
  InstallPresenter(CreateHeadlessPresenter());
  UseTitle(GeneratedTitle(0));
  for (auto _ : state) {
    QueueKey({' ', false, false});
    if (LoadTitle() != 1) std::abort();
  }
  CloseTitle();
}
BENCHMARK(BM_LoadLargestHeadless)->Unit(benchmark::kMillisecond);

void BM_LoadLargestTerminal(benchmark::State& state) {
  PseudoTerminal terminal;
  setenv("TERM", "xterm-256color", 1);
  std::string message;
  if (!terminal.Open()) return state.SkipWithError("no pseudo-terminal");
  std::unique_ptr<Presenter> presenter = CreateTerminalPresenter(message);
  if (!presenter) {
    terminal.Close();
    return state.SkipWithError(message.c_str());
  }
  InstallPresenter(std::move(presenter));
  UseTitle(GeneratedTitle(0));
  for (auto _ : state) {
    QueueKey({' ', false, false});
    if (LoadTitle() != 1) std::abort();
    state.PauseTiming();
    terminal.Drain();
    state.ResumeTiming();
  }
  CloseTitle();
  InstallPresenter(CreateHeadlessPresenter());
  terminal.Close();
}
BENCHMARK(BM_LoadLargestTerminal)->Unit(benchmark::kMillisecond);

// The largest Title's file in memory, its table area, and room for each
// of its blocks expanded.
struct LargestBlocks {
  std::vector<uint8_t> bytes;
  TableArea table;
  size_t textStart = 0;  // where the note text's block begins
  std::vector<uint8_t> text;
  std::vector<uint8_t> slots;
};

LargestBlocks ReadLargestBlocks() {
  LargestBlocks blocks;
  std::string path = GeneratedTitle(0);
  FileStream* file = OpenFileRead(path);
  TitleHeader header;
  std::array<std::string, infoTextCount> texts;
  std::string problem;
  if (!ReadWholeFile(path, blocks.bytes) || ReadTitleHeader(file, header, texts) != ReadStatus::ok ||
      !SeekAbsolute(file, header.tableOffset) || !ReadTableArea(file, blocks.table, problem))
    std::abort();
  blocks.textStart = static_cast<size_t>(FilePosition(file));
  CloseFile(file);
  const TableArea& table = blocks.table;
  blocks.text.resize(std::max<size_t>(table.noteTextSize, size_t{table.displayLineCount} * lineEntrySize) + 1);
  blocks.slots.resize((table.lineBlockOffsets.size() + 1) * (table.lineBlockSize + 1) +
                      (table.segmentBlockOffsets.size() + 1) * (table.segmentBlockSize + 1));
  return blocks;
}

// Every block expanded from the file's bytes in memory into buffers of
// their sizes, and nothing else: what a load cannot do without. Returns
// the bytes expanded.
int64_t ExpandLargestBlocks(LargestBlocks& blocks) {
  const TableArea& table = blocks.table;
  const std::vector<uint8_t>& bytes = blocks.bytes;
  size_t at = blocks.textStart, bytesRead = 0;
  int64_t expanded = 0;
  for (size_t room :
       {size_t{table.noteTextSize}, size_t{table.phraseTextSize}, size_t{table.displayLineCount} * lineEntrySize}) {
    expanded += ExpandBlockInMemory(bytes.data() + at, bytes.size() - at, blocks.text.data(), std::max<size_t>(room, 1),
                                    &bytesRead);
    at += bytesRead - 1;
  }
  uint8_t* slot = blocks.slots.data();
  for (uint32_t offset : table.lineBlockOffsets) {
    expanded +=
        ExpandBlockInMemory(bytes.data() + offset, bytes.size() - offset, slot, table.lineBlockSize, &bytesRead);
    slot += table.lineBlockSize + 1;
  }
  for (uint32_t offset : table.segmentBlockOffsets) {
    expanded +=
        ExpandBlockInMemory(bytes.data() + offset, bytes.size() - offset, slot, table.segmentBlockSize, &bytesRead);
    slot += table.segmentBlockSize + 1;
  }
  return expanded;
}

void BM_ExpandLargestBlocksAlone(benchmark::State& state) {
  LargestBlocks blocks = ReadLargestBlocks();
  int64_t expanded = 0;
  for (auto _ : state) {
    expanded = ExpandLargestBlocks(blocks);
    benchmark::DoNotOptimize(expanded);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * expanded);
}
BENCHMARK(BM_ExpandLargestBlocksAlone)->Unit(benchmark::kMillisecond);

// A load headless and the expansion alone side by side in every iteration,
// in turn first, so that both meet the machine as it is at that moment: the
// median of the iterations' ratios is what a load costs over the expansion
// it cannot do without, steadier on a busy machine than two medians taken
// apart.
void BM_LoadOverExpansionAlone(benchmark::State& state) {
  InstallPresenter(CreateHeadlessPresenter());
  UseTitle(GeneratedTitle(0));
  LargestBlocks blocks = ReadLargestBlocks();
  using Clock = std::chrono::steady_clock;
  auto load = [] {
    Clock::time_point start = Clock::now();
    QueueKey({' ', false, false});
    if (LoadTitle() != 1) std::abort();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  auto expand = [&blocks] {
    Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(ExpandLargestBlocks(blocks));
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  std::vector<double> ratios;
  for (auto _ : state) {
    bool loadFirst = ratios.size() % 2 == 0;
    double loading = loadFirst ? load() : 0, expansion = expand();
    if (!loadFirst) loading = load();
    ratios.push_back(loading / expansion);
  }
  CloseTitle();
  auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
  std::nth_element(ratios.begin(), middle, ratios.end());
  state.counters["load_over_expansion"] = ratios.empty() ? 0 : *middle;
}
BENCHMARK(BM_LoadOverExpansionAlone)->Unit(benchmark::kMillisecond);

void BM_LoadWords(benchmark::State& state) {
  InstallPresenter(CreateHeadlessPresenter());
  UseTitle(GeneratedTitle(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    QueueKey({' ', false, false});
    if (LoadTitle() != 1) std::abort();
  }
  CloseTitle();
}
BENCHMARK(BM_LoadWords)->Arg(1000)->Arg(10000)->Arg(65000)->Unit(benchmark::kMillisecond);

// One pass of the loop for a Right arrow, as far as the screen goes, through
// the whole Title and back to its start.
void BM_WordStepWords(benchmark::State& state) {
  InstallPresenter(CreateHeadlessPresenter());
  mousePresent = MousePresence::notUsable;
  UseTitle(GeneratedTitle(static_cast<int>(state.range(0))));
  auto start = [] {
    QueueKey({' ', false, false});
    if (LoadTitle() != 1) std::abort();
    StartReading();
  };
  start();
  for (auto _ : state) {
    if (AtLastWord()) {
      state.PauseTiming();
      start();
      state.ResumeTiming();
    }
    WordStep();
  }
  CloseTitle();
}
BENCHMARK(BM_WordStepWords)->Arg(1000)->Arg(10000)->Arg(65000);

}  // namespace
