// SPDX-License-Identifier: GPL-3.0-or-later
// The locate dialog's field: any text parses to a segment and a word the
// dialog can judge (0 to just above 32767, the word at least 1). The bytes
// after the first NUL are a line table, which the search for a location's
// line must answer within, however damaged.
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/locate.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* nul = static_cast<const uint8_t*>(memchr(data, 0, size));
  size_t textSize = nul ? size_t(nul - data) : size;
  ParsedLocation location = ParseLocation(std::string(reinterpret_cast<const char*>(data), textSize));
  FUZZ_REQUIRE(location.segment >= 0 && location.segment <= 32768, "the segment is 0 to 32768");
  FUZZ_REQUIRE(location.word >= 1 && location.word <= 32768, "the word is 1 to 32768");
  if (!nul) return 0;
  std::vector<LineEntry> table;
  for (const uint8_t* p = nul + 1; p + 4 <= data + size; p += 4) {
    int16_t segment = static_cast<int16_t>(p[0] | p[1] << 8);
    int16_t word = static_cast<int16_t>(p[2] | p[3] << 8);
    table.push_back({segment < 0 ? noTextMark : 0u, segment < 0 ? int16_t{-1} : segment, word});
  }
  int line = FindLocationLine(table, static_cast<int>(location.segment), static_cast<int>(location.word));
  FUZZ_REQUIRE(table.empty() ? line == 0 : line >= 0 && size_t(line) < table.size(), "the line is in the table");
  return 0;
}
