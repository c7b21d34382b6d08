// SPDX-License-Identifier: GPL-3.0-or-later
// The language pairs qvtool drafts with: one table row a pair, naming its
// Debian packages, the Apertium modes that translate its sentences (through
// a pivot language where no pair goes straight there) and the FreeDict
// dictionary and the neural model. Plain data that drafting and the model commands both read.
#pragma once

#include <string>
#include <vector>

// The stages a pair's draft runs, a named set a row, which the draft's
// driver follows.
enum class PairStages {
  // The first mode's bilingual dictionary translates into the target
  // language and glosses the analyser's units: analyse, translate (by
  // Apertium or a neural model), choose senses, rules, group, inflect, fit.
  glossed,
  // The analyser gives lemmas to look FreeDict up by, and the sentences go
  // through the modes in turn, a pivot language between.
  lookedUp,
  // FreeDict's words alone, without an analyser or sentence translations.
  dictionaryOnly,
};

struct LanguagePair {
  const char* code;  // "spa-eng": ISO 639-3 codes, from and to
  const char* fromName;
  const char* toName;
  // The Apertium modes a sentence goes through in turn, null where there
  // are fewer; the first one's analyser reads the source language.
  const char* modes[2];
  PairStages stages;
  const char* modePackages[2];  // the Debian package of each mode
  const char* freedict;         // "fra-eng", or null
  const char* freedictPackage;
  const char* model;  // the neural translation model's name on the hub ("ORG/NAME"), or null
};

// The table's pairs, in the order --list-pairs prints them; the first is the
// one a draft takes when it is given none.
const std::vector<LanguagePair>& LanguagePairs();
// The pair of a language by its code ("spa-eng") or the name of the
// language it translates from ("Spanish"), as a Title's information names
// it; null for one drafting does not know.
const LanguagePair* FindLanguage(const std::string& codeOrName);
// The ISO 639-3 codes of the languages a pair translates from ("spa") and
// into ("eng").
std::string SourceLanguage(const LanguagePair& pair);
std::string TargetLanguage(const LanguagePair& pair);
// The neural model of the pair with a code ("spa-eng"); empty for a pair
// without one or a code the table does not have.
std::string ModelOfPair(const std::string& code);
// The codes of the pairs a model serves, blank-separated; empty for none.
std::string PairsOfModel(const std::string& model);
