// SPDX-License-Identifier: GPL-3.0-or-later
// qvtool words: the learner's word list from the command line: a Title
// counted against it, the list as a table, and words brought in from Anki
// decks and word lists.
#pragma once

#include <set>
#include <string>

// qvtool words stats TITLE.QV1 | list [--status S] [--language L] |
// import FILE --language L [--status S] [--deck D] [--field F]
int WordsCommand(int argc, char** argv);
// Adds the keys of the language's known and ignored words (language as a
// Title names it, code page 437) to words; false with the reason when the
// list cannot be read (a list not yet made holds none).
bool AddSettledWords(const std::string& language, std::set<std::string>& words, std::string& problem);
