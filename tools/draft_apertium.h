// SPDX-License-Identifier: GPL-3.0-or-later
// Drafting with an Apertium pair: every sentence and every distinct word run
// through the pipeline at once, each word glossed from the analysis of its
// sentence, each sentence translated.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "draft_cutting.h"
#include "draft_words.h"

// The words with a full stop that the pair's analyser reads as one word
// with it ("Sr.", "mar."): shortened words, which end no sentence.
std::set<std::string> AnalysedAbbreviations(const std::vector<DraftParagraph>& paragraphs, Translator& translator,
                                            std::string& problem);
// False with the reason when a stage of the pipeline fails.
bool DraftWithApertium(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                       Translator& translator, Draft& draft, std::string& problem);
