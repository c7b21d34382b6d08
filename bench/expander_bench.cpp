// SPDX-License-Identifier: GPL-3.0-or-later
// Block expansion on real Title text: slices of 4, 16 and 64 KB of the
// expanded line and segment blocks of the largest generated Title, each
// compressed as one block, expanded from a file and from memory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "title/expander.h"
#include "title/title_format.h"
#include "title/title_source.h"

namespace {

// The text of the lines and records as the blocks hold them, NUL after each.
const std::string& TitleText() {
  static const std::string text = [] {
    std::string path = (std::filesystem::temp_directory_path() / ("qv-expander-" + std::to_string(getpid()))).string();
    std::string problem;
    TitleImage image;
    StartExpander();
    if (!WriteTitleFile(path, SyntheticTitleSource(8191), problem) || !ReadTitleImage(path, image, problem))
      std::abort();
    std::filesystem::remove(path);
    std::string joined;
    for (const std::string& line : image.storedLines) joined += line + '\0';
    for (size_t i = 0; i < image.segmentRecords.size(); ++i)
      joined += image.segmentRecords[i] + '\0' + image.segmentTrailers[i] + '\0';
    return joined;
  }();
  return text;
}

std::string Slice(size_t size) {
  const std::string& text = TitleText();
  return text.substr(text.size() / 3, size);
}

void BM_ExpandBlockFromFile(benchmark::State& state) {
  std::string text = Slice(static_cast<size_t>(state.range(0)));
  std::string path = (std::filesystem::temp_directory_path() / ("qv-block-" + std::to_string(getpid()))).string();
  WriteFileAtomically(path, CompressBlock(text));
  StartExpander();
  FileStream* file = OpenFileRead(path);
  std::vector<uint8_t> out(text.size());
  for (auto _ : state) {
    SeekAbsolute(file, 0);
    if (ExpandBlock(file, out.data(), out.size()) != static_cast<long>(text.size())) std::abort();
    benchmark::ClobberMemory();
  }
  CloseFile(file);
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ExpandBlockFromFile)->Arg(4096)->Arg(16384)->Arg(65536);

void BM_ExpandBlockInMemory(benchmark::State& state) {
  std::string text = Slice(static_cast<size_t>(state.range(0)));
  std::vector<uint8_t> block = CompressBlock(text);
  std::vector<uint8_t> out(text.size());
  for (auto _ : state) {
    size_t bytesRead = 0;
    if (ExpandBlockInMemory(block.data(), block.size(), out.data(), out.size(), &bytesRead) !=
        static_cast<long>(text.size()))
      std::abort();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.counters["bytes_per_code"] = static_cast<double>(text.size()) / (static_cast<double>(block.size()) / 1.5);
}
BENCHMARK(BM_ExpandBlockInMemory)->Arg(4096)->Arg(16384)->Arg(65536);

}  // namespace
