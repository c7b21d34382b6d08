// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's own work on many items at once: the items cut into a few runs
// of neighbours, one thread each, so that what each run gathers can be
// joined in the items' order afterwards.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// Where the runs of count items end when cut into at most jobs runs of
// about equal length: none for no items, else ascending, the last count.
std::vector<size_t> RunEnds(size_t count, int jobs);
// Calls work(first, end, run) for each run of items ends gives (first to
// one past the last, the run numbered from 0), the runs at once on threads
// of their own, the first on the calling one. Returns when all have ended;
// an exception from a run is thrown again here, that of the first such run.
void InRuns(const std::vector<size_t>& ends, const std::function<void(size_t first, size_t end, size_t run)>& work);
