// SPDX-License-Identifier: GPL-3.0-or-later
// Translating sentences with a Marian model: the encoder over a batch of
// sentences at once, then greedy decoding, each step for every sentence of
// the batch that has not yet ended, keeping each layer's keys and values.
// One call runs on the calling thread; the caller spreads batches over its
// threads.
#pragma once

#include <vector>

#include "marian_model.h"

struct DecodeOptions {
  // The most tokens an output may have after the start mark; 0 takes twice
  // the source's and a few more, within the model's positions. The last one
  // allowed is the end mark where the model has a forced end.
  int maxNewTokens = 0;
  int recordedLogits = 0;  // how many of each step's first logits to keep
};

struct Translation {
  std::vector<int> ids;  // the start mark first, the end mark last where the output ended
  std::vector<std::vector<float>> logits;  // a step's first logits, as DecodeOptions asks
  // For each decoder layer and step, the attention over the source tokens,
  // averaged over the layer's heads: the step's row is the one that chose
  // the token after the step's input, ids[step + 1].
  std::vector<std::vector<std::vector<float>>> crossAttention;
};

// Each source is a sentence's token ids, its end mark last, at most the
// model's positions long.
std::vector<Translation> TranslateGreedy(const MarianModel& model, const std::vector<std::vector<int>>& sources,
                                         const DecodeOptions& options);

// OpenBLAS's own threads for the calls of this process: one, where the
// caller runs its batches on threads of its own (small products gain nothing
// from more and lose much to their waits).
void UseOneBlasThread();
