// SPDX-License-Identifier: GPL-3.0-or-later
// Drafting with FreeDict alone, for a language no Apertium pair translates.
#pragma once

#include <vector>

#include "draft_cutting.h"
#include "draft_pivot.h"
#include "draft_words.h"

// Words from FreeDict, each looked up by the lemmas of its units where the
// analysis gives them (an elided article and its noun each), and no
// sentence translations.
void DraftFromFreeDict(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                       const SentenceLemmas& lemmas, Translator& translator, Draft& draft);
