// SPDX-License-Identifier: GPL-3.0-or-later
// Drafting with an Apertium pair: every sentence and every distinct word run
// through the pipeline at once, each word glossed from the analysis of its
// sentence, each sentence translated.
#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "draft_cutting.h"
#include "draft_words.h"

// Every reading the pair's analyser offers for each distinct word of a text
// taken alone, before the tagger chooses one ("Soler" is a verb and a name),
// and the words with a full stop that it reads as one word with it ("Sr.",
// "mar."): shortened words, which end no sentence.
struct WordReadings {
  std::unordered_map<std::string, std::vector<std::string>> readings;
  std::set<std::string> abbreviations;
};
// False with the reason when the analyser fails.
bool AnalyseWords(const std::vector<DraftParagraph>& paragraphs, Translator& translator, WordReadings& words,
                  std::string& problem);
// False with the reason when a stage of the pipeline fails.
bool DraftWithApertium(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                       const WordReadings& readings, Translator& translator, Draft& draft, std::string& problem);
