// SPDX-License-Identifier: GPL-3.0-or-later
// Fitting drafted sentences into segment records, and a text into Titles.
#pragma once

#include <string>
#include <vector>

#include "draft_cutting.h"
#include "title/title_source.h"

// True when a segment's words and translation fit one record.
bool Fits(const SegmentSource& segment);
// Cuts one sentence into segments that the record holds: the whole sentence
// when it fits, otherwise runs of whole clauses, and a clause too long on its
// own at word boundaries. clauseEnds holds the index after each clause's last
// word; clauseTranslations one text a clause, or nothing when the translation
// could not be cut at the clauses (the first segment then gets all of it).
std::vector<SegmentSource> FitSentence(const std::vector<WordSource>& words, const std::vector<size_t>& clauseEnds,
                                       const std::string& translation,
                                       const std::vector<std::string>& clauseTranslations);
// A text cut to at most limit bytes at a blank, "..." marking the cut.
std::string CutText(const std::string& text, size_t limit);
// The parts of a text too long for one Title: the paragraphs each begins with.
std::vector<size_t> TitleParts(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences);
