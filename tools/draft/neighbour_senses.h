// SPDX-License-Identifier: GPL-3.0-or-later
// The senses of words that join others (relatives, prepositions, some
// determiners) by the units beside them, where the dictionary has one
// sense for every use: one row a rule, each for one source language, with
// its must and must-not examples.
#pragma once

#include <vector>

#include "rule_example.h"

// One rule: the word (its lemma and tag) and what must stand around it,
// each condition null where the rule asks nothing of that place. A list of
// lemmas is written "|a|b|". The first row that holds gives the senses.
struct NeighbourSense {
  const char* language = nullptr;  // the source language, ISO 639-3; a rule holds for no other
  const char* lemma = nullptr;
  const char* tag = nullptr;
  const char* beforeVerb = nullptr;   // the lemma of the verb just before it
  const char* beforeTag = nullptr;    // a tag of the unit just before it
  const char* afterTag = nullptr;     // a tag of the unit just after it
  const char* afterLemmas = nullptr;  // the lemmas that unit may have
  const char* laterTag = nullptr;     // a tag of the unit after the next
  const char* laterLemmas = nullptr;  // the lemmas that unit may have, or with laterNotAmong may not
  bool laterNotAmong = false;
  const char* senses[2] = {};  // most likely first
  RuleExample must, mustNot;
};

// The table, in the order the rows are tried.
const std::vector<NeighbourSense>& NeighbourSenses();
