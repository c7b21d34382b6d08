// SPDX-License-Identifier: GPL-3.0-or-later
// Control characters of a Title shown as the reader shows them, so that
// printed text never carries one to a terminal or into a table.
#include <gtest/gtest.h>

#include "control_glyphs.h"

using namespace std::string_literals;

namespace {

TEST(ControlGlyphs, EveryControlBecomesAGlyph) {
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"plain día ¶", "plain día ¶"},
      {"\x1B]0;owned\x07", "←]0;owned•"},
      {"\x1B[2J", "←[2J"},
      {"two\nlines\r", "two◙lines♪"},
      {"tab\there", "tab○here"},
      {"del\x7F", "del⌂"},
      {"nul\0end"s, "nul end"},
      {"c1 \xC2\x9B"
       "1m \xC2\x85",
       "c1 �1m �"},
      {"lone \x9B byte \xC3", "lone � byte �"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShowControlCharacters(c.text), c.shown) << c.text;
}

TEST(ControlGlyphs, NoControlByteSurvives) {
  std::string every;
  for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  std::string shown = ShowControlCharacters(every);
  for (size_t i = 0; i < shown.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(shown[i]);
    EXPECT_FALSE(c < 0x20 || c == 0x7F) << "byte " << static_cast<int>(c) << " at " << i;
    if (c == 0xC2 && i + 1 < shown.size()) {
      EXPECT_GE(static_cast<unsigned char>(shown[i + 1]), 0xA0) << "a C1 control at " << i;
    }
  }
}

}  // namespace
