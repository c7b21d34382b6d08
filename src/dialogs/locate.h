// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the reader to a segment and word, and the "LOCATE A SEGMENT" dialog.
#pragma once

#include <string>
#include <vector>

#include "title/title_store.h"

// Segment 0 asks the user first with the "LOCATE A SEGMENT" dialog; a
// segment or word beyond the last is taken as the last.
void GoToLocation(int segment, int word);

// The display line that holds the word (segment, word) in the line table:
// the last line with text starting at or before it, or, when lines in a row
// start exactly at it, the first of them (the word begins there); the first
// line with text when every line starts after it. 0 for a table without text.
int FindLocationLine(const std::vector<LineEntry>& table, int segment, int word);

// The segment and word a location text such as "21-5" names.
struct ParsedLocation {
  long segment;
  long word;
};
ParsedLocation ParseLocation(const std::string& text);
