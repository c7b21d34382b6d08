// Speed of the Title store: block expansion, loading the largest Title the
// format holds, and reading it line by line through a small cache.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_titles.h"

namespace {

void BM_ExpandBlock(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<size_t>(state.range(0))) text += "el gato negro duerme en la casa grande cerca del rio ";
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
