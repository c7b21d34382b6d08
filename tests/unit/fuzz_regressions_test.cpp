// SPDX-License-Identifier: GPL-3.0-or-later
// Every input a fuzz target once failed on, kept in
// tests/fuzz-regressions/TARGET/, and the target's seeds, run again through
// the target's own code: a property that breaks aborts, and the sanitizer
// build catches what the fuzzer's sanitizers caught.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_entries.h"
#include "platform/files.h"
#include "title/expander.h"

namespace {

class FuzzRegressions : public ::testing::TestWithParam<FuzzEntry> {};

// The inputs of folder run through the target; how many there were.
int Replay(const FuzzEntry& entry, const std::string& folder) {
  int replayed = 0;
  if (!std::filesystem::is_directory(folder)) return 0;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(file.path().string(), bytes)) << file.path();
    // Named before it runs: a broken property aborts the process.
    std::fprintf(stderr, "replaying %s\n", file.path().c_str());
    EXPECT_EQ(entry.run(bytes.data(), bytes.size()), 0) << file.path();
    ++replayed;
  }
  return replayed;
}

// Every target keeps at least one input of its own, so that a target whose
// folder went missing or was misnamed fails here instead of passing empty.
TEST_P(FuzzRegressions, ReplayKeptInputs) {
  ASSERT_TRUE(StartExpander());
  const FuzzEntry& entry = GetParam();
  int kept = Replay(entry, std::string(QV_SOURCE_DIR) + "/tests/fuzz-regressions/" + entry.name);
  int seeds = Replay(entry, std::string(QV_SOURCE_DIR) + "/fuzz/seeds/" + entry.name);
  EXPECT_GT(kept, 0) << "no kept input in tests/fuzz-regressions/" << entry.name;
  RecordProperty("inputs", kept + seeds);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, ::testing::ValuesIn(fuzzEntries),
                         [](const ::testing::TestParamInfo<FuzzEntry>& info) { return std::string(info.param.name); });

}  // namespace
