// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's own work in runs: every item in exactly one run, the runs in
// the items' order and at once, and a failing run reported after all ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "parallel_work.h"

namespace {

TEST(ParallelWork, RunsAreNeighboursOfAboutEqualLength) {
  struct Case {
    size_t count;
    int jobs;
    std::vector<size_t> ends;
  } cases[] = {
      {0, 4, {}},              // nothing to do starts no run
      {3, 4, {1, 2, 3}},       // fewer items than jobs: one each
      {10, 4, {2, 5, 7, 10}},  // lengths differ by one at most
      {10, 1, {10}},           // one job is one run
      {5, 0, {5}},             // fewer than one job is one
      {1000, 8, {125, 250, 375, 500, 625, 750, 875, 1000}},
  };
  for (const Case& c : cases) EXPECT_EQ(RunEnds(c.count, c.jobs), c.ends) << c.count << " items, " << c.jobs << " jobs";
}

TEST(ParallelWork, EveryItemOnceInItsRunAndTheRunsAtOnce) {
  std::vector<size_t> ends = RunEnds(103, 4);
  std::vector<int> visits(103);
  std::vector<size_t> runOf(103);
  // Each run waits until all have begun: runs one after another would wait
  // for ever, so the wait is bounded and counted as a failure.
  std::atomic<size_t> begun{0};
  std::atomic<bool> waitedInVain{false};
  std::mutex threadsSeen;
  std::vector<std::thread::id> threads;
  InRuns(ends, [&](size_t first, size_t end, size_t run) {
    {
      std::lock_guard<std::mutex> lock(threadsSeen);
      threads.push_back(std::this_thread::get_id());
    }
    ++begun;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (begun < ends.size() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (begun < ends.size()) waitedInVain = true;
    for (size_t i = first; i < end; ++i) {
      ++visits[i];
      runOf[i] = run;
    }
  });
  EXPECT_FALSE(waitedInVain) << "the runs did not run at once";
  EXPECT_EQ(visits, std::vector<int>(103, 1));
  for (size_t i = 0; i < runOf.size(); ++i) EXPECT_EQ(runOf[i], i < 25 ? 0u : i < 51 ? 1u : i < 77 ? 2u : 3u) << i;
  std::sort(threads.begin(), threads.end());
  EXPECT_EQ(std::unique(threads.begin(), threads.end()) - threads.begin(), 4);
}

TEST(ParallelWork, AFailingRunIsThrownAfterTheOthersEnded) {
  std::vector<size_t> ends = RunEnds(40, 4);
  std::atomic<size_t> done{0};
  EXPECT_THROW(InRuns(ends,
                      [&](size_t first, size_t end, size_t run) {
                        if (run == 1) throw std::runtime_error("run 2 failed");
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                        done += end - first;
                      }),
               std::runtime_error);
  EXPECT_EQ(done, 30u);
  // Nothing to do calls nothing.
  bool called = false;
  InRuns({}, [&](size_t, size_t, size_t) { called = true; });
  EXPECT_FALSE(called);
}

}  // namespace
