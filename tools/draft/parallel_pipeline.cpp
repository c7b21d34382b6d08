// SPDX-License-Identifier: GPL-3.0-or-later
// Pipelines side by side: the input cut at flush marks, a thread waiting on
// each part's pipeline, the outputs joined in order.
#include "parallel_pipeline.h"

#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "apertium.h"

namespace {

// Where the parts of input end, each just after a flush mark and about
// equal in bytes; the last takes everything after the last cut.
std::vector<size_t> PartEnds(const std::string& input, int parts) {
  std::vector<size_t> ends;
  for (int p = 1; p < parts; ++p) {
    size_t start = ends.empty() ? 0 : ends.back();
    size_t mark = input.find('\0', std::max(input.size() / static_cast<size_t>(parts) * static_cast<size_t>(p), start));
    if (mark == std::string::npos || mark + 1 >= input.size()) break;
    ends.push_back(mark + 1);
  }
  ends.push_back(input.size());
  return ends;
}

// The length of text up to and with its count-th flush mark; all of it when
// it has fewer.
size_t AfterMarks(const std::string& text, size_t count) {
  size_t end = 0;
  for (size_t n = 0; n < count; ++n) {
    end = text.find('\0', end);
    if (end == std::string::npos) return text.size();
    ++end;
  }
  return end;
}

// One part and its pipeline's answer.
struct Part {
  std::string input, output, problem;
  size_t chunks = 0;
  std::atomic<size_t> chunksOut{0};
  bool ran = false;
};

void ShowProgress(const PipelineJobs& jobs, double fraction, double seconds) {
  std::string left = fraction > 0
                         ? std::to_string(static_cast<long>(seconds * (1 - fraction) / fraction + 0.5)) + " s left"
                         : "time left not yet known";
  std::fprintf(stderr, "\rqvtool: Apertium, pass %d: %zu of %zu words, %s\x1B[K", jobs.passes,
               static_cast<size_t>(static_cast<double>(jobs.words) * fraction), jobs.words, left.c_str());
  std::fflush(stderr);
}

}  // namespace

int DefaultJobs() {
  cpu_set_t set;
  long processors = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : sysconf(_SC_NPROCESSORS_ONLN);
  return static_cast<int>(std::clamp(processors, 1L, 8L));
}

bool RunPipelineInParts(const std::vector<std::vector<std::string>>& commands, const std::string& input,
                        PipelineJobs& jobs, std::string& output, std::string& problem) {
  ++jobs.passes;
  size_t most = std::max<size_t>(input.size() / std::max<size_t>(jobs.partBytes, 1), 1);
  std::vector<size_t> ends =
      PartEnds(input, static_cast<int>(std::min(static_cast<size_t>(std::max(jobs.jobs, 1)), most)));
  std::vector<std::unique_ptr<Part>> parts;
  size_t chunks = 0;
  for (size_t p = 0, start = 0; p < ends.size(); start = ends[p++]) {
    parts.push_back(std::make_unique<Part>());
    parts.back()->input = input.substr(start, ends[p] - start);
    parts.back()->chunks =
        static_cast<size_t>(std::count(parts.back()->input.begin(), parts.back()->input.end(), '\0'));
    chunks += parts.back()->chunks;
  }
  // Each pipeline turns SIGPIPE away while it writes and then puts back what
  // it found; turned away around them all, none puts it back under another.
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  std::atomic<size_t> running{parts.size()};
  std::vector<std::thread> threads;
  for (std::unique_ptr<Part>& part : parts)
    threads.emplace_back([&running, &commands, part = part.get()] {
      part->ran = RunPipeline(commands, part->input, part->output, part->problem, &part->chunksOut);
      --running;
    });
  auto began = std::chrono::steady_clock::now();
  // A pass over a short text is over before a line would help.
  for (int wait = 0; jobs.showProgress && running > 0 && wait < 2; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  bool shown = false;
  while (jobs.showProgress && running > 0) {
    shown = true;
    size_t done = 0;
    for (const std::unique_ptr<Part>& part : parts) done += std::min(part->chunksOut.load(), part->chunks);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ShowProgress(jobs, chunks ? static_cast<double>(done) / static_cast<double>(chunks) : 0, seconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  for (std::thread& thread : threads) thread.join();
  if (shown) std::fputs("\r\x1B[K", stderr);
  sigaction(SIGPIPE, &previous, nullptr);
  output.clear();
  for (size_t p = 0; p < parts.size(); ++p) {
    Part& part = *parts[p];
    if (!part.ran) {
      problem = part.problem;
      output.clear();
      return false;
    }
    output.append(part.output, 0, p + 1 < parts.size() ? AfterMarks(part.output, part.chunks) : part.output.size());
  }
  return true;
}
