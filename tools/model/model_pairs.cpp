// SPDX-License-Identifier: GPL-3.0-or-later
#include "model_pairs.h"

// Keeps one fixed table of language pairs and models, which the two lookups scan from either side.
// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<PairModel>& PairModels() {
  static const std::vector<PairModel> models = {
      {"spa-eng", "Helsinki-NLP/opus-mt-es-en"}, {"eng-spa", "Helsinki-NLP/opus-mt-en-es"},
      {"cat-eng", "Helsinki-NLP/opus-mt-ca-en"}, {"glg-eng", "Helsinki-NLP/opus-mt-gl-en"},
      {"eus-eng", "Helsinki-NLP/opus-mt-eu-en"}, {"fra-eng", "Helsinki-NLP/opus-mt-fr-en"},
      {"por-eng", "Helsinki-NLP/opus-mt-ROMANCE-en"}, {"ita-eng", "Helsinki-NLP/opus-mt-it-en"},
      {"deu-eng", "Helsinki-NLP/opus-mt-de-en"},
  };
  return models;
}

std::string ModelOfPair(const std::string& pair) {
  for (const PairModel& row : PairModels())
    if (pair == row.pair) return row.model;
  return "";
}

std::string PairsOfModel(const std::string& model) {
  std::string pairs;
  // Scans to the end, since several rows may name one model; the blank goes before each pair but
  // the first.
  for (const PairModel& row : PairModels())
    if (model == row.model) pairs += (pairs.empty() ? "" : " ") + std::string(row.pair);
  return pairs;
}
