// SPDX-License-Identifier: GPL-3.0-or-later
// The translation model of each language pair, by its name on the hub.
#pragma once

#include <string>
#include <vector>

struct PairModel {
  const char* pair;   // "spa-eng"
  const char* model;  // "ORG/NAME"
};

const std::vector<PairModel>& PairModels();
// The model of a pair; empty for a pair without one.
std::string ModelOfPair(const std::string& pair);
// The pairs a model serves, blank-separated; empty for none.
std::string PairsOfModel(const std::string& model);
