// SPDX-License-Identifier: GPL-3.0-or-later
// What `qvtool text` and `qvtool info` print for a Title: UTF-8 text whose
// control characters are shown as the reader shows them.
#pragma once

#include <string>
#include <string_view>

#include "title/title_format.h"
#include "title/title_source.h"

// One row a display line, a line without text as an empty row.
std::string TitleTextListing(const TitleImage& image);
// The same listing made as the stored lines are read (StoredLineSink):
// image is the one being read, whose table area and line table come first.
struct TextListing {
  const TitleImage* image;
  size_t entry = 0;  // the next line-table entry
  std::string text;
};
void AddStoredLine(TextListing& listing, std::string_view line);
// The listing with the rows without text after the last stored line.
std::string FinishTextListing(TextListing& listing);
// The information texts and the counts, one labelled row each; source is
// the image's recovered source, which gives the words and paragraphs.
std::string TitleInfoListing(const TitleImage& image, const TitleSource& source);
