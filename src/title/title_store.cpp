// SPDX-License-Identifier: GPL-3.0-or-later
// Building the Title store from a Title file, and giving it all back. The
// loader draws nothing: it tells an observer what it reads and how far it
// has come, and returns what became of the load.
#include "title/title_store.h"

#include <algorithm>
#include <new>

#include "platform/module_reset.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "title/expander.h"
#include "title/title_format.h"

TitleStore titleStore;
bool titleOpen = false;
int titleLoadCount = 0;

namespace {

constexpr int64_t overallMargin = 20000;
constexpr int64_t slotMargin = 16000;

int64_t slotBytes = 0;  // what the cache slots of this load have taken
const LoadObserver* observer = nullptr;

void Progress() {
  if (observer && observer->progress) observer->progress();
}

// The room a slot needs with the margin beside it; probed, not kept.
bool ProbeSlot(int64_t size) { return slotBytes + size + slotMargin <= MemoryBudget(); }

// The one buffer of a cache, for up to wanted slots of size bytes; fewer
// when the machine cannot give that much, none when not even one.
bool TakeSlots(BlockCache& cache, int wanted, int size) {
  cache.slotSize = static_cast<size_t>(size) + 1;
  for (; wanted > 0; wanted /= 2) {
    try {
      cache.slots.reserve(static_cast<size_t>(wanted) * cache.slotSize);
      return true;
    } catch (const std::bad_alloc&) {
    }
  }
  return false;
}

// The room of one more slot, taken from the buffer; false when it is used up.
bool TakeSlot(BlockCache& cache) {
  if (cache.slots.size() + cache.slotSize > cache.slots.capacity()) return false;
  cache.slots.resize(cache.slots.size() + cache.slotSize);
  slotBytes += static_cast<int64_t>(cache.slotSize) - 1;
  return true;
}

// Fills slot i with block i during loading.
ReadStatus FillSlot(BlockCache& cache, const std::vector<uint32_t>& offsets, int i) {
  Progress();
  uint8_t* slot = SlotData(cache, i);
  if (!SeekAbsolute(titleStore.file, offsets[static_cast<size_t>(i)])) return ReadStatus::unreadable;
  long length = ExpandBlock(titleStore.file, slot, cache.slotSize - 1);
  // What the block did not fill stays empty.
  std::fill(slot + std::max(length, 0L), slot + cache.slotSize, 0);
  cache.blockNumbers[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
  cache.slotOfBlock[static_cast<size_t>(i)] = i;
  return BlockStatus(length);
}

// The line-start scan: each line ends in CR LF, the CR becomes a NUL. It
// never steps past the text's closing NUL at size, and no start lies beyond
// it, even where the last line ends in a CR with no LF after it.
template <class Offset>
void ScanLineStarts(std::vector<char>& text, size_t size, std::vector<Offset>& starts, int count) {
  size_t scan = 0;
  size_t offset = 0;
  for (int i = 1; i <= count; ++i) {
    starts[static_cast<size_t>(i)] = static_cast<Offset>(std::min(offset, size));
    while (scan < size && text[scan] != '\0') {
      if (text[scan] == '\r') {
        text[scan++] = '\0';
        offset += 2;
        break;
      }
      ++offset;
      ++scan;
    }
    if (scan < size) ++scan;
  }
}

// Decides how many blocks of each kind stay expanded: segment slots first.
void SizeCaches(TitleStore& t) {
  int64_t budget = MemoryBudget() - overallMargin;
  int64_t total = t.lineBlockSize + t.segmentBlockSize;
  int& lines = t.lineCache.slotCount;
  int& segments = t.segmentCache.slotCount;
  while (budget > total) {
    if (lines == 0) {
      lines = segments = 1;
    } else if (lines == t.lineBlockCount && segments == t.segmentBlockCount) {
      break;
    }
    if (segments < t.segmentBlockCount) {
      total += t.segmentBlockSize;
      ++segments;
    } else if (lines < t.lineBlockCount) {
      total += t.lineBlockSize;
      ++lines;
    }
  }
}

LoadFailure* failure = nullptr;

// The compressed blocks in file order: the information block, the note
// text, the phrase text, the line table, the line blocks, the segment
// blocks. A damaged one is named by its place in that order.
enum FirstBlock { infoBlock = 1, noteTextBlock, phraseTextBlock, lineTableBlock, firstLineBlock };

LoadOutcome Failed(ReadStatus status, int block, int64_t offset) {
  if (status != ReadStatus::damaged) return LoadOutcome::notReadable;
  if (failure) {
    failure->damagedBlock = block;
    failure->damagedOffset = offset;
  }
  return LoadOutcome::damaged;
}

// Decodes the line table's entries: the lines with text and, for each group
// of L entries, the no-text entries before it, in one pass. False where more
// lines have text than the line blocks hold.
bool DecodeLineTable(TitleStore& t, const std::vector<char>& lineBytes) {
  const int lineCount = t.displayLineCount, perGroup = t.linesPerBlock;
  int groups = std::max((lineCount + perGroup - 1) / perGroup, t.lineBlockCount);
  t.noTextBefore.assign(static_cast<size_t>(groups) + 1, 0);
  const auto* entries = reinterpret_cast<const uint8_t*>(lineBytes.data());
  LineEntry* decoded = t.lineTable.data();
  int noText = 0;
  size_t group = 0;
  for (int i = 0; i < lineCount; ++group) {
    for (int end = std::min(i + perGroup, lineCount); i < end; ++i) {
      decoded[i] = DecodeLineEntry(entries + size_t(i) * lineEntrySize);
      noText += decoded[i].textMark == noTextMark;
    }
    t.noTextBefore[group + 1] = noText;
  }
  // Groups past the last entry have every no-text entry before them.
  std::fill(t.noTextBefore.begin() + static_cast<std::ptrdiff_t>(group) + 1, t.noTextBefore.end(), noText);
  return lineCount - noText <= t.linesPerBlock * t.lineBlockCount;
}

// Sizes the caches and fills their first slots from the file.
LoadOutcome FillCaches(TitleStore& t) {
  SizeCaches(t);
  if (t.lineCache.slotCount == 0 || t.segmentCache.slotCount == 0) {
    t.lineCache.slotCount = t.segmentCache.slotCount = 0;
    return LoadOutcome::outOfMemory;
  }

  // The first segment slot, then every line slot, then the other segment
  // slots; later slots that cannot be had only make the cache smaller.
  int wantedLines = t.lineCache.slotCount;
  int wantedSegments = t.segmentCache.slotCount;
  t.lineCache.slotCount = 0;
  t.segmentCache.slotCount = 0;
  if (!TakeSlots(t.segmentCache, wantedSegments, t.segmentBlockSize) || !TakeSlot(t.segmentCache))
    return LoadOutcome::outOfMemory;
  t.segmentCache.slotCount = 1;
  const int firstSegmentBlock = firstLineBlock + t.lineBlockCount;
  if (ReadStatus status = FillSlot(t.segmentCache, t.segmentBlockOffsets, 0); status != ReadStatus::ok)
    return Failed(status, firstSegmentBlock, t.segmentBlockOffsets[0]);
  if (!TakeSlots(t.lineCache, wantedLines, t.lineBlockSize)) return LoadOutcome::outOfMemory;
  for (int i = 0; i < wantedLines; ++i) {
    if (!ProbeSlot(t.lineBlockSize) || !TakeSlot(t.lineCache)) {
      if (i == 0) return LoadOutcome::outOfMemory;
      break;
    }
    t.lineCache.slotCount = i + 1;
    if (ReadStatus status = FillSlot(t.lineCache, t.lineBlockOffsets, i); status != ReadStatus::ok)
      return Failed(status, firstLineBlock + i, t.lineBlockOffsets[static_cast<size_t>(i)]);
  }
  for (int i = 1; i < wantedSegments; ++i) {
    if (!ProbeSlot(t.segmentBlockSize) || !TakeSlot(t.segmentCache)) break;
    t.segmentCache.slotCount = i + 1;
    if (ReadStatus status = FillSlot(t.segmentCache, t.segmentBlockOffsets, i); status != ReadStatus::ok)
      return Failed(status, firstSegmentBlock + i, t.segmentBlockOffsets[static_cast<size_t>(i)]);
  }
  return LoadOutcome::loaded;
}

// The loader's steps; on any outcome but loaded, LoadTitleStore gives the
// store back.
LoadOutcome LoadSteps(const std::string& path) {
  TitleStore& t = titleStore;
  t.lineCache.slotCount = t.segmentCache.slotCount = 0;
  slotBytes = 0;

  t.path = path;
  t.file = OpenFileRead(t.path);
  if (!t.file) {
    if (failure) failure->errorNumber = OpenReadError(t.path);
    return LoadOutcome::notReadable;
  }
  titleOpen = true;

  TitleHeader header;
  std::array<std::string, infoTextCount> texts;
  if (ReadStatus status = ReadTitleHeader(t.file, header, texts); status != ReadStatus::ok) {
    if (failure && status != ReadStatus::damaged) failure->notATitle = true;
    return Failed(status, infoBlock, headerSize);
  }
  t.bookmarkSegment = header.bookmarkSegment;
  t.bookmarkWord = header.bookmarkWord;
  FillTitleInfo(texts, t.info);
  if (observer && observer->infoRead) observer->infoRead(t.info);
  Progress();

  TableArea table;
  std::string problem;
  if (!SeekAbsolute(t.file, header.tableOffset) || !ReadTableArea(t.file, table, problem))
    return LoadOutcome::notReadable;
  t.displayLineCount = table.displayLineCount;
  t.noteLineCount = table.noteLineCount;
  t.phraseCount = table.phraseCount;
  t.segmentCount = table.segmentCount;
  t.linesPerBlock = table.linesPerBlock;
  t.lineBlockCount = table.lineBlockCount;
  t.lineBlockSize = table.lineBlockSize;
  t.segmentsPerBlock = table.segmentsPerBlock;
  t.segmentBlockCount = table.segmentBlockCount;
  t.segmentBlockSize = table.segmentBlockSize;
  // The note text alone has a 32-bit size: more than the file can stand for
  // is a false one, more than the reader's budget more than it can hold.
  if (!TextFitsFile(t.file, table.noteTextSize)) return LoadOutcome::notReadable;
  if (table.noteTextSize >= static_cast<uint64_t>(MemoryBudget())) return LoadOutcome::outOfMemory;
  // An allocation that cannot be met throws; LoadTitleStore makes that outOfMemory.
  t.noteLineStarts.assign(size_t{table.noteLineCount} + 1, 0);
  t.phraseLineStarts.assign(size_t{table.phraseCount} + 1, 0);
  Progress();
  t.lineBlockOffsets = std::move(table.lineBlockOffsets);
  t.segmentBlockOffsets = std::move(table.segmentBlockOffsets);
  t.lineCache.blockNumbers.assign(t.lineBlockOffsets.size(), 0);
  t.segmentCache.blockNumbers.assign(t.segmentBlockOffsets.size(), 0);
  t.lineCache.slotOfBlock.assign(t.lineBlockOffsets.size(), -1);
  t.segmentCache.slotOfBlock.assign(t.segmentBlockOffsets.size(), -1);

  Progress();
  std::vector<char> lineBytes;
  size_t lineTableSize = size_t{table.displayLineCount} * lineEntrySize;
  int64_t offset = FilePosition(t.file);
  if (ReadStatus status = ExpandText(t.file, t.noteText, table.noteTextSize); status != ReadStatus::ok)
    return Failed(status, noteTextBlock, offset);
  ScanLineStarts(t.noteText, table.noteTextSize, t.noteLineStarts, t.noteLineCount);
  Progress();
  offset = FilePosition(t.file);
  if (ReadStatus status = ExpandText(t.file, t.phraseText, table.phraseTextSize); status != ReadStatus::ok)
    return Failed(status, phraseTextBlock, offset);
  ScanLineStarts(t.phraseText, table.phraseTextSize, t.phraseLineStarts, t.phraseCount);
  t.lineTable.assign(static_cast<size_t>(t.displayLineCount), LineEntry{});
  Progress();
  offset = FilePosition(t.file);
  if (ReadStatus status = ExpandText(t.file, lineBytes, lineTableSize); status != ReadStatus::ok)
    return Failed(status, lineTableBlock, offset);
  if (!DecodeLineTable(t, lineBytes)) return LoadOutcome::notReadable;
  return FillCaches(t);
}

}  // namespace

LoadOutcome LoadTitleStore(const std::string& path, const LoadObserver& loadObserver, LoadFailure* loadFailure) {
  CloseTitleStore();
  ++titleLoadCount;
  observer = &loadObserver;
  failure = loadFailure;
  if (failure) *failure = LoadFailure{};
  LoadOutcome outcome = LoadOutcome::outOfMemory;
  {
    // Out of memory a load gives everything back and says so; the program
    // goes on without the Title.
    AllocationFailuresThrow allocationFailuresThrow;
    try {
      outcome = LoadSteps(path);
    } catch (const std::bad_alloc&) {
      outcome = LoadOutcome::outOfMemory;
    }
  }
  observer = nullptr;
  failure = nullptr;
  if (outcome != LoadOutcome::loaded) CloseTitleStore();
  return outcome;
}

void CloseTitleStore() {
  if (!titleOpen) return;
  TitleStore& t = titleStore;
  CloseFile(t.file);
  TitleInfo info = t.info;
  int bookmarkSegment = t.bookmarkSegment;
  int bookmarkWord = t.bookmarkWord;
  t = TitleStore{};
  t.info = info;
  t.bookmarkSegment = bookmarkSegment;
  t.bookmarkWord = bookmarkWord;
  titleOpen = false;
}

void ResetTitleStoreState() {
  CloseTitleStore();
  titleStore = TitleStore{};
  titleLoadCount = 0;
  slotBytes = 0;
  observer = nullptr;
}
QV_RESET_ENTRY constexpr ModuleReset titleStoreReset{1, ResetTitleStoreState};

const char* NoteLine(int n) {
  if (!titleOpen || n < 1 || n > titleStore.noteLineCount) return "";
  return titleStore.noteText.data() + titleStore.noteLineStarts[static_cast<size_t>(n)];
}

const char* PhraseLine(int n) {
  if (!titleOpen || n < 1 || n > titleStore.phraseCount) return "";
  return titleStore.phraseText.data() + titleStore.phraseLineStarts[static_cast<size_t>(n)];
}

ReadStatus ReadTitleInfo(const std::string& path, TitleInfo& info) {
  FileStream* file = OpenFileRead(path);
  if (!file) return ReadStatus::unreadable;
  TitleHeader header;
  std::array<std::string, infoTextCount> texts;
  ReadStatus status = ReadTitleHeader(file, header, texts);
  CloseFile(file);
  info = TitleInfo{};
  if (status == ReadStatus::ok) FillTitleInfo(texts, info);
  return status;
}
