// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the rules stage as data: words whose sense depends on where
// they stand in their sentence, one row a rule, each for one source
// language and with a sentence where it must hold and one where it must
// not.
#pragma once

#include <string>
#include <vector>

#include "rule_example.h"

// Where a rule's word stands for the rule to hold.
enum class Placing {
  beforeVerb,   // the lemma before a verb, only pronouns between ("no lo sé")
  beforeMore,   // the word with more of its clause after it ("no de tristeza")
  afterVerb,    // the word after a verb ("dijo nada")
  existential,  // "haber" of the third person singular without a participle after it
  pastOfNext,   // the lemma in the present before an infinitive, which it puts in the past
};

// One rule. Rules apply in the table's order, each over the whole sentence
// once every word has its own gloss, so that a later row's gloss replaces
// an earlier one's for the same word; a rule of beforeVerb or existential
// leaves a word that a unit of several words or a word grouping holds as
// it is.
struct PlacedRule {
  const char* language;  // the source language, ISO 639-3 ("spa"); a rule holds for no other
  Placing placing;
  const char* word;   // the lemma (beforeVerb) or the word in small letters; null for existential
  const char* gloss;  // what it means there; null for existential and pastOfNext, whose tense says
  RuleExample must, mustNot;
};

// The table, in the order the rules apply.
const std::vector<PlacedRule>& PlacedRules();
// The rule of pastOfNext for the language (ISO 639-3) whose word is the
// lemma, or null.
const PlacedRule* PastOfNextRule(const std::string& language, const std::string& lemma);
