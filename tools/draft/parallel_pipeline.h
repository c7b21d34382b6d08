// SPDX-License-Identifier: GPL-3.0-or-later
// The Apertium pipeline over a long text in parts, several pipelines at
// once, with a progress line for the person waiting at a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// How a draft runs its pipelines.
struct PipelineJobs {
  int jobs = 1;               // pipelines at once; 1 runs all of the input through one
  size_t words = 0;           // the text's words, which the progress line counts
  bool showProgress = false;  // a progress line on standard error
  int passes = 0;             // the pipelines run so far, numbered in the progress line
  // The least input a part gets: a pipeline's stages take some 40 ms of
  // processor time to load their data, more than they save on less.
  size_t partBytes = 8192;
};

// The pipelines at once by default: the processors this process may use, at most 8.
int DefaultJobs();

// Runs the pipeline over input cut at flush marks into up to jobs.jobs parts
// of about equal size and at least jobs.partBytes each (but for the last),
// one pipeline on each at once, and gives what one
// pipeline over all of it gives: every stage answers each chunk on its own,
// so the parts' outputs are joined, each but the last cut after the marks of
// its own chunks (a stage adds one more at the end of its input). False with
// the reason of the first part that failed.
bool RunPipelineInParts(const std::vector<std::vector<std::string>>& commands, const std::string& input,
                        PipelineJobs& jobs, std::string& output, std::string& problem);
