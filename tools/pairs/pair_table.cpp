// SPDX-License-Identifier: GPL-3.0-or-later
// The language pairs' table.
#include "pair_table.h"

namespace {

const std::vector<LanguagePair> pairs = {
    {"spa-eng",
     "Spanish",
     "English",
     {"spa-eng", nullptr},
     true,
     {"apertium-eng-spa", nullptr},
     "spa-eng",
     "dict-freedict-spa-eng"},
    {"eng-spa",
     "English",
     "Spanish",
     {"eng-spa", nullptr},
     true,
     {"apertium-eng-spa", nullptr},
     "eng-spa",
     "dict-freedict-eng-spa"},
    {"cat-eng", "Catalan", "English", {"cat-eng", nullptr}, true, {"apertium-eng-cat", nullptr}, nullptr, nullptr},
    {"glg-eng", "Galician", "English", {"gl-en", nullptr}, true, {"apertium-en-gl", nullptr}, nullptr, nullptr},
    {"eus-eng", "Basque", "English", {"eu-en", nullptr}, true, {"apertium-eu-en", nullptr}, nullptr, nullptr},
    {"fra-eng",
     "French",
     "English",
     {"fr-es", "spa-eng"},
     false,
     {"apertium-fr-es", "apertium-eng-spa"},
     "fra-eng",
     "dict-freedict-fra-eng"},
    {"por-eng",
     "Portuguese",
     "English",
     {"pt-es", "spa-eng"},
     false,
     {"apertium-es-pt", "apertium-eng-spa"},
     "por-eng",
     "dict-freedict-por-eng"},
    {"ita-eng",
     "Italian",
     "English",
     {"ita-cat", "cat-eng"},
     false,
     {"apertium-cat-ita", "apertium-eng-cat"},
     "ita-eng",
     "dict-freedict-ita-eng"},
    {"deu-eng", "German", "English", {nullptr, nullptr}, false, {nullptr, nullptr}, "deu-eng", "dict-freedict-deu-eng"},
};

}  // namespace

const std::vector<LanguagePair>& LanguagePairs() { return pairs; }

const LanguagePair* FindLanguage(const std::string& codeOrName) {
  for (const LanguagePair& pair : pairs)
    if (codeOrName == pair.code || codeOrName == pair.fromName) return &pair;
  return nullptr;
}

std::string SourceLanguage(const LanguagePair& pair) {
  std::string code = pair.code;
  return code.substr(0, code.find('-'));
}

std::string TargetLanguage(const LanguagePair& pair) {
  std::string code = pair.code;
  return code.substr(code.find('-') + 1);
}

