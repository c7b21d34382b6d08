// SPDX-License-Identifier: GPL-3.0-or-later
// The loaded Title: the Title store built by LoadTitleStore and given back
// by CloseTitleStore, the segment record and display line last fetched, and
// the operations that fetch them through the block caches.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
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

// The allocator of the cache slots, which leaves new bytes as they are:
// each slot is written by its block's expansion before anything reads it,
// so clearing megabytes first was work for nothing.
template <class T>
struct UncleanedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UncleanedAllocator<U>;
  };
  template <class U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Arguments>
  void construct(U* place, Arguments&&... arguments) {
    ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
  }
};

// One block cache: slots of expanded blocks in one buffer, the block each
// slot holds and the slot each block is held in.
struct BlockCache {
  int slotCount = 0;
  size_t slotSize = 0;                                      // one byte longer than a block: a slot ends in NUL
  std::vector<uint8_t, UncleanedAllocator<uint8_t>> slots;  // slot i at i * slotSize
  std::vector<uint16_t> blockNumbers;                       // 0xFFFF: none
  std::vector<int> slotOfBlock;                             // -1: not held
};

inline uint8_t* SlotData(BlockCache& cache, int slot) { return cache.slots.data() + size_t(slot) * cache.slotSize; }

struct TitleStore {
  FileStream* file = nullptr;
  std::string path;  // the loaded file, by which the bookmark write opens it again
  int bookmarkSegment = 0;
  int bookmarkWord = 0;
  TitleInfo info;
  int displayLineCount = 0;              // A
  int noteLineCount = 0;                 // B
  int phraseCount = 0;                   // P
  int segmentCount = 0;                  // D
  int linesPerBlock = 0;                 // L
  int lineBlockCount = 0;                // NL
  int lineBlockSize = 0;                 // ZL
  int segmentsPerBlock = 0;              // S
  int segmentBlockCount = 0;             // NS
  int segmentBlockSize = 0;              // ZS
  std::vector<char> noteText;            // CRs made NULs, a NUL after the end
  std::vector<uint32_t> noteLineStarts;  // index 0 unused
  std::vector<char> phraseText;
  std::vector<uint16_t> phraseLineStarts;  // index 0 unused
  std::vector<LineEntry> lineTable;
  std::vector<int> noTextBefore;  // no-text entries before each group of L line-table entries
  std::vector<uint32_t> lineBlockOffsets;
  std::vector<uint32_t> segmentBlockOffsets;
  BlockCache lineCache;
  BlockCache segmentCache;
};

// The translation is widened to 64 characters so the word pane can show two
// rows of 32.
constexpr int translationSize = 65;
constexpr int rootSize = 28;
constexpr int sentenceSize = 600;
constexpr int maxWordsPerSegment = 98;
constexpr int noteNumberCount = 11;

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

extern TitleStore titleStore;
extern int titleOpen;
// Goes up with every load: state kept across loads tells by it which Title
// its positions belong to.
extern int titleLoadCount;
extern SegmentRecord segmentRecord;
constexpr size_t lineTextSize = 599;  // the longest display line kept
extern char currentLine[lineTextSize + 1];
extern std::string titleDirectory;    // the folder the chooser lists
extern std::string titleFileName;     // the chosen file, relative to titleDirectory
extern std::string programDirectory;  // the folder of the running program

// What became of a load. Damaged is a block whose codes are corrupt; not
// readable covers a file that cannot be opened or breaks the format.
enum class LoadOutcome { loaded, notReadable, outOfMemory, damaged };

// What the loader tells while it works: the information texts once they are
// read, and one step for each part or block read after them.
struct LoadObserver {
  void (*infoRead)(const TitleInfo& info) = nullptr;
  void (*progress)() = nullptr;
};

// Why a load did not succeed, as far as the loader knows it.
struct LoadFailure {
  int errorNumber = 0;         // the file could not be opened: the system's reason
  bool notATitle = false;      // its start is not a Title's header and information block
  int damagedBlock = 0;        // the damaged compressed block, counted in file order from 1
  int64_t damagedOffset = -1;  // where that block starts
};

// Builds the Title store from the Title file at path, closing any Title open
// before. On any outcome but loaded, everything is given back, and failure,
// when given, says why.
LoadOutcome LoadTitleStore(const std::string& path, const LoadObserver& observer, LoadFailure* failure = nullptr);
// Closes the Title file and frees the store; nothing when none is open. The
// information texts and the bookmark numbers of the last Title stay.
void CloseTitleStore();
// Closes any Title and puts the store, the folders and names, the load count
// and the loader's bookkeeping back as at start-up.
void ResetTitleStoreState();

// Note line n and phrase line n (1-based) of the loaded Title.
const char* NoteLine(int n);
const char* PhraseLine(int n);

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

// The seven information texts of a Title file, for listing it.
ReadStatus ReadTitleInfo(const std::string& path, TitleInfo& info);
