// SPDX-License-Identifier: GPL-3.0-or-later
// Setting a language pair of the table up for drafting, and what it gives
// as --list-pairs prints it.
#pragma once

#include <string>
#include <vector>

#include "apertium.h"
#include "freedict.h"
#include "pair_table.h"
#include "parallel_pipeline.h"

// Everything drafting needs to know about the pair and its dictionaries.
struct Translator {
  const LanguagePair* language = nullptr;
  ApertiumPair pair;                        // the first mode's stages
  std::vector<ApertiumPair> sentenceModes;  // every mode a sentence goes through
  FreeDict dict;
  double apertiumSeconds = 0;
  PipelineJobs running;  // how many pipelines at once, and the progress line
  // The neural engine's program and model folder where the sentences are
  // translated by a model (--engine neural); empty for Apertium's.
  std::string neuralProgram, neuralModel;
};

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
