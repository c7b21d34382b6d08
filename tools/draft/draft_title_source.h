// SPDX-License-Identifier: GPL-3.0-or-later
// The authoring source of a drafted Title: its information texts, phrases
// and note, and the drafted sentences fitted into segments.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "draft_cutting.h"
#include "draft_pair.h"
#include "draft_words.h"
#include "title/title_source.h"

// The source of one Title from the sentences of the paragraphs first to
// end; info holds the information texts as given (UTF-8). The Title holds
// the phrases of its own words, as many as its phrase text has room for;
// droppedPhrases, where given, counts those left out (their words are not
// highlighted together).
TitleSource MakeSource(const std::array<std::string, infoTextCount>& info, const Translator& translator,
                       const Draft& draft, const std::vector<DraftParagraph>& paragraphs,
                       const std::vector<Sentence>& sentences, size_t first, size_t end,
                       size_t* droppedPhrases = nullptr);
