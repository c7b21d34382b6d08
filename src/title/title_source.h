// SPDX-License-Identifier: GPL-3.0-or-later
// A Title as its author describes it, paragraphs of segments of words, and
// the layout that turns it into display lines and segment records. Used by
// the authoring tool and by tests that need a small Title file.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "title/title_format.h"

// Texts are code page 437 bytes.
struct WordSource {
  std::string text;  // as it stands in the line, punctuation included; no blanks
  std::string translation;
  std::string root;  // root word or infinitive; empty for none
  bool infinitive = false;
  int phrase = 0;          // phrase line (1-based); 0 for none
  int rootNote = 0;        // note line shown beside the root; 0 for none
  std::vector<int> notes;  // note lines of the notes box, at most 10
};

struct SegmentSource {
  std::string sentence;  // the translation of the whole segment
  std::vector<WordSource> words;
};

struct TitleSource {
  std::array<std::string, infoTextCount> info;  // title, from, to, title 2, author, translator, presenter
  std::vector<std::string> notes;               // a 20 byte marks a line end in the notes box
  std::vector<std::string> phrases;             // a phrase starting with "%" is a word grouping
  std::vector<std::vector<SegmentSource>> paragraphs;
  int linesPerBlock = 32;
  int segmentsPerBlock = 8;
  int bookmarkSegment = 0;
  int bookmarkWord = 0;
};

// One display line of a paragraph and the segment (counted in the
// paragraph, from 0) and word (from 0) of its first word.
struct LaidLine {
  std::string text;
  size_t segment;
  size_t word;
};
// Wraps a paragraph's words into lines of at most 76 characters, the first
// indented by five blanks.
std::vector<LaidLine> LayOutParagraph(const std::vector<SegmentSource>& paragraph);

// Wraps the paragraphs into display lines (at most 76 characters, the first
// line of a paragraph indented by five blanks, a line without text between
// paragraphs) and encodes the segment records. False, with the place and the
// reason, when the source breaks a limit the reader relies on.
bool BuildTitleImage(const TitleSource& source, TitleImage& image, std::string& problem);
// The source back from an image: words from the display lines, their data
// from the segment records. False when the lines and records disagree.
bool RecoverTitleSource(const TitleImage& image, TitleSource& source, std::string& problem);
// True for a stored line that shows as a blank row (empty or all blanks);
// the text pane steps over it like a line without text.
bool IsBlankLine(const std::string& line);
// What keeps the text pane from reading one stored display line, or empty:
// at most 76 characters, not indented or by five blanks, words separated by
// single blanks (blanks may follow the last word).
std::string DisplayLineFault(const std::string& line);
// What is wrong with a bookmark of a Title of segmentCount segments, or empty:
// the one rule of the builder and of the check.
std::string BookmarkFault(int segment, size_t segmentCount);
// The raw record of one segment (its first string).
std::string EncodeSegmentRecord(const SegmentSource& segment, int number);
// Builds and writes a Title file, never leaving it half-written.
bool WriteTitleFile(const std::string& path, const TitleSource& source, std::string& problem);

// For tests: a segment from "word=translation word=translation ..."; a word
// without "=" gets its own text as translation; "_" in a translation is a blank.
SegmentSource MakeSegment(const std::string& words, const std::string& sentence);

// A large made-up Title of at most displayLines display lines (up to 8191,
// some 65,000 words), the same for the same seed; for benchmarks and tests.
TitleSource SyntheticTitleSource(int displayLines, unsigned seed = 1);
