// SPDX-License-Identifier: GPL-3.0-or-later
// The neural engine as its callers see it: a model folder loaded and
// checked whole, then sentences translated in batches on as many threads as
// asked, each with its words aligned to the source.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "alignment.h"
#include "marian_model.h"
#include "marian_tokenizer.h"
#include "neural_fault.h"

struct NeuralEngine {
  MarianModel model;
  MarianTokenizer tokenizer;
};

struct TranslateOptions {
  int jobs = 1;        // threads
  int batchSize = 16;  // sentences a batch, of like lengths
  int maxNewTokens = 0;  // as DecodeOptions
  // Told after each batch, on the thread that translated it, the words
  // translated so far and the words in all; may be empty.
  std::function<void(size_t done, size_t all)> progress;
};

NeuralFault LoadNeuralEngine(const std::string& folder, NeuralEngine& engine);

// Translates every sentence or none: a sentence the model cannot take even
// in parts, or memory that runs out, is the fault and no translation.
NeuralFault TranslateSentences(const NeuralEngine& engine, const std::vector<std::string>& sentences,
                               const TranslateOptions& options, std::vector<SentenceTranslation>& translations);
