// SPDX-License-Identifier: GPL-3.0-or-later
// The language pairs a draft translates with: one table row a pair, naming
// its Debian packages, the Apertium modes that translate its sentences
// (through a pivot language where no pair goes straight there) and the
// FreeDict dictionary; and setting a pair up for drafting.
#pragma once

#include <string>
#include <vector>

#include "apertium.h"
#include "freedict.h"
#include "parallel_pipeline.h"

struct LanguagePair {
  const char* code;  // "spa-eng": ISO 639-3 codes, from and to
  const char* fromName;
  const char* toName;
  // The Apertium modes a sentence goes through in turn, null where there
  // are fewer; the first one's analyser reads the source language.
  const char* modes[2];
  // The first mode's bilingual dictionary translates into the target
  // language, so that it glosses words (roots, units); otherwise its
  // analyser only gives lemmas to look FreeDict up by.
  bool direct;
  const char* modePackages[2];  // the Debian package of each mode
  const char* freedict;         // "fra-eng", or null
  const char* freedictPackage;
};

// Everything drafting needs to know about the pair and its dictionaries.
struct Translator {
  const LanguagePair* language = nullptr;
  bool withApertium = false;                // a direct pair: words glossed through its stages
  ApertiumPair pair;                        // the first mode's stages
  std::vector<ApertiumPair> sentenceModes;  // every mode a sentence goes through
  FreeDict dict;
  double apertiumSeconds = 0;
  PipelineJobs running;  // how many pipelines at once, and the progress line
  // The neural engine's program and model folder where the sentences are
  // translated by a model (--engine neural); empty for Apertium's.
  std::string neuralProgram, neuralModel;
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
// What a pair gives ("words, roots, sentences") and the Debian packages it
// needs that are not installed, blank-separated.
std::string PairCapabilities(const LanguagePair& pair);
std::string MissingPackages(const LanguagePair& pair);
// What makes a row of the pair table unfit to draft with, whatever is
// installed: a target language without a pronoun table, whose pronouns
// would otherwise come out in another language. Empty for a sound row.
std::string PairTableFault(const LanguagePair& pair);
// The lines of qvtool draft --list-pairs.
std::string ListPairs();
// The same for scripts (qvtool draft --list-pairs=tab), one line a pair of
// tab-separated fields: the code, the names of the languages from and to,
// the Debian packages it needs and those of them not installed, each list
// blank-separated ("-" when empty), and what it gives.
std::string ListPairsForScripts();

// The pair's entry, its stages and the dictionary; the status to end with
// (2) and the message when something is not installed.
int SetUpTranslator(const std::string& pairName, Translator& translator, std::string& problem);
// Runs a pipeline of the pair's commands, its time counted in the translator's
// apertiumSeconds; false with the reason.
bool Run(Translator& translator, const std::vector<std::vector<std::string>>& commands, const std::string& input,
         std::string& output, std::string& problem);
