// SPDX-License-Identifier: GPL-3.0-or-later
// Phrases from the dictionary: runs of words of a sentence that FreeDict
// has as one headword ("al norte de", "poco a poco", "parce que").
#pragma once

#include <string>
#include <vector>

#include "freedict.h"

// Words first to end (one past the last) of a sentence and their headword.
struct WordSpan {
  size_t first = 0, end = 0;
  std::string headword;
};
// The runs of two to four words that FreeDict has as one headword, in
// small letters and without their punctuation, the longest from each word
// first; none crosses a clause or sentence mark inside it, none overlaps
// another.
std::vector<WordSpan> DictionaryPhrases(const std::vector<std::string>& words, const FreeDict& dict);
// What a dictionary phrase means: the senses of its entry that hold a gloss
// of one of its words ("near, nearby, near to" for "cerca de" and "near"), up
// to three; or else its first senses ("por fin": "at last, finally"); or,
// when the entry has none, the words' glosses joined.
std::string PhraseMeaning(const FreeDict& dict, const std::string& headword, const std::vector<std::string>& glosses);
