// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-process expansion the comparison times: loads a Title as the
// reader does with room for every block, so that every block is expanded
// once. With --write OUT it writes instead what the blocks expand to, one
// after another, for the peer to compress and expand; with --codes it
// prints how many codes those blocks and the information block hold (the
// end codes counted); with --memory it prints its peak resident size and
// what the store holds, in kilobytes.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "title/expander.h"
#include "title/title_store.h"
#include "title/title_format.h"

namespace {

// Expands the texts, the line blocks and the segment blocks into all, one
// after another, and counts their codes and the information block's.
bool ExpandEveryBlock(const std::string& path, std::vector<uint8_t>& all, size_t& codes) {
  FileStream* file = OpenFileRead(path);
  if (!file) return false;
  TitleHeader header;
  std::array<std::string, infoTextCount> texts;
  TableArea table;
  std::string problem;
  if (ReadTitleHeader(file, header, texts) != ReadStatus::ok || !SeekAbsolute(file, header.tableOffset) ||
      !ReadTableArea(file, table, problem))
    return false;
  std::vector<uint8_t> block;
  codes = 0;
  // A block of k codes is 3 (k + 1) / 2 bytes, rounded down; the expander
  // leaves the file at the byte after it.
  auto expand = [&](size_t room, bool kept) {
    block.resize(std::max<size_t>(room, 1));
    int64_t start = FilePosition(file);
    long length = ExpandBlock(file, block.data(), block.size());
    if (length < 0) return false;
    codes += static_cast<size_t>((2 * (FilePosition(file) - start) + 2) / 3 - 1);
    if (kept) all.insert(all.end(), block.begin(), block.begin() + length);
    return true;
  };
  int64_t textStart = FilePosition(file);
  bool ok = SeekAbsolute(file, headerSize) && expand(infoAreaSize, false) && SeekAbsolute(file, textStart) &&
            expand(table.noteTextSize, true) && expand(table.phraseTextSize, true) &&
            expand(size_t{table.displayLineCount} * lineEntrySize, true);
  for (uint32_t offset : table.lineBlockOffsets)
    ok = ok && SeekAbsolute(file, offset) && expand(table.lineBlockSize, true);
  for (uint32_t offset : table.segmentBlockOffsets)
    ok = ok && SeekAbsolute(file, offset) && expand(table.segmentBlockSize, true);
  CloseFile(file);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  bool memory = argc == 3 && std::strcmp(argv[2], "--memory") == 0;
  bool codes = argc == 3 && std::strcmp(argv[2], "--codes") == 0;
  if (argc != 2 && !memory && !codes && !(argc == 4 && std::strcmp(argv[2], "--write") == 0)) {
    std::fprintf(stderr, "usage: expand_title FILE.QV1 [--write OUT | --codes | --memory]\n");
    return 2;
  }
  if (!StartExpander()) return 1;
  if (argc == 4 || codes) {
    std::vector<uint8_t> all;
    size_t count = 0;
    if (!ExpandEveryBlock(argv[1], all, count)) return 1;
    if (codes) return std::printf("%zu\n", count) < 0;
    return WriteFileAtomically(argv[3], all) ? 0 : 1;
  }
  LoadObserver observer;
  if (LoadTitleStore(argv[1], observer) != LoadOutcome::loaded) return 1;
  bool whole = titleStore.lineCache.slotCount == titleStore.lineBlockCount &&
               titleStore.segmentCache.slotCount == titleStore.segmentBlockCount;
  if (memory) {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const TitleStore& t = titleStore;
    size_t held = t.lineCache.slots.size() + t.segmentCache.slots.size() + t.noteText.size() + t.phraseText.size();
    std::printf("%ld %zu\n", usage.ru_maxrss, held / 1024);
  }
  CloseTitleStore();
  return whole ? 0 : 1;
}
