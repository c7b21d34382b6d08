// SPDX-License-Identifier: GPL-3.0-or-later
// Drafting a pair that no Apertium pair translates straight: the sentences
// go through each of its modes in turn (French into Spanish, then into
// English), and the first mode's analyser gives every word's lemmas, by
// which FreeDict is looked up.
#pragma once

#include <string>
#include <vector>

#include "draft_cutting.h"
#include "draft_pair.h"

// The translation text of every sentence after the pair's last mode; false
// with the reason when a stage fails.
bool TranslateThroughModes(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                           Translator& translator, std::vector<std::string>& translated, std::string& problem);
// The lemma of every analysed unit of each word of each sentence, in order
// ("l'homme": "le", "homme"); a unit the analyser does not know is its own
// text. Empty for a sentence whose units do not line up with its words.
using SentenceLemmas = std::vector<std::vector<std::vector<std::string>>>;
bool AnalyseLemmas(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                   Translator& translator, SentenceLemmas& lemmas, std::string& problem);
