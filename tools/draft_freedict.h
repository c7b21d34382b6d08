// SPDX-License-Identifier: GPL-3.0-or-later
// Drafting with FreeDict alone, for a language no Apertium pair translates.
#pragma once

#include <vector>

#include "draft_cutting.h"
#include "draft_words.h"

// Words and sentence translations from FreeDict alone.
void DraftFromFreeDict(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                       Translator& translator, Draft& draft);
