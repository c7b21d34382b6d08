// SPDX-License-Identifier: GPL-3.0-or-later
// Drafting an authoring source from a plain text: paragraphs and segments
// cut from the text, every word's translation, root and phrase from the
// Apertium pipeline of a language pair (FreeDict where it knows no word),
// and each segment's translation from the pair's translation of it.
#pragma once

#include <string>
#include <vector>

#include "title/title_source.h"

// A character the reader's screen cannot show and what took its place.
struct Replacement {
  std::string from, to;  // UTF-8
  int count = 0;
};
// Replaces the characters code page 437 lacks by the nearest ones it has
// (curly quotes, long dashes, letters with other accents), control
// characters by blanks; false with the line and column of the first byte
// that is not UTF-8.
bool NormaliseText(const std::string& utf8, std::string& text, std::vector<Replacement>& replacements, size_t& badLine,
                   size_t& badColumn);

struct DraftParagraph {
  std::vector<std::string> words;  // UTF-8, punctuation attached
  std::vector<size_t> lines;       // the text line of each word, from 1
};
// Paragraphs end at blank lines; words are what blanks separate. A word
// longer than a line can hold is broken into pieces, counted in brokenWords.
std::vector<DraftParagraph> CutParagraphs(const std::string& text, int& brokenWords);
// Cuts a paragraph longer than one Title holds into paragraphs that fit, at
// sentence ends where it can; counts the paragraphs it cut.
int CutLongParagraphs(std::vector<DraftParagraph>& paragraphs);

// The text with the capitals of the Latin letters that code page 437 has
// (A to Z, À to Þ) in small letters.
std::string LowerCase(const std::string& utf8);
// The word's text without the punctuation before and after it.
std::string BareWord(const std::string& word);
// Where the sentences of a paragraph end: the index after each one's last word.
// A paragraph's end always ends a sentence.
std::vector<size_t> SentenceEnds(const std::vector<std::string>& words);
// True for a word after which a clause may end (",", ";" or ":").
bool EndsClause(const std::string& word);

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

// qvtool draft [--pair spa-eng] [--title T ...] [--split] [--timings] story.txt
int DraftCommand(int argc, char** argv);
