// SPDX-License-Identifier: GPL-3.0-or-later
// The two block caches, and the display lines and segment records read
// through them.
#include "title/text_access.h"

#include <algorithm>
#include <cstring>

#include "platform/module_reset.h"
#include "platform/files.h"
#include "title/expander.h"

SegmentRecord segmentRecord;
char currentLine[lineTextSize + 1];

namespace {

void (*blockFaultHandler)() = nullptr;

bool Fault() {
  ReportDamagedBlock();
  return false;
}

constexpr uint8_t wordSeparator = 2;
constexpr uint8_t rootSeparator = 1;
constexpr uint8_t fieldEnd = 0xFF;

// The last display line found, so that a later line of the same slot is
// read on from there: reading the lines in order would otherwise walk each
// block from its start once a line.
struct LinePlace {
  int loadCount = -1;  // the Title load it belongs to
  int line = -1;       // the display line
  int stored = 0;      // its number among the lines with text
  int block = -1;
  int slot = -1;
  int index = 0;  // its number in the block
  const char* text = nullptr;
};

LinePlace lastLine;

// The string after n NUL-terminated strings from place, in a slot that ends
// at last with a NUL, so the result is a string (empty once the slot runs
// out).
const char* SkipStrings(const char* place, const char* last, int n) {
  for (int i = 0; i < n && place < last; ++i) place += std::strlen(place) + 1;
  return std::min(place, last);
}

const char* SkipStrings(BlockCache& cache, int slot, int n) {
  const char* place = reinterpret_cast<const char*>(SlotData(cache, slot));
  return SkipStrings(place, place + cache.slotSize - 1, n);
}

// The number of display line n among the lines with text, n having text.
int StoredLine(const TitleStore& t, int n) {
  const LinePlace& p = lastLine;
  if (p.loadCount == titleLoadCount && p.line < n && n - p.line <= t.linesPerBlock) {
    int stored = p.stored;
    for (int i = p.line + 1; i <= n; ++i) stored += t.lineTable[static_cast<size_t>(i)].textMark != noTextMark;
    return stored;
  }
  int group = n / t.linesPerBlock;
  int before = t.noTextBefore[static_cast<size_t>(group)];
  for (int i = group * t.linesPerBlock; i <= n; ++i)
    before += t.lineTable[static_cast<size_t>(i)].textMark == noTextMark;
  return n - before;
}

// A signed decimal number from [place, end), kept in 16 bits like the
// reader's fields: leading blanks and a sign, then digits; none gives 0.
int ReadNumber(const uint8_t* place, const uint8_t* end) {
  while (place < end && *place == ' ') ++place;
  bool negative = false;
  if (place < end && (*place == '-' || *place == '+')) negative = *place++ == '-';
  uint32_t value = 0;
  for (; place < end && *place >= '0' && *place <= '9'; ++place) value = value * 10 + (*place - '0');
  if (negative) value = 0u - value;
  return static_cast<int16_t>(value & 0xFFFF);
}

void CopyField(char* field, size_t size, const uint8_t* from, const uint8_t* to) {
  size_t length = std::min(static_cast<size_t>(to - from), size - 1);
  std::memcpy(field, from, length);
  field[length] = '\0';
}

// One word entry, [place, end), into word i of r.
void ParseWordEntry(const uint8_t* place, const uint8_t* end, int i, SegmentRecord& r) {
  r.rootKind[i][0] = static_cast<char>(*place++);
  const uint8_t* stop = std::find(place, end, fieldEnd);
  r.phraseNumber[i] = ReadNumber(place, stop);
  place = stop < end ? stop + 1 : end;
  if (place < end && *place != fieldEnd) {
    int n = 0;
    auto readNote = [&]() {
      const uint8_t* numberEnd = place;
      while (numberEnd < end && *numberEnd != ' ' && *numberEnd != fieldEnd) ++numberEnd;
      if (n < noteNumberCount) r.noteNumbers[i][n] = ReadNumber(place, numberEnd);
      ++n;
      place = numberEnd;
    };
    if (*place != ' ') readNote();
    n = 1;
    while (place < end && *place == ' ') {
      ++place;
      readNote();
    }
    while (place < end && *place != fieldEnd) ++place;
  }
  if (place < end) ++place;
  const uint8_t* rootMark = std::find(place, end, rootSeparator);
  CopyField(r.translation[i], translationSize, place, rootMark);
  if (rootMark < end) CopyField(r.root[i], rootSize, rootMark + 1, end);
}

// Display line n in its block's slot: "" outside the Title or without
// text, nullptr when its block is damaged.
const char* LineAt(int n) {
  TitleStore& t = titleStore;
  if (!titleOpen || n < 0 || n >= t.displayLineCount || t.lineTable[static_cast<size_t>(n)].textMark == noTextMark)
    return "";
  int stored = StoredLine(t, n);
  int b = stored / t.linesPerBlock;
  if (b >= t.lineBlockCount) return "";
  int slot = FindSlot(t.lineCache, t.lineBlockOffsets, b);
  if (slot < 0) return nullptr;
  int index = stored - b * t.linesPerBlock;
  LinePlace& p = lastLine;
  const char* line = nullptr;
  if (p.loadCount == titleLoadCount && p.block == b && p.slot == slot && p.index <= index) {
    const char* start = reinterpret_cast<const char*>(SlotData(t.lineCache, slot));
    line = SkipStrings(p.text, start + t.lineCache.slotSize - 1, index - p.index);
  } else {
    line = SkipStrings(t.lineCache, slot, index);
  }
  p = {titleLoadCount, n, stored, b, slot, index, line};
  return line;
}

// The first string of segment n's raw record in its block's slot, as
// LineAt answers.
const char* SegmentAt(int n) {
  TitleStore& t = titleStore;
  if (!titleOpen || n < 1 || n > t.segmentCount) return "";
  int m = n - 1;
  int b = m / t.segmentsPerBlock;
  int slot = FindSlot(t.segmentCache, t.segmentBlockOffsets, b);
  if (slot < 0) return nullptr;
  return SkipStrings(t.segmentCache, slot, 2 * (m - b * t.segmentsPerBlock));
}

}  // namespace

