// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in help text: twenty-three topics of one to five pages, read as
// lines: each page a header line ".topic page pages title" followed by its
// body lines; the line ".." ends the text. Lines are code page 437, at most
// 79 characters, and a page has at most 22 body lines, so that its box fits
// above the last row.
#pragma once

#include <string>

// The lines of the help text, by index from 0; past the end, "..". The
// header lines are made from the topics' table, so a topic's number is
// never written by hand.
struct HelpTextLines {
  std::string operator[](int index) const;
};
inline constexpr HelpTextLines helpText{};
