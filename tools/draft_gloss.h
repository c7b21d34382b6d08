// SPDX-License-Identifier: GPL-3.0-or-later
// A word's gloss (translation, root, the kind of root) from the units the
// Apertium analyser and bilingual dictionary give for it.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "apertium.h"

// What Apertium says of one word or of the words of one multi-word unit.
struct Gloss {
  std::string translation, root;
  std::vector<std::pair<std::string, int>> pieces;  // the dictionary's words, and the inflection of each (-1 for none)
  bool infinitive = false;
  bool unknown = false;  // the analyser or the bilingual dictionary lacks it
  std::string lemma;     // for a FreeDict look-up
};

// The forms the English generator is asked for, once each, and its answers.
struct Inflections {
  std::vector<std::string> requests;
  std::unordered_map<std::string, int> index;
  std::vector<std::string> forms;  // empty where the generator had no form
};

// The gloss's translation from its pieces, inflected where the generator could.
void FinishGloss(Gloss& gloss, const Inflections& inflections);
// The gloss of one analysed unit from the bilingual dictionary's units for
// its parts; the forms it wants go into inflections.
Gloss GlossOf(const std::vector<const LexicalUnit*>& parts, const std::string& surface, Inflections& inflections);

// A unit of the analysis placed in its chunk's text, with its units of the
// bilingual dictionary.
struct PlacedUnit {
  size_t start = 0, end = 0;
  std::string surface;
  std::vector<const LexicalUnit*> parts;
};

// Places the analysed units of a chunk in its plain text and gives each its
// parts from the bilingual dictionary; false when the two do not line up.
bool PlaceUnits(const StreamChunk& analysis, const StreamChunk* lexicon, const std::string& text,
                std::vector<PlacedUnit>& placed);
