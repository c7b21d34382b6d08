// SPDX-License-Identifier: GPL-3.0-or-later
// EPUB books: the zip container, its package document (title, author,
// manifest and spine) and the chapters of the spine in reading order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct EpubChapter {
  std::string title;                    // from the navigation document, else the first heading
  std::vector<std::string> paragraphs;  // UTF-8 text
};

struct EpubBook {
  std::string title, author;
  std::vector<EpubChapter> chapters;  // the spine's documents with text beyond a title
};

// The most a member of the book may unpack to, and all the documents of its
// spine together as it names them: far more text than a run of Titles
// holds, and what drafting takes within its memory.
inline constexpr uint64_t maxEpubMemberBytes = 32u << 20;
inline constexpr uint64_t maxEpubTextBytes = 32u << 20;
// The most documents a spine may name; a document named again is read once.
inline constexpr size_t maxSpineEntries = 2000;

// True when the bytes start as a zip archive does.
bool LooksLikeZip(const std::string& head);
// Reads the book at path; false with the reason: not a zip archive, no
// package document, a member whose path leaves the book, protected
// (DRM) content, a member too large, a spine too long or its documents too
// large together (told before any is read), a book without text.
bool ReadEpub(const std::string& path, EpubBook& book, std::string& problem);
