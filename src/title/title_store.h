// SPDX-License-Identifier: GPL-3.0-or-later
// The loaded Title: the Title store built by LoadTitleStore and given back
// by CloseTitleStore, with its block caches.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "title/expander.h"
#include "title/title_format.h"

struct FileStream;


struct FileStream;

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

extern TitleStore titleStore;
extern bool titleOpen;
// Goes up with every load: state kept across loads tells by it which Title
// its positions belong to.
extern int titleLoadCount;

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
// Closes any Title and puts the store, the load count and the loader's
// bookkeeping back as at start-up.
void ResetTitleStoreState();

// Note line n and phrase line n (1-based) of the loaded Title.
const char* NoteLine(int n);
const char* PhraseLine(int n);

// The seven information texts of a Title file, for listing it.
ReadStatus ReadTitleInfo(const std::string& path, TitleInfo& info);
