// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's side of the word list: the statuses of the open Title's
// language, the words the text pane shows with their keys, and marking
// them. The list is opened when a Title's statuses are first needed and
// made at the first mark; a list that cannot serve is named once on row 25
// and the reader goes on without statuses.
#pragma once

#include <functional>
#include <string>

#include "words/word_list.h"

struct WordMarksState {
  WordList list;
  bool listOpened = false;   // an attempt was made: list.database is set when it served
  int statusesOfLoad = -1;   // the titleLoadCount the statuses were read for
  std::string language;      // the open Title's, as the list keys it
  WordStatuses statuses;     // of that language, as last read or marked
  bool problemTold = false;  // the list's fault has been named
};

extern WordMarksState wordMarks;
// The list closed and nothing read, as at start-up.
void ResetWordMarksState();

// A word of the text pane: its first cell, its length in cells and its key
// (empty for a word without a letter).
struct PaneWord {
  int column = 0, row = 0, length = 0;
  std::string key;
};
// Every word of the pane's rows with text, row by row; the roots come from
// the segment records, which the reader's own segmentRecord is not.
void ForEachPaneWord(const std::function<void(const PaneWord&)>& visit);
// The statuses of the open Title's language, read from the list once a
// load; none when the list is absent or cannot be read.
const WordStatuses& OpenTitleStatuses();
// The key's status in the open Title's language; new when the list holds
// none or cannot be read.
WordStatus PaneWordStatus(const std::string& key);

// The word under the cursor (every form of its root) marked; the notice on
// row 25 says what it is now.
void MarkCurrentWord(WordChange change, WordStatus status);
// Every new word of the pane marked known, in one change.
void MarkPaneKnown();
