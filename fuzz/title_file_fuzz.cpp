// SPDX-License-Identifier: GPL-3.0-or-later
// A whole Title from arbitrary bytes, as the reader loads it and as qvtool
// reads it. The reader's cache gets a tiny budget, so that every line and
// segment fetched afterwards refills a slot from the file.
#include <cstring>

#include "fuzz_input.h"
#include "platform/files.h"
#include "title/text_access.h"
#include "title/title_format.h"
#include "title/title_source.h"
#include "title_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartExpander() ? 0 : 1; }

namespace {

// Lines near both ends and a sample between: finding line n walks the line
// table from the start, and every line of a table of 32767 would be slow.
bool Sampled(int n, int count) { return n < 64 || n >= count - 64 || n % 97 == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = WriteFuzzInput(data, size);
  TitleInfo info;
  ReadTitleInfo(path, info);

  SetMemoryBudget(40000);
  if (LoadTitleStore(path, LoadObserver{}) == LoadOutcome::loaded) {
    const TitleStore& t = titleStore;
    FUZZ_REQUIRE(t.lineCache.slotCount >= 1 && t.segmentCache.slotCount >= 1, "a loaded Title has a slot of each kind");
    for (int n = 0; n < t.displayLineCount; ++n)
      if (Sampled(n, t.displayLineCount)) {
        FetchLine(n);
        FUZZ_REQUIRE(memchr(currentLine, 0, sizeof currentLine), "the line ends in its buffer");
      }
    for (int n = 1; n <= t.segmentCount; ++n)
      if (Sampled(n, t.segmentCount)) FetchSegment(n);
    for (int n = 0; n <= t.noteLineCount + 1; ++n) NoteLine(n);
    for (int n = 0; n <= t.phraseCount + 1; ++n) PhraseLine(n);
  }
  CloseTitleStore();

  TitleImage image;
  std::string problem;
  if (ReadTitleImage(path, image, problem)) {
    CheckTitleImage(image);
    TitleSource source;
    RecoverTitleSource(image, source, problem);
  }
  return 0;
}