void ParseSegmentRecord(const char* record, SegmentRecord& r) {
  r = SegmentRecord{};
  const uint8_t* start = reinterpret_cast<const uint8_t*>(record);
  const uint8_t* headerEnd = start;
  while (*headerEnd != '\0' && *headerEnd != '\n') ++headerEnd;
  if (*headerEnd == '\n') {
    const uint8_t* sentence = headerEnd + 1;
    if (*sentence != '\0') ++sentence;
    const uint8_t* sentenceEnd = sentence + std::strlen(reinterpret_cast<const char*>(sentence));
    CopyField(r.sentence, sentenceSize, sentence, sentenceEnd);
  }
  // Anything past the header buffer's room is left out, as the fixed buffer would.
  const uint8_t* end = std::min(headerEnd, start + 1203);

  const uint8_t* place = start;
  int numbers[3] = {};
  for (int& number : numbers) {
    while (place < end && *place == ' ') ++place;
    const uint8_t* tokenEnd = std::find(place, end, ' ');
    number = ReadNumber(place, tokenEnd);
    place = tokenEnd < end ? tokenEnd + 1 : end;
  }
  r.firstHeaderNumber = numbers[0];
  r.sentenceLength = numbers[1];
  r.wordCount = std::clamp(numbers[2], 0, maxWordsPerSegment);
  for (int i = 1; i <= r.wordCount; ++i) {
    while (place < end && *place == wordSeparator) ++place;
    if (place == end) break;  // fewer entries than words: the rest stay empty
    const uint8_t* entryEnd = std::find(place, end, wordSeparator);
    ParseWordEntry(place, entryEnd, i, r);
    place = entryEnd;
  }
}

int FindSlot(BlockCache& cache, const std::vector<uint32_t>& offsets, int b) {
  if (int held = cache.slotOfBlock[static_cast<size_t>(b)]; held >= 0) return held;
  // A miss expands a block; beside that, looking through the slots costs little.
  int chosen = 0;
  int farthest = 0;
  for (int i = 0; i < cache.slotCount; ++i) {
    int distance = std::abs(cache.blockNumbers[static_cast<size_t>(i)] - b);
    if (distance > farthest) {
      farthest = distance;
      chosen = i;
    }
  }
  uint8_t* slot = SlotData(cache, chosen);
  lastLine = LinePlace{};
  long length = blockUnreadable;
  if (SeekAbsolute(titleStore.file, offsets[static_cast<size_t>(b)]))
    length = ExpandBlock(titleStore.file, slot, cache.slotSize - 1);
  // What the block did not fill stays empty, so no string of the block
  // held before is found in it.
  std::fill(slot + std::max(length, 0L), slot + cache.slotSize, 0);
  uint16_t before = cache.blockNumbers[static_cast<size_t>(chosen)];
  if (before < cache.slotOfBlock.size() && cache.slotOfBlock[before] == chosen) cache.slotOfBlock[before] = -1;
  // A damaged block is not kept as held, so the next fetch meets it again.
  cache.blockNumbers[static_cast<size_t>(chosen)] = length == blockDamaged ? 0xFFFF : static_cast<uint16_t>(b);
  if (length != blockDamaged) cache.slotOfBlock[static_cast<size_t>(b)] = chosen;
  return length == blockDamaged ? -1 : chosen;
}

void SetBlockFaultHandler(void (*handler)()) { blockFaultHandler = handler; }

void ReportDamagedBlock() {
  if (blockFaultHandler) blockFaultHandler();
}

void ResetTextAccessState() {
  segmentRecord = SegmentRecord{};
  currentLine[0] = '\0';
  lastLine = LinePlace{};
  blockFaultHandler = nullptr;
}
QV_RESET_ENTRY constexpr ModuleReset textAccessReset{1, ResetTextAccessState};

bool ViewLine(int n, std::string_view& text) {
  const char* line = LineAt(n);
  text = line ? std::string_view(line, strnlen(line, lineTextSize)) : std::string_view();
  return line != nullptr;
}

bool FetchLine(int n) {
  const char* line = LineAt(n);
  std::strncpy(currentLine, line ? line : "", sizeof currentLine - 1);
  currentLine[sizeof currentLine - 1] = '\0';
  return line ? true : Fault();
}

bool ViewSegment(int n, std::string_view& record) {
  const char* raw = SegmentAt(n);
  record = raw ? std::string_view(raw) : std::string_view();
  return raw != nullptr;
}

bool ViewSegmentBlock(int n, SegmentBlockView& view) {
  TitleStore& t = titleStore;
  view = SegmentBlockView{};
  if (!titleOpen || n < 1 || n > t.segmentCount) return true;
  int b = (n - 1) / t.segmentsPerBlock;
  int slot = FindSlot(t.segmentCache, t.segmentBlockOffsets, b);
  if (slot < 0) return false;
  view.bytes = std::string_view(reinterpret_cast<const char*>(SlotData(t.segmentCache, slot)), t.segmentCache.slotSize);
  view.firstSegment = b * t.segmentsPerBlock + 1;
  view.lastSegment = std::min((b + 1) * t.segmentsPerBlock, t.segmentCount);
  return true;
}

bool FetchSegment(int n) {
  const char* raw = SegmentAt(n);
  ParseSegmentRecord(raw ? raw : "", segmentRecord);
  return raw ? true : Fault();
}
