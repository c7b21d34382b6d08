// SPDX-License-Identifier: GPL-3.0-or-later
// The segment record parser on arbitrary bytes: every field it fills stays
// within its array and ends in a NUL, and the word count within its limit.
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "title/text_access.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string record(reinterpret_cast<const char*>(data), size);
  static SegmentRecord r;
  ParseSegmentRecord(record.c_str(), r);
  FUZZ_REQUIRE(r.wordCount >= 0 && r.wordCount <= maxWordsPerSegment, "the word count is 0 to 98");
  FUZZ_REQUIRE(memchr(r.sentence, 0, sizeof r.sentence), "the sentence ends in its field");
  for (int i = 1; i <= r.wordCount; ++i) {
    FUZZ_REQUIRE(memchr(r.translation[i], 0, sizeof r.translation[i]), "a translation ends in its field");
    FUZZ_REQUIRE(memchr(r.root[i], 0, sizeof r.root[i]), "a root ends in its field");
    FUZZ_REQUIRE(r.phraseNumber[i] >= -32768 && r.phraseNumber[i] <= 32767, "a phrase number is 16 bits");
  }
  return 0;
}
