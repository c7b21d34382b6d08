// Loading a Title into the Title store behind its loading screen, and
// giving it all back.
#include "title/title.h"

#include <algorithm>
#include <new>

#include "display/info_panes.h"
#include "display/reader_state.h"
#include "display/screen.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "shell/input.h"
#include "title/expander.h"
#include "title/title_format.h"

TitleStore titleStore;
int titleOpen = 0;
int loadingSpinnerStep = 0;
int titleLoadCount = 0;
std::string titleDirectory;
std::string titleFileName;

namespace {

constexpr int64_t overallMargin = 20000;
constexpr int64_t slotMargin = 16000;

int64_t slotBytes = 0;  // what the cache slots of this load have taken

void SpinnerStep() {
  static const char spinner[] = {'|', '/', '\xC4', '\\'};
  GotoXY(15, 24);
  WriteChar(static_cast<unsigned char>(spinner[loadingSpinnerStep]));
  loadingSpinnerStep = (loadingSpinnerStep + 1) % 4;
  if (CurrentPresenter()) CurrentPresenter()->Present();
}

// Writes a text from a Title or a file name cell by cell on one row: its
// bytes are shown as they are, never taken as cursor moves, and it is cut at
// the screen's edge.
void WriteLiteral(int column, int row, std::string_view text) {
  text = text.substr(0, static_cast<size_t>(screenColumns - column + 1));
  if (text.empty()) return;
  std::vector<unsigned char> cells;
  for (char c : text) {
    cells.push_back(static_cast<unsigned char>(c));
    cells.push_back(static_cast<unsigned char>(CurrentAttribute()));
  }
  WriteRect(column, row, column + static_cast<int>(text.size()) - 1, row, cells.data());
}

void DrawLoadingScreen(const TitleInfo& info) {
  static const char* const notice[] = {
      "This Title and its translations are protected by",
      "copyright and licensed for your own study only.",
      "Do not copy, sell or pass on the Title, in whole",
      "or in part, without its publisher's permission.",
      "Quorvane is a trademark of its makers.",
      "All rights reserved.",
  };
  static const int noticeRows[] = {14, 15, 17, 18, 19, 20};
  SetWindow(1, 1, screenColumns, screenRows);
  SelectRegularText();
  ClearWindow();
  DrawBox(2, 23, 7, 73, displayAttributes.borderLines, nullptr);
  SelectRegularText();
  WriteLiteral(18, 5, "Title:");
  WriteLiteral(32, 5, info.titleLine1);
  WriteLiteral(32, 6, info.titleLine2);
  WriteLiteral(18, 8, "Author:");
  WriteLiteral(32, 8, info.author);
  WriteLiteral(18, 9, "Translator:");
  WriteLiteral(32, 9, info.translator);
  WriteLiteral(18, 11, "Presented in Quorvane by");
  WriteLiteral(32, 12, info.presenter);
  for (int i = 0; i < 6; ++i) WriteLiteral(18, noticeRows[i], notice[i]);
  WriteLiteral(14, 24, "( ) Title Loading...");
}

// Shows why the load failed with the file's name, gives everything back and
// waits for a key.
int FailLoad(const char* before, const char* after) {
  std::string name = Utf8ToCp437(titleFileName);
  size_t room = static_cast<size_t>(screenColumns - 12 + 1) - std::string(before).size() - std::string(after).size();
  if (name.size() > room) name.resize(room);
  SetWindow(1, 1, screenColumns, screenRows);
  SelectRegularText();
  GotoXY(12, 24);
  ClearToEndOfRow();
  WriteLiteral(12, 24, std::string(before) + name + after);
  CloseTitle();
  mousePolling = 0;
  ReadInput();
  mousePolling = 1;
  return 0;
}

int OutOfMemory() { return FailLoad("Not enough memory to load ", " - press any key"); }
int NotReadable() { return FailLoad("", " is not a readable Title - press any key"); }

// A buffer of the Title store; false when the machine cannot give it. The
// counts of the format keep these buffers small, all but the note text.
template <class T>
bool Allocate(std::vector<T>& buffer, size_t count) {
  try {
    buffer.assign(count, T{});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The room a slot needs with the margin beside it; probed, not kept.
bool ProbeSlot(int64_t size) { return slotBytes + size + slotMargin <= MemoryBudget(); }

bool TakeSlot(BlockCache& cache, int size) {
  std::vector<uint8_t> buffer;
  if (!Allocate(buffer, static_cast<size_t>(size) + 1)) return false;
  cache.slots.push_back(std::move(buffer));
  slotBytes += size;
  return true;
}

// Fills slot i with block i during loading; false when the block does not fit.
bool FillSlot(BlockCache& cache, const std::vector<uint32_t>& offsets, int i, int size) {
  SpinnerStep();
  std::vector<uint8_t>& slot = cache.slots[static_cast<size_t>(i)];
  if (!SeekAbsolute(titleStore.file, offsets[static_cast<size_t>(i)])) return false;
  long length = ExpandBlock(titleStore.file, slot.data(), static_cast<size_t>(size));
  cache.blockNumbers[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
  return length >= 0;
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

}  // namespace

int LoadTitle() {
  HideCursor();
  CloseTitle();
  ++titleLoadCount;
  TitleStore& t = titleStore;
  t.lineCache.slotCount = t.segmentCache.slotCount = 0;
  readerState.cursorLine = 0;
  readerState.firstTextRow = 6;
  readerState.lastTextRow = 6;
  readerState.cursorColumn = 3;
  HelpTopic = 0;
  slotBytes = 0;

  t.path = JoinPath(titleDirectory, titleFileName);
  t.file = OpenFileRead(t.path);
  if (!t.file) return NotReadable();
  titleOpen = 1;

  TitleHeader header;
  std::array<std::string, infoTextCount> texts;
  if (!ReadTitleHeader(t.file, header, texts)) return NotReadable();
  t.bookmarkSegment = header.bookmarkSegment;
  t.bookmarkWord = header.bookmarkWord;
  FillTitleInfo(texts, t.info);
  DrawLoadingScreen(t.info);
  SpinnerStep();

  TableArea table;
  std::string problem;
  if (!SeekAbsolute(t.file, header.tableOffset) || !ReadTableArea(t.file, table, problem)) return NotReadable();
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
  // The note text alone has a 32-bit size: more than the reader's budget
  // is more than it can hold.
  if (table.noteTextSize >= static_cast<uint64_t>(MemoryBudget()) ||
      !Allocate(t.noteLineStarts, size_t{table.noteLineCount} + 1) ||
      !Allocate(t.phraseLineStarts, size_t{table.phraseCount} + 1))
    return OutOfMemory();
  SpinnerStep();
  t.lineBlockOffsets = std::move(table.lineBlockOffsets);
  t.segmentBlockOffsets = std::move(table.segmentBlockOffsets);
  if (!Allocate(t.lineCache.blockNumbers, t.lineBlockOffsets.size()) ||
      !Allocate(t.segmentCache.blockNumbers, t.segmentBlockOffsets.size()))
    return OutOfMemory();

  SpinnerStep();
  if (!ExpandText(t.file, t.noteText, table.noteTextSize)) return NotReadable();
  ScanLineStarts(t.noteText, table.noteTextSize, t.noteLineStarts, t.noteLineCount);
  SpinnerStep();
  if (!ExpandText(t.file, t.phraseText, table.phraseTextSize)) return NotReadable();
  ScanLineStarts(t.phraseText, table.phraseTextSize, t.phraseLineStarts, t.phraseCount);

  std::vector<char> lineBytes;
  size_t lineTableSize = size_t{table.displayLineCount} * lineEntrySize;
  if (!Allocate(t.lineTable, t.displayLineCount)) return OutOfMemory();
  SpinnerStep();
  if (!ExpandText(t.file, lineBytes, lineTableSize)) return NotReadable();
  int storedLines = 0;
  for (int i = 0; i < t.displayLineCount; ++i) {
    t.lineTable[static_cast<size_t>(i)] =
        DecodeLineEntry(reinterpret_cast<const uint8_t*>(lineBytes.data()) + size_t(i) * lineEntrySize);
    storedLines += t.lineTable[static_cast<size_t>(i)].textMark != noTextMark;
  }
  if (storedLines > t.linesPerBlock * t.lineBlockCount) return NotReadable();

  int groups = std::max((t.displayLineCount + t.linesPerBlock - 1) / t.linesPerBlock, t.lineBlockCount);
  if (!Allocate(t.noTextCounts, static_cast<size_t>(groups))) return OutOfMemory();
  for (int i = 0; i < t.displayLineCount; ++i)
    t.noTextCounts[static_cast<size_t>(i / t.linesPerBlock)] += t.lineTable[static_cast<size_t>(i)].textMark == noTextMark;

  SizeCaches(t);
  if (t.lineCache.slotCount == 0 || t.segmentCache.slotCount == 0) {
    t.lineCache.slotCount = t.segmentCache.slotCount = 0;
    return OutOfMemory();
  }

  // The first segment slot, then every line slot, then the other segment
  // slots; later slots that cannot be had only make the cache smaller.
  int wantedLines = t.lineCache.slotCount;
  int wantedSegments = t.segmentCache.slotCount;
  t.lineCache.slotCount = 0;
  t.segmentCache.slotCount = 0;
  if (!TakeSlot(t.segmentCache, t.segmentBlockSize)) return OutOfMemory();
  t.segmentCache.slotCount = 1;
  if (!FillSlot(t.segmentCache, t.segmentBlockOffsets, 0, t.segmentBlockSize)) return NotReadable();
  for (int i = 0; i < wantedLines; ++i) {
    if (!ProbeSlot(t.lineBlockSize) || !TakeSlot(t.lineCache, t.lineBlockSize)) {
      if (i == 0) return OutOfMemory();
      break;
    }
    t.lineCache.slotCount = i + 1;
    if (!FillSlot(t.lineCache, t.lineBlockOffsets, i, t.lineBlockSize)) return NotReadable();
  }
  for (int i = 1; i < wantedSegments; ++i) {
    if (!ProbeSlot(t.segmentBlockSize) || !TakeSlot(t.segmentCache, t.segmentBlockSize)) break;
    t.segmentCache.slotCount = i + 1;
    if (!FillSlot(t.segmentCache, t.segmentBlockOffsets, i, t.segmentBlockSize)) return NotReadable();
  }

  readerState.currentSegment = 1;
  readerState.currentWord = 1;
  ClearRow(24);
  GotoXY(27, 24);
  WriteText("Press any key to continue.");
  FetchSegment(1);
  ReadInput();
  return 1;
}

void CloseTitle() {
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
  ReleaseNotesLines();
  readerState.currentSegment = 0;
  readerState.currentWord = 0;
  titleOpen = 0;
}

const char* NoteLine(int n) {
  if (!titleOpen || n < 1 || n > titleStore.noteLineCount) return "";
  return titleStore.noteText.data() + titleStore.noteLineStarts[static_cast<size_t>(n)];
}

const char* PhraseLine(int n) {
  if (!titleOpen || n < 1 || n > titleStore.phraseCount) return "";
  return titleStore.phraseText.data() + titleStore.phraseLineStarts[static_cast<size_t>(n)];
}

bool ReadTitleInfo(const std::string& path, TitleInfo& info) {
  FileStream* file = OpenFileRead(path);
  if (!file) return false;
  TitleHeader header;
  std::array<std::string, infoTextCount> texts;
  bool ok = ReadTitleHeader(file, header, texts);
  CloseFile(file);
  info = TitleInfo{};
  if (ok) FillTitleInfo(texts, info);
  return ok;
}
