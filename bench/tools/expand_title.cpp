// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-process expansion the comparison times: loads a Title as the
// reader does with room for every block, so that every block is expanded
// once. With --write OUT it writes instead what the blocks expand to, one
// after another, for the peer to compress and expand; with --memory it
// prints its peak resident size and what the store holds, in kilobytes.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "title/expander.h"
#include "title/title.h"
#include "title/title_format.h"

namespace {

bool WriteExpandedBlocks(const std::string& path, const std::string& out) {
  FileStream* file = OpenFileRead(path);
  if (!file) return false;
  TitleHeader header;
  std::array<std::string, infoTextCount> texts;
  TableArea table;
  std::string problem;
  if (ReadTitleHeader(file, header, texts) != ReadStatus::ok || !SeekAbsolute(file, header.tableOffset) ||
      !ReadTableArea(file, table, problem))
    return false;
  std::vector<uint8_t> all, block;
  auto expand = [&](size_t room) {
    block.resize(std::max<size_t>(room, 1));
    long length = ExpandBlock(file, block.data(), block.size());
    if (length < 0) return false;
    all.insert(all.end(), block.begin(), block.begin() + length);
    return true;
  };
  bool ok = expand(table.noteTextSize) && expand(table.phraseTextSize) &&
            expand(size_t{table.displayLineCount} * lineEntrySize);
  for (uint32_t offset : table.lineBlockOffsets) ok = ok && SeekAbsolute(file, offset) && expand(table.lineBlockSize);
  for (uint32_t offset : table.segmentBlockOffsets)
    ok = ok && SeekAbsolute(file, offset) && expand(table.segmentBlockSize);
  CloseFile(file);
  return ok && WriteFileAtomically(out, all);
}

}  // namespace

int main(int argc, char** argv) {
  bool memory = argc == 3 && std::strcmp(argv[2], "--memory") == 0;
  if (argc != 2 && !memory && !(argc == 4 && std::strcmp(argv[2], "--write") == 0)) {
    std::fprintf(stderr, "usage: expand_title FILE.QV1 [--write OUT | --memory]\n");
    return 2;
  }
  if (!StartExpander()) return 1;
  if (argc == 4) return WriteExpandedBlocks(argv[1], argv[3]) ? 0 : 1;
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
