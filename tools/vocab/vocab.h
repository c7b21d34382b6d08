// SPDX-License-Identifier: GPL-3.0-or-later
// qvtool vocab: a Title's glossary for flash-card programs, one row per
// distinct word form (or root) and per phrase, with the sentence it first
// occurs in; as text for Anki's importer or as an Anki package.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "title/title_source.h"

struct VocabularyRow {
  std::string word, translation, root, sentence, sentenceTranslation, notes;  // UTF-8
  std::string identity;  // what stays the same for this card in a later export
};

// The translation of a root of its own ("to look" for "mirar"), or empty;
// infinitive says the Title marks it as a verb's infinitive.
using RootGlossary = std::function<std::string(const std::string& root, bool infinitive)>;

struct VocabularyOptions {
  bool byRoot = false;          // one row per root, with the root's own translation
  std::set<std::string> known;  // words and roots in small letters, left out
  RootGlossary rootGlossary;    // where a root's translation comes from when no word of the Title is the root
};

// The rows in the order the words first occur; words without a letter (such
// as numbers) are left out, and a capital stays only on a name. A phrase (not
// a word grouping) is a row of its own after its first word.
std::vector<VocabularyRow> CollectVocabulary(const TitleSource& source, const VocabularyOptions& options);
// The known words of a file's text: one word or root a line, or what comes
// before the first tab of a line (so an earlier export serves); lines
// starting with "#" are left out.
std::set<std::string> ParseKnownWords(const std::string& text);
// One field quoted for a separator (tab or comma) where it must be: when it
// holds the separator, a quote or a line end.
std::string QuoteField(const std::string& field, char separator);
// The table with the header lines Anki's importer reads: the first columns
// Basic's Front and Back, then the tags column, then the rest; tab- or
// comma-separated. A control character in a field is written as the glyph
// the reader shows for it, so that a row stays one line and drives no terminal.
std::string FormatVocabulary(const std::vector<VocabularyRow>& rows, const std::string& deck, bool csv);

// qvtool vocab TITLE.QV1 [--format tsv|csv] [--apkg DECK.apkg] [--by-root] [--known FILE] [--new-only]
int VocabCommand(int argc, char** argv);
