// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and reading at scale: the largest generated Title loaded
// headless, on a pseudo-terminal, and its blocks expanded alone; and load
// time and word step for generated Titles of about 1,000, 10,000 and 65,000
// words.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "pseudo_terminal.h"
#include "reading_steps.h"
#include "shell/input.h"
#include "title/expander.h"
#include "title/title.h"
#include "title/title_format.h"
#include "title/title_loading.h"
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

// Every block of the largest Title expanded from the file's bytes in
// memory into buffers of their sizes, and nothing else: what a load cannot
// do without.
void BM_ExpandLargestBlocksAlone(benchmark::State& state) {
  std::string path = GeneratedTitle(0);
  std::vector<uint8_t> bytes;
  FileStream* file = OpenFileRead(path);
  TitleHeader header;
  std::array<std::string, infoTextCount> texts;
  TableArea table;
  std::string problem;
  if (!ReadWholeFile(path, bytes) || ReadTitleHeader(file, header, texts) != ReadStatus::ok ||
      !SeekAbsolute(file, header.tableOffset) || !ReadTableArea(file, table, problem))
    std::abort();
  size_t textStart = static_cast<size_t>(FilePosition(file));
  CloseFile(file);
  std::vector<uint8_t> text(std::max<size_t>(table.noteTextSize, size_t{table.displayLineCount} * lineEntrySize) + 1);
  std::vector<uint8_t> slots((table.lineBlockOffsets.size() + 1) * (table.lineBlockSize + 1) +
                             (table.segmentBlockOffsets.size() + 1) * (table.segmentBlockSize + 1));
  int64_t expanded = 0;
  for (auto _ : state) {
    size_t at = textStart, bytesRead = 0;
    expanded = 0;
    for (size_t room :
         {size_t{table.noteTextSize}, size_t{table.phraseTextSize}, size_t{table.displayLineCount} * lineEntrySize}) {
      expanded +=
          ExpandBlockInMemory(bytes.data() + at, bytes.size() - at, text.data(), std::max<size_t>(room, 1), &bytesRead);
      at += bytesRead - 1;
    }
    uint8_t* slot = slots.data();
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
    benchmark::DoNotOptimize(expanded);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * expanded);
}
BENCHMARK(BM_ExpandLargestBlocksAlone)->Unit(benchmark::kMillisecond);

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
  mousePresent = 0;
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
