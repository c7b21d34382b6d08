// SPDX-License-Identifier: GPL-3.0-or-later
// qvtool vocab: a Title's glossary for flash-card programs, one row per
// distinct word form (or root), with the sentence it first occurs in.
#pragma once

#include <string>
#include <vector>

#include "title/title_source.h"

struct VocabularyRow {
  std::string word, translation, root, sentence, sentenceTranslation;  // UTF-8
};

// The rows in the order the words first occur; words without a letter or
// digit are left out. byRoot gathers the forms of one root into one row.
std::vector<VocabularyRow> CollectVocabulary(const TitleSource& source, bool byRoot);
// One field quoted for a separator (tab or comma) where it must be: when it
// holds the separator, a quote or a line end.
std::string QuoteField(const std::string& field, char separator);
// The table with its header: tab-separated with the header lines Anki's
// importer reads, or comma-separated (RFC 4180).
std::string FormatVocabulary(const std::vector<VocabularyRow>& rows, bool csv);

// qvtool vocab TITLE.QV1 [--format tsv|csv] [--by-root]
int VocabCommand(int argc, char** argv);
