// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the neural engine and spreading its batches over threads.
#include "neural_engine.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <numeric>
#include <thread>

#include "clause_parts.h"
#include "marian_translate.h"

namespace {

// A part of a sentence, translated on its own.
struct Job {
  // The index into the caller's sentences, by which the translated part finds its way back to the
  // right result.
  size_t sentence = 0;
  SentencePart part;
  SourceTokens tokens;
  size_t words = 0;  // blank-separated, for the progress
};

size_t WordCount(const std::string& text) {
  size_t words = 0;
  // Counts the places where a word starts, so runs of blanks add nothing: two words with three
  // blanks between them count as 2. Tabs are not taken for blanks.
  for (size_t i = 0; i < text.size(); ++i) words += text[i] != ' ' && (i == 0 || text[i - 1] == ' ');
  return words;
}

// Joins the translations of a sentence's parts: texts with a blank, words
// and pieces one after the other, each part's bytes from its place.
void Append(SentenceTranslation& whole, const SentenceTranslation& part, size_t offset) {
  if (!part.text.empty()) whole.text += (whole.text.empty() ? "" : " ") + part.text;
  // Taken before the part's words go in: with 5 words already there, the part's word 2 becomes
  // word 7 of the whole.
  int wordBase = int(whole.words.size());
  whole.words.insert(whole.words.end(), part.words.begin(), part.words.end());
  // Each piece is copied, since its bytes and word numbers are shifted while the part is const.
  for (AlignedPiece piece : part.pieces) {
    piece.begin += offset;
    piece.end += offset;
    for (int& word : piece.targetWords) word += wordBase;
    whole.pieces.push_back(std::move(piece));
  }
}

}  // namespace

NeuralFault LoadNeuralEngine(const std::string& folder, NeuralEngine& engine) {
  NeuralEngine result;
  // The model comes first because the tokenizer is checked against its configuration. The engine
  // is replaced only when both have loaded.
  if (NeuralFault fault = ReadMarianModel(folder, result.model)) return fault;
  if (NeuralFault fault = ReadMarianTokenizer(folder, result.model.config, result.tokenizer)) return fault;
  engine = std::move(result);
  return {};
}

NeuralFault TranslateSentences(const NeuralEngine& engine, const std::vector<std::string>& sentences,
                               const TranslateOptions& options, std::vector<SentenceTranslation>& translations) {
  try {
    size_t limit = size_t(engine.model.config.maxPositions);
    // This count includes the end mark, so the limit covers all the model is given.
    auto tokensOf = [&](const std::string& text) { return EncodeSource(engine.tokenizer, text).ids.size(); };
    std::vector<Job> jobs;
    for (size_t s = 0; s < sentences.size(); ++s) {
      std::vector<SentencePart> parts = ClauseParts(sentences[s], limit, tokensOf);
      if (parts.empty())
        return Fault(FaultKind::tooLong, "sentence " + std::to_string(s + 1) + " has a clause longer than the " +
                                             std::to_string(limit) + " tokens the model takes: \"" +
                                             sentences[s].substr(0, 60) + "...\"");
      for (const SentencePart& part : parts) {
        std::string text = sentences[s].substr(part.begin, part.end - part.begin);
        SourceTokens tokens = EncodeSource(engine.tokenizer, text);
        // A part without a piece (a blank line) has nothing to translate:
        // the model would still make something up from the end mark alone.
        if (tokens.pieces.empty()) continue;
        jobs.push_back({s, part, std::move(tokens), WordCount(text)});
      }
    }
    // Batches of like lengths waste little on padding.
    std::vector<size_t> order(jobs.size());
    // Indices are sorted and not the jobs, which stay in the order of the text; the joining at the
    // end relies on that.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return jobs[a].tokens.ids.size() < jobs[b].tokens.ids.size(); });
    size_t batchSize = size_t(std::max(1, options.batchSize));
    // Rounded up, so 33 jobs in batches of 16 make 3, the last with a single job.
    size_t batches = (order.size() + batchSize - 1) / batchSize;
    std::vector<SentenceTranslation> parts(jobs.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> noMemory{false};
    std::atomic<size_t> wordsDone{0};
    size_t wordsInAll = 0;
    for (const Job& job : jobs) wordsInAll += job.words;
    size_t layer = AlignmentLayer(engine.model);
    auto work = [&] {
      try {
        // The counter hands each batch number to one worker alone, so faster threads simply take
        // more batches.
        for (size_t batch; (batch = next++) < batches && !noMemory;) {
          size_t first = batch * batchSize, last = std::min(order.size(), first + batchSize);
          std::vector<std::vector<int>> sources;
          for (size_t i = first; i < last; ++i) sources.push_back(jobs[order[i]].tokens.ids);
          std::vector<Translation> out = TranslateGreedy(engine.model, sources, {options.maxNewTokens, 0});
          size_t words = 0;
          for (size_t i = first; i < last; ++i) {
            // No lock is needed: each job has its own slot in parts, and the vector does not
            // change size while the workers run.
            parts[order[i]] = AlignTranslation(engine.tokenizer, jobs[order[i]].tokens, out[i - first], layer);
            words += jobs[order[i]].words;
          }
          // The sum is atomic but the call after it is not ordered: with several threads, progress
          // can be called at the same time from two of them and see a smaller total after a larger
          // one.
          size_t done = wordsDone += words;
          if (options.progress) options.progress(done, wordsInAll);
        }
      } catch (const std::bad_alloc&) {
        // An exception that left a thread would end the program, so it becomes a flag. The other
        // workers see it before their next batch, and it is thrown again once all have joined.
        noMemory = true;
      }
    };
    UseOneBlasThread();
    std::vector<std::thread> threads;
    // Not more threads than batches. The inner max keeps the upper bound at 1 when there is
    // nothing to translate, as clamp needs bounds in order.
    int threadCount = std::clamp(options.jobs, 1, int(std::max<size_t>(1, batches)));
    // Starts at 1 because the calling thread works too.
    for (int t = 1; t < threadCount; ++t) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    if (noMemory) throw std::bad_alloc();
    std::vector<SentenceTranslation> result(sentences.size());
    // Parts are joined in the order of the text, whatever order they were translated in. A
    // sentence without jobs keeps an empty translation.
    for (size_t j = 0; j < jobs.size(); ++j) Append(result[jobs[j].sentence], parts[j], jobs[j].part.begin);
    translations = std::move(result);
    return {};
  } catch (const std::bad_alloc&) {
    return Fault(FaultKind::outOfMemory, "not enough memory to translate the text");
  }
}
