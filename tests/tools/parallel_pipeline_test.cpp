// SPDX-License-Identifier: GPL-3.0-or-later
// Pipelines on parts of the input side by side give what one pipeline over
// all of it gives, with stages that add a chunk at the end of their input
// as Apertium's do; a stage that fails fails the whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "apertium.h"
#include "parallel_pipeline.h"

namespace {

// Two stages: one that answers each chunk and ends with a chunk of its own,
// and one that changes bytes as they pass.
const std::vector<std::vector<std::string>> stages = {{"sh", "-c", "cat; printf 'end\\n\\0'"}, {"tr", "a", "b"}};

std::string Chunks(int count, size_t length) {
  std::string input;
  for (int i = 0; i < count; ++i) input += std::string(length + static_cast<size_t>(i % 7), 'a' + i % 26) + '\0';
  return input;
}

TEST(ParallelPipeline, PartsGiveWhatOnePipelineGives) {
  struct Case {
    const char* what;
    std::string input;
  };
  const Case cases[] = {
      {"no input", ""},
      {"one chunk", Chunks(1, 10)},
      {"fewer chunks than jobs", Chunks(3, 5)},
      {"many chunks", Chunks(500, 40)},
      {"bytes after the last mark", Chunks(20, 3) + "tail"},
      {"empty chunks", std::string(9, '\0')},
      {"one long chunk among short ones", Chunks(5, 2) + std::string(100000, 'x') + '\0' + Chunks(5, 2)},
  };
  for (const Case& c : cases) {
    std::string whole, problem;
    ASSERT_TRUE(RunPipeline(stages, c.input, whole, problem)) << problem;
    for (int jobs = 1; jobs <= 6; ++jobs) {
      PipelineJobs running{jobs, 100, false, 0, 1};
      std::string parts;
      ASSERT_TRUE(RunPipelineInParts(stages, c.input, running, parts, problem)) << c.what << ": " << problem;
      EXPECT_EQ(parts, whole) << c.what << " in " << jobs << " jobs";
      EXPECT_EQ(running.passes, 1);
    }
  }
}

// Each part starts a pipeline of its own, which costs its stages' start:
// an input shorter than two parts' worth runs through one.
TEST(ParallelPipeline, PartsAreNoShorterThanTheLeastWorthAPipeline) {
  char folder[] = "/tmp/qv-parts-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string starts = std::string(folder) + "/starts";
  const std::vector<std::vector<std::string>> counted = {{"sh", "-c", "echo >> '" + starts + "'; cat"}};
  struct Case {
    std::string input;
    size_t partBytes;
    int pipelines;
  } cases[] = {
      {Chunks(100, 40), 8192, 1},   // about 4,400 bytes, less than a part
      {Chunks(400, 40), 8192, 2},   // about 17,600 bytes: two parts
      {Chunks(2000, 40), 8192, 4},  // as many parts as jobs
      {Chunks(100, 40), 1, 4},      // every chunk worth a part
  };
  for (const Case& c : cases) {
    std::remove(starts.c_str());
    PipelineJobs running{4, 0, false, 0, c.partBytes};
    std::string whole, parts, problem;
    ASSERT_TRUE(RunPipelineInParts(counted, c.input, running, parts, problem)) << problem;
    ASSERT_TRUE(RunPipeline({{"cat"}}, c.input, whole, problem)) << problem;
    EXPECT_EQ(parts, whole);
    std::ifstream file(starts);
    int lines = 0;
    for (std::string line; std::getline(file, line);) ++lines;
    EXPECT_EQ(lines, c.pipelines) << c.input.size() << " bytes, parts of at least " << c.partBytes;
  }
  std::remove(starts.c_str());
  rmdir(folder);
}

TEST(ParallelPipeline, AFailingStageFailsTheWhole) {
  PipelineJobs running{4, 0, false};
  std::string output = "stale", problem;
  EXPECT_FALSE(RunPipelineInParts({{"sh", "-c", "cat >/dev/null; exit 3"}}, Chunks(40, 10), running, output, problem));
  EXPECT_EQ(problem, "sh ended with status 3");
  EXPECT_EQ(output, "");
  // A stage that stops reading early: the writer is not ended by SIGPIPE.
  EXPECT_FALSE(RunPipelineInParts({{"head", "-c", "1"}}, Chunks(4000, 100), running, output, problem));
  EXPECT_EQ(problem, "head did not read all of its input");
}

}  // namespace
