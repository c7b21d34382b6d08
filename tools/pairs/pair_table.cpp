// SPDX-License-Identifier: GPL-3.0-or-later
// The language pairs' table.
#include "pair_table.h"

namespace {

// A row chains one or two steps: fra-eng goes by fr-es and then spa-eng, spa-eng by itself, and
// deu-eng has none and rests on its dictionary. Null stands for what a pair lacks. The order of
// the rows counts: FindLanguage returns the first match and PairsOfModel lists codes in this
// order.
const std::vector<LanguagePair> pairs = {
    {"spa-eng",
     "Spanish",
     "English",
     {"spa-eng", nullptr},
     PairStages::glossed,
     {"apertium-eng-spa", nullptr},
     "spa-eng",
     "dict-freedict-spa-eng",
     "Helsinki-NLP/opus-mt-es-en"},
    {"eng-spa",
     "English",
     "Spanish",
     {"eng-spa", nullptr},
     PairStages::glossed,
     {"apertium-eng-spa", nullptr},
     "eng-spa",
     "dict-freedict-eng-spa",
     "Helsinki-NLP/opus-mt-en-es"},
    {"cat-eng",
     "Catalan",
     "English",
     {"cat-eng", nullptr},
     PairStages::glossed,
     {"apertium-eng-cat", nullptr},
     nullptr,
     nullptr,
     "Helsinki-NLP/opus-mt-ca-en"},
    {"glg-eng",
     "Galician",
     "English",
     {"gl-en", nullptr},
     PairStages::glossed,
     {"apertium-en-gl", nullptr},
     nullptr,
     nullptr,
     "Helsinki-NLP/opus-mt-gl-en"},
    {"eus-eng",
     "Basque",
     "English",
     {"eu-en", nullptr},
     PairStages::glossed,
     {"apertium-eu-en", nullptr},
     nullptr,
     nullptr,
     "Helsinki-NLP/opus-mt-eu-en"},
    {"fra-eng",
     "French",
     "English",
     {"fr-es", "spa-eng"},
     PairStages::lookedUp,
     {"apertium-fr-es", "apertium-eng-spa"},
     "fra-eng",
     "dict-freedict-fra-eng",
     "Helsinki-NLP/opus-mt-fr-en"},
    {"por-eng",
     "Portuguese",
     "English",
     {"pt-es", "spa-eng"},
     PairStages::lookedUp,
     {"apertium-es-pt", "apertium-eng-spa"},
     "por-eng",
     "dict-freedict-por-eng",
     "Helsinki-NLP/opus-mt-ROMANCE-en"},
    {"ita-eng",
     "Italian",
     "English",
     {"ita-cat", "cat-eng"},
     PairStages::lookedUp,
     {"apertium-cat-ita", "apertium-eng-cat"},
     "ita-eng",
     "dict-freedict-ita-eng",
     "Helsinki-NLP/opus-mt-it-en"},
    {"deu-eng",
     "German",
     "English",
     {nullptr, nullptr},
     PairStages::dictionaryOnly,
     {nullptr, nullptr},
     "deu-eng",
     "dict-freedict-deu-eng",
     "Helsinki-NLP/opus-mt-de-en"},
};

}  // namespace

const std::vector<LanguagePair>& LanguagePairs() { return pairs; }

// Matches a code or a source language's name exactly, case included: both eng-spa and English find
// the row from English to Spanish. Null where no row fits; otherwise the pointer is into the
// constant table and is not the caller's to free.
const LanguagePair* FindLanguage(const std::string& codeOrName) {
  for (const LanguagePair& pair : pairs)
    if (codeOrName == pair.code || codeOrName == pair.fromName) return &pair;
  return nullptr;
}

// The code's part before the hyphen: spa of spa-eng.
std::string SourceLanguage(const LanguagePair& pair) {
  std::string code = pair.code;
  return code.substr(0, code.find('-'));
}

// The part after the hyphen: eng of spa-eng.
std::string TargetLanguage(const LanguagePair& pair) {
  std::string code = pair.code;
  return code.substr(code.find('-') + 1);
}

// Takes a code only, not a language's name. An empty string means an unknown code or a pair
// without a model.
std::string ModelOfPair(const std::string& code) {
  for (const LanguagePair& pair : pairs)
    if (code == pair.code && pair.model) return pair.model;
  return "";
}

// The reverse of ModelOfPair: a model may serve several rows, so their codes are joined by spaces,
// and none gives an empty string. The null test must come before the comparison, as a std::string
// cannot be compared with a null pointer.
std::string PairsOfModel(const std::string& model) {
  std::string codes;
  for (const LanguagePair& pair : pairs)
    if (pair.model && model == pair.model) codes += (codes.empty() ? "" : " ") + std::string(pair.code);
  return codes;
}
