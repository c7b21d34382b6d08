// SPDX-License-Identifier: GPL-3.0-or-later
// From the UTF-8 of a story and its translations to the code page 437 text
// a Title holds: the characters the reader's screen lacks become the nearest
// ones it has.
#pragma once

#include <string>
#include <vector>

// A character the reader's screen cannot show and what took its place.
struct Replacement {
  std::string from, to;  // UTF-8
  int count = 0;
};
// Replaces the characters code page 437 lacks by the nearest ones it has
// (curly quotes, long dashes), control characters by blanks, and lists
// them; letters with other accents stay for the analyser, listed as what the
// Title will show instead (ToTitleText). False with the line and column of the first byte
// that is not UTF-8.
bool NormaliseText(const std::string& utf8, std::string& text, std::vector<Replacement>& replacements, size_t& badLine,
                   size_t& badColumn);
// Code page 437 text; a translation's characters that it lacks become the
// nearest ones, as the story's do.
std::string ToTitleText(const std::string& utf8);
