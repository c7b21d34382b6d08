// SPDX-License-Identifier: GPL-3.0-or-later
// What qvtool draft reads: a plain text, an EPUB book, a web page or SubRip
// subtitles, told apart by their content (the name's extension where the
// content does not say), each turned into chapters of plain text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class SourceFormat { automatic, text, epub, html, subrip };

// "text", "epub", "html" or "srt"; false for another name.
bool ParseSourceFormat(const std::string& name, SourceFormat& format);

struct SourceChapter {
  std::string title;  // a book chapter's title; empty otherwise
  std::string text;   // UTF-8, paragraphs separated by blank lines
};

struct DraftSource {
  SourceFormat format = SourceFormat::text;
  std::string title, author;  // from the book's package document or the page's head
  std::vector<SourceChapter> chapters;
};

// The largest file drafting reads, as large as a book's member may be; and
// the most text it drafts at once, some five Titles, which it drafts
// within 1 GB (it takes some 430 bytes a byte of text).
inline constexpr uint64_t maxSourceBytes = 32u << 20;
inline constexpr uint64_t maxDraftTextBytes = 2u << 20;

// The format of a file from its first bytes and its name.
SourceFormat SniffSourceFormat(const std::string& head, const std::string& path);
// Reads the file as the format says (automatic: as sniffed); false with the
// reason, which does not name the file.
bool ReadDraftSource(const std::string& path, SourceFormat format, DraftSource& source, std::string& problem);
