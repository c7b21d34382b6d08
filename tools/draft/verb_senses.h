// SPDX-License-Identifier: GPL-3.0-or-later
// Senses the dictionary does not give a word by what stands beside it or
// by its form: a verb before its object, a verb in the preterite, a
// quantity of things counted, a word it gives a misleading sense, a
// pronoun by the last person named. One row a rule, each for one source
// language, with its must and must-not examples.
#pragma once

#include <vector>

#include "rule_example.h"

// What a verb's object pronoun must be for a VerbSense to hold when no
// word after the verb has one of its tags.
enum class PronounBefore {
  none,    // none holds it
  object,  // a pronoun before the verb of whom it acts on ("la esperaba")
  toWhom,  // a pronoun before it that says to whom ("le contó")
};

// The sense a verb has beside what stands around it, where the dictionary
// gives another for the verb alone; a preposition after the sense's first
// word is not inflected ("look at": "looked at").
struct VerbSense {
  const char* language = nullptr;  // the source language, ISO 639-3; a rule holds for no other
  const char* lemma = nullptr;
  const char* sense = nullptr;
  const char* nextTags[4] = {};  // a tag of the unit after it, or of a pronoun joined to it
  PronounBefore before = PronounBefore::none;
  RuleExample must, mustNot;
};

// The senses a verb has in the preterite, where English uses another verb
// for the moment something began; the dictionary's targets, with their tags.
struct PreteriteSense {
  const char* language = nullptr;
  const char* lemma = nullptr;
  const char* targets[2] = {};
  RuleExample must, mustNot;
};

// The sense first of a quantity of things one counts, in the plural, where
// the dictionary gives one for every number; the analyser's pronoun has the
// plural as its lemma ("muchos").
struct CountedSense {
  const char* language = nullptr;
  const char* lemma = nullptr;
  const char* plural = nullptr;
  RuleExample must, mustNot;
};

// The senses of a word whose dictionary sense says something else in every
// use: the dictionary's "anybody" for "nadie" reverses its sentence.
struct FixedSense {
  const char* language = nullptr;
  const char* lemma = nullptr;
  const char* tag = nullptr;
  const char* senses[2] = {};
  RuleExample must, mustNot;
};

// The senses of a word that says neither whose nor whom ("su", "le"): a
// reader takes the last person named, so that person's pronoun comes
// first; where no person was named, a fixed order, or the dictionary's
// senses where none is given. A word that is never its verb's subject
// ("le") takes the last named before its sentence where one was named in it.
struct ReferentSense {
  const char* language = nullptr;
  const char* lemma = nullptr;
  const char* tags[4] = {};  // every one a tag of the word
  bool notSubject = false;
  const char* forMan[3] = {};
  const char* forWoman[3] = {};
  const char* unnamed[3] = {};
  RuleExample must, mustNot;
};

// The tables, in the order their rows are tried.
const std::vector<VerbSense>& VerbSenses();
const std::vector<PreteriteSense>& PreteriteSenses();
const std::vector<CountedSense>& CountedSenses();
const std::vector<FixedSense>& FixedSenses();
const std::vector<ReferentSense>& ReferentSenses();
