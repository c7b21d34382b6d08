// SPDX-License-Identifier: GPL-3.0-or-later
// What `qvtool words import` takes in: the words of an Anki deck, of a
// `qvtool vocab` table or of a plain list, each made the key of its root
// where the language's analyser is installed.
#pragma once

#include <string>
#include <vector>

#include "anki_words.h"

// The words of the file: an Anki package or collection by its content,
// else text: for a `qvtool vocab` table (its "#columns:" line names a Root
// column) a row's root where it has one, else its first column; one word a
// line, or what comes before a line's first tab, in a plain list; lines
// starting with "#" left out. False with the reason.
bool ReadImportWords(const std::string& path, const AnkiChoice& choice, std::vector<ImportWord>& words,
                     std::string& problem);
// The words that are not roots already reduced to their lemmas by the
// analyser of the pair that reads language (a code such as "spa-eng" or a
// name such as "Spanish"); a word the analyser does not know, or reads as
// several (a contraction), stays as it is. False, with the reason, when no
// analyser could be used, the words left as they were.
bool ReduceToRoots(const std::string& language, std::vector<ImportWord>& words, std::string& problem);
