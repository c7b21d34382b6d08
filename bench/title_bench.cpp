// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the Title store: block expansion, loading the largest Title the
// format holds, and reading it line by line through a small cache.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_titles.h"
#include "title/title_format.h"
#include "title/text_access.h"

namespace {

void BM_ExpandBlock(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<size_t>(state.range(0)))
    text += "el gato negro duerme en la casa grande cerca del rio ";
  text.resize(static_cast<size_t>(state.range(0)));
  std::vector<uint8_t> block = CompressBlock(text);
  std::string path = JoinPath(BenchFolder(), "block");
  WriteFileAtomically(path, block);
  StartExpander();
  FileStream* file = OpenFileRead(path);
  std::vector<uint8_t> out(text.size());
  for (auto _ : state) {
    SeekAbsolute(file, 0);
    benchmark::DoNotOptimize(ExpandBlock(file, out.data(), out.size()));
  }
  CloseFile(file);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ExpandBlock)->Arg(2048)->Arg(32 * 1024);

void BM_LoadLargestTitle(benchmark::State& state) {
  PrepareLargestTitle();
  for (auto _ : state) {
    HeadlessKey(' ');
    benchmark::DoNotOptimize(LoadTitle());
  }
  CloseTitle();
}
BENCHMARK(BM_LoadLargestTitle)->Unit(benchmark::kMillisecond);

// Every display line and segment in order with room for four blocks of each
// kind, as scrolling through the whole Title does.
void BM_ReadThroughSmallCache(benchmark::State& state) {
  PrepareLargestTitle();
  SetMemoryBudget(40000);
  HeadlessKey(' ');
  if (LoadTitle() != 1) std::abort();
  SetMemoryBudget(20000 + 4 * (titleStore.lineBlockSize + titleStore.segmentBlockSize) + 1);
  HeadlessKey(' ');
  if (LoadTitle() != 1) std::abort();
  for (auto _ : state) {
    for (int n = 0; n < titleStore.displayLineCount; ++n) FetchLine(n);
    for (int n = 1; n <= titleStore.segmentCount; ++n) FetchSegment(n);
  }
  CloseTitle();
  SetMemoryBudget(64LL * 1024 * 1024);
}
BENCHMARK(BM_ReadThroughSmallCache)->Unit(benchmark::kMillisecond);

}  // namespace

// A tiny Title whose note text states size bytes: refusing it takes no time
// and no memory of that size, in the loader and in qvtool's reader.
void BM_RefuseStatedNoteSize(benchmark::State& state) {
  TitleSource source;
  source.paragraphs = {{MakeSegment("a", "abcd")}};
  TitleImage image;
  std::vector<uint8_t> bytes;
  std::string problem;
  if (!BuildTitleImage(source, image, problem) || !WriteTitleImage(image, bytes, problem)) std::abort();
  size_t table = bytes[70] | bytes[71] << 8 | bytes[72] << 16 | size_t{bytes[73]} << 24;
  for (int i = 0; i < 4; ++i)
    bytes[table + 12 + static_cast<size_t>(i)] = static_cast<uint8_t>(state.range(0) >> (8 * i));
  std::string path = JoinPath(BenchFolder(), "STATED.QV1");
  WriteFileAtomically(path, bytes);
  StartExpander();
  for (auto _ : state) {
    if (LoadTitleStore(path, LoadObserver{}) == LoadOutcome::loaded || ReadTitleImage(path, image, problem))
      std::abort();
  }
}
BENCHMARK(BM_RefuseStatedNoteSize)->Arg(60 << 20)->Arg(0xFFFFFFFF)->Unit(benchmark::kMicrosecond);

// Building the largest Title with one line and one segment a block: some
// 20,000 blocks through the compressor.
void BM_BuildSmallBlocks(benchmark::State& state) {
  TitleSource source = SyntheticTitleSource(8191);
  source.linesPerBlock = 1;
  source.segmentsPerBlock = 1;
  TitleImage image;
  std::string problem;
  if (!BuildTitleImage(source, image, problem)) std::abort();
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    if (!WriteTitleImage(image, bytes, problem)) std::abort();
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_BuildSmallBlocks)->Unit(benchmark::kMillisecond);
