// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting a story into paragraphs, sentences and clauses.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "title/title_source.h"

struct DraftParagraph {
  std::vector<std::string> words;  // UTF-8, punctuation attached
  std::vector<size_t> lines;       // the text line of each word, from 1
};
// The longest word a line holds.
constexpr int maxWordCharacters = maxLineLength - paragraphIndent;
// Paragraphs end at blank lines; words are what blanks separate. A word
// longer than a line can hold is broken into pieces, counted in brokenWords.
std::vector<DraftParagraph> CutParagraphs(const std::string& text, int& brokenWords);
// Cuts a paragraph longer than one Title holds into paragraphs that fit, at
// sentence ends where it can; counts the paragraphs it cut.
int CutLongParagraphs(std::vector<DraftParagraph>& paragraphs, const std::set<std::string>& abbreviations);
// The display lines of a paragraph's words, as one segment.
std::vector<LaidLine> LayOut(const std::vector<std::string>& words);

// A paragraph's sentences as ranges of its words.
struct Sentence {
  size_t paragraph, first, end;
};
// Where the sentences of a paragraph end: the index after each one's last word.
// A paragraph's end always ends a sentence; a full stop after one of the
// abbreviations (the words as the analyser reads them, "Sr.") does not.
std::vector<size_t> SentenceEnds(const std::vector<std::string>& words, const std::set<std::string>& abbreviations);
// True for a word after which a clause may end (",", ";" or ":").
bool EndsClause(const std::string& word);
// The word without what closes a sentence or clause after it (quotes,
// brackets), so that its last character is the mark, if any.
std::string WithoutClosers(const std::string& word);
