// SPDX-License-Identifier: GPL-3.0-or-later
// The segment record and display line last fetched from the loaded Title,
// and the operations that fetch them through the block caches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "title/title_store.h"

struct SegmentRecord {
  int firstHeaderNumber = 0;
  int sentenceLength = 0;
  int wordCount = 0;
  char sentence[sentenceSize] = {};
  // Indexed by word number; entry 0 unused, entry wordCount + 1 the end mark.
  char rootKind[100][2] = {};
  int phraseNumber[100] = {};
  int noteNumbers[100][noteNumberCount] = {};
  char translation[100][translationSize] = {};
  char root[100][rootSize] = {};
};

extern SegmentRecord segmentRecord;
constexpr size_t lineTextSize = 599;  // the longest display line kept
extern char currentLine[lineTextSize + 1];

// Outside those ranges the line or the record is empty. False when the block
// that holds it is damaged: the line or record is then empty too, and the
// handler set with SetBlockFaultHandler has been called.
bool FetchLine(int n);     // 0 <= n < displayLineCount
bool FetchSegment(int n);  // 1 <= n <= segmentCount
// The text FetchLine copies to currentLine and the raw record FetchSegment
// reads, where they stand in their block's slot: valid until the next fetch
// of the same kind or load. False for a damaged block, without calling the
// handler: a scan that meets it fetches, and the fetch reports it. Lines
// viewed in order are found from the one before, not from their block's
// start.
bool ViewLine(int n, std::string_view& text);
bool ViewSegment(int n, std::string_view& record);
// The bytes of the slot that holds segment n's block (every raw record of
// the block, and NULs after them) and the segments the block holds; all
// empty outside the Title or for a damaged block.
struct SegmentBlockView {
  std::string_view bytes;
  int firstSegment = 0;
  int lastSegment = 0;
};
bool ViewSegmentBlock(int n, SegmentBlockView& view);
// The reader's answer to a damaged block met while reading; none by default.
void SetBlockFaultHandler(void (*handler)());
// Calls that handler, for a damaged block the caller met itself.
void ReportDamagedBlock();
// The segment record, the display line and the block fault handler as at
// start-up.
void ResetTextAccessState();
// Fills record from the first string of one raw record; fields that break
// their limits are cut. FetchSegment fills the reader's segmentRecord so.
void ParseSegmentRecord(const char* text, SegmentRecord& record);
// The slot of the cache that holds block b, expanding it from the Title file
// into the slot whose block is farthest from b when none does; -1 when the
// block is damaged (the slot is then left empty).
int FindSlot(BlockCache& cache, const std::vector<uint32_t>& offsets, int b);
