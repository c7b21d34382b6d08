// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's own work in runs of items, one thread each.
#include "parallel_work.h"

#include <algorithm>
#include <exception>
#include <thread>

std::vector<size_t> RunEnds(size_t count, int jobs) {
  // No run is empty, as there are never more runs than items; zero items skip the loop and its
  // division.
  size_t runs = std::min(count, static_cast<size_t>(std::max(jobs, 1)));
  std::vector<size_t> ends;
  // Ten items in four runs end at 2, 5, 7 and 10.
  for (size_t r = 1; r <= runs; ++r) ends.push_back(count * r / runs);
  return ends;
}

void InRuns(const std::vector<size_t>& ends, const std::function<void(size_t first, size_t end, size_t run)>& work) {
  std::vector<std::exception_ptr> failures(ends.size());
  auto run = [&](size_t r) {
    try {
      work(r ? ends[r - 1] : 0, ends[r], r);
    } catch (...) {
      // Kept in the run's own slot, so without a lock; escaping a thread, it would terminate the
      // process.
      failures[r] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  for (size_t r = 1; r < ends.size(); ++r) threads.emplace_back(run, r);
  if (!ends.empty()) run(0);
  // All join before a rethrow, since they use this call's locals by reference.
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}
