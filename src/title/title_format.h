// SPDX-License-Identifier: GPL-3.0-or-later
// The byte layout of a Title file, shared by the reader and the authoring
// tool: the fixed header, the information block, the table area, and a whole
// Title held as plain data (TitleImage) that can be written out or read back.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "title/expander.h"

struct FileStream;

// The seven texts of a Title's information block, NUL-terminated.
struct TitleInfo {
  char titleLine1[42] = {};
  char fromLanguage[16] = {};
  char toLanguage[16] = {};
  char titleLine2[42] = {};
  char author[32] = {};
  char translator[32] = {};
  char presenter[32] = {};
};

// One line-table entry.
struct LineEntry {
  uint32_t textMark;    // 0xFFFFFFFF: the display line has no text
  int16_t lineSegment;  // segment of the line's first word; -1 without text
  int16_t lineWord;     // that word's number in its segment; 0 reads as 1
};

constexpr uint32_t noTextMark = 0xFFFFFFFFu;

// The translation is widened to 64 characters so the word pane can show two
// rows of 32.
constexpr int translationSize = 65;
constexpr int rootSize = 28;
constexpr int sentenceSize = 600;
constexpr int maxWordsPerSegment = 98;
constexpr int noteNumberCount = 11;

constexpr int headerSize = 74;
constexpr int infoAreaSize = 150;
constexpr int infoTextCount = 7;
// The longest text each information field holds, in the block's order.
constexpr std::array<int, infoTextCount> infoTextLimits = {40, 15, 15, 40, 30, 30, 30};
constexpr int maxDisplayLines = 8191;
constexpr int maxCount = 32767;
constexpr int maxPhraseTextSize = 65534;
constexpr int maxLineLength = 76;
constexpr int paragraphIndent = 5;
constexpr int maxTranslationLength = translationSize - 1;
constexpr int maxRootLength = rootSize - 1;
constexpr int maxSentenceLength = sentenceSize - 1;
constexpr int maxRecordHeaderLength = 1203;
constexpr int maxNotesPerWord = noteNumberCount - 1;
constexpr int lineEntrySize = 8;

// The fixed header: bytes 0..65 are not interpreted and kept as they are.
struct TitleHeader {
  std::string leading = std::string(66, '\0');
  uint16_t bookmarkSegment = 0;
  uint16_t bookmarkWord = 0;
  uint32_t tableOffset = 0;
};

// The header every new Title gets: a signature the reader does not interpret.
TitleHeader NewTitleHeader();

// The table area, with the fields the reader does not interpret kept so
// that a Title read back can be written again unchanged.
struct TableArea {
  uint16_t displayLineCount = 0, noteLineCount = 0, phraseCount = 0, segmentCount = 0;
  uint16_t spare8 = 0, spare10 = 0;
  uint32_t noteTextSize = 0;
  uint16_t phraseTextSize = 0;
  uint16_t linesPerBlock = 0, lineBlockCount = 0, spare22 = 0, lineBlockSize = 0;
  std::vector<uint32_t> lineBlockOffsets;
  uint16_t segmentsPerBlock = 0, segmentBlockCount = 0, spare30 = 0, segmentBlockSize = 0;
  std::vector<uint32_t> segmentBlockOffsets;
};

// Reads the header and expands the information block after it into its seven
// texts (each up to its end mark, not cut). Unreadable when the file is too
// short or the block is not seven texts within the work area.
ReadStatus ReadTitleHeader(FileStream* file, TitleHeader& header, std::array<std::string, infoTextCount>& texts);
// Copies the seven texts into the fields, each cut to its field.
void FillTitleInfo(const std::array<std::string, infoTextCount>& texts, TitleInfo& info);
// Reads the table area from the file's position. The counts are checked for
// what the reader relies on (16-bit counts, at least one line, segment and
// block of each kind, block sizes that fit together); the message says what
// is wrong.
bool ReadTableArea(FileStream* file, TableArea& table, std::string& problem);
// False when the rest of the file from its position cannot stand for size
// bytes of text, however they were compressed.
bool TextFitsFile(FileStream* file, size_t size);
// Expands a text block of exactly size bytes into text (size + 1 bytes, the
// last a NUL). The block of an empty text stands for one byte, not kept. A
// size the file cannot hold is unreadable at once; otherwise text grows as
// the block decodes (std::bad_alloc when the machine cannot give the room).
ReadStatus ExpandText(FileStream* file, std::vector<char>& text, size_t size);
LineEntry DecodeLineEntry(const uint8_t* bytes);

// A whole Title as plain data. Texts are code page 437 bytes; note and phrase
// lines are without their CR LF; stored lines and segment records without
// their NULs.
struct TitleImage {
  TitleHeader header = NewTitleHeader();
  std::array<std::string, infoTextCount> info;
  TableArea table;  // the spare fields are written as they are; the rest is computed
  std::vector<std::string> noteLines;
  std::vector<std::string> phraseLines;
  std::vector<LineEntry> lineTable;
  std::vector<std::string> storedLines;      // one per entry without the no-text mark
  std::vector<std::string> segmentRecords;   // the first string of each record
  std::vector<std::string> segmentTrailers;  // the second strings; missing ones are empty
  int linesPerBlock = 32;
  int segmentsPerBlock = 8;
};

// The file's bytes; false (with the reason) when the Title breaks a limit of
// the format.
bool WriteTitleImage(const TitleImage& image, std::vector<uint8_t>& bytes, std::string& problem);
// What ReadTitleImage keeps: everything, or all but the segment records,
// whose blocks it still expands and checks.
enum class ImageParts { everything, withoutSegmentRecords };
// Takes the stored lines in order as they are read, in place of
// TitleImage::storedLines; the table area and the line table are read by then.
using StoredLineSink = std::function<void(std::string_view)>;
// Reads every part of a Title file; false with the reason when it cannot.
// With storedLines set, the stored lines go to it and are not kept.
bool ReadTitleImage(const std::string& path, TitleImage& image, std::string& problem,
                    ImageParts parts = ImageParts::everything, const StoredLineSink& storedLines = {});
