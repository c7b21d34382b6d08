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
// The chunk of one sentence as the pipeline reads it, a superblank after
// each clause mark so that the translation can be cut there too; plain is
// its text as the analysis places its units in. Where abbreviations are
// given, the full stop that ends the sentence stands apart from its word
// unless that is one of them, behind a joining superblank ("[~]"), which
// the translation leaves out: "el mar." is the sea, not the shortened
// "mar." the analyser would read.
std::string SentenceChunk(const std::vector<std::string>& words, size_t first, size_t end, std::string& plain,
                          const std::set<std::string>* abbreviations = nullptr);
// The draft's sentence translations and their clauses from the pipeline's
// text of each sentence, its first letter a capital where the sentence's is.
void AddTranslations(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                     const std::vector<std::string>& translated, Draft& draft);
// False with the reason when the analyser fails.
bool AnalyseWords(const std::vector<DraftParagraph>& paragraphs, Translator& translator, WordReadings& words,
                  std::string& problem);
// False with the reason when a stage of the pipeline fails.
bool DraftWithApertium(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                       const WordReadings& readings, Translator& translator, Draft& draft, std::string& problem);
