// SPDX-License-Identifier: GPL-3.0-or-later
// The byte table that prints long Title texts gives what the whole rule
// gives, wherever a byte stands among printable ASCII.
#include <gtest/gtest.h>

#include <random>

#include "printable_text.h"

namespace {

std::string Appended(const std::string& text) {
  std::string room(text.size() * printableBytesPerByte, '\0');
  char* end = AppendPrintable(room.data(), text);
  return room.substr(0, static_cast<size_t>(end - room.data()));
}

TEST(PrintableText, EveryByteAtEveryPlaceOfAnAsciiRun) {
  // Eight bytes go at once, so each byte is tried at each of the eight
  // places, inside runs that are otherwise plain.
  for (int b = 0; b < 256; ++b) {
    for (size_t place = 0; place < 17; ++place) {
      std::string text(17, 'x');
      text[place] = static_cast<char>(b);
      EXPECT_EQ(Appended(text), Printable(text)) << "byte " << b << " at " << place;
    }
  }
  EXPECT_EQ(Appended(""), "");
  EXPECT_EQ(Appended("\x14"), "\xC2\xB6");  // the line-end mark, ¶
}

TEST(PrintableText, RandomTexts) {
  std::mt19937 random(3);
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 40, ' ');
    // Mostly printable ASCII, as a story is, with the rest of the bytes among it.
    for (char& c : text) c = static_cast<char>(random() % 4 ? 0x20 + random() % 95 : random() % 256);
    EXPECT_EQ(Appended(text), Printable(text)) << text;
  }
}

}  // namespace
