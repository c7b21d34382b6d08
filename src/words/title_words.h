// SPDX-License-Identifier: GPL-3.0-or-later
// What a Title asks of the learner: its words counted against the word
// list, for the statistics box and `qvtool words stats`.
#pragma once

#include <string>
#include <vector>

#include "title/title_source.h"
#include "words/word_list.h"

struct TitleWordCounts {
  int runningWords = 0;                    // the words with a letter, every time they occur
  int knownRunningWords = 0;               // of those, the ones whose root is known
  int distinctRoots = 0;                   // distinct keys
  std::vector<std::string> newRoots;       // keys not in the list or new, in the order they first occur
  std::vector<std::string> learningRoots;  // keys being learnt, in that order
};

struct LanguageWordCounts {
  int known = 0, learning = 0, seen = 0;  // seen: every word in the list, whatever its status
};

TitleWordCounts CountTitleWords(const TitleSource& source, const WordStatuses& statuses);
LanguageWordCounts CountLanguageWords(const WordStatuses& statuses);
// The figures as lines of at most width characters (UTF-8), the lists of
// roots cut to the first ones that fit; language is the name shown.
std::vector<std::string> FormatWordCounts(const TitleWordCounts& title, const LanguageWordCounts& language,
                                          const std::string& languageName, size_t width);
