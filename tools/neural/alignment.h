// SPDX-License-Identifier: GPL-3.0-or-later
// Which words of a translation each piece of the source sentence gave, from
// the model's attention over the source while it chose each target piece.
// Target pieces are joined into words where SentencePiece marks a word's
// start; a target word goes to the source piece its pieces attended to
// most, so a source word may have several target words, or none.
#pragma once

#include <string>
#include <vector>

#include "marian_tokenizer.h"
#include "marian_translate.h"

struct AlignedPiece {
  size_t begin = 0;  // the bytes of the sentence the piece came from
  size_t end = 0;
  std::vector<int> targetWords;  // indices into SentenceTranslation::words, in order
};

struct SentenceTranslation {
  std::string text;
  std::vector<std::string> words;  // the translation's words, as the target model joins their pieces
  std::vector<AlignedPiece> pieces;
};

// The decoder layer whose attention aligns: the one before the last, whose
// heads follow the source more closely than the last one's, which look
// ahead to what the output needs next.
size_t AlignmentLayer(const MarianModel& model);

SentenceTranslation AlignTranslation(const MarianTokenizer& tokenizer, const SourceTokens& source,
                                     const Translation& translation, size_t layer);
