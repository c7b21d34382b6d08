// SPDX-License-Identifier: GPL-3.0-or-later
// Letters and cases of words in every script: what is a letter, what is a
// capital, and the small letters of a word, where one may grow longer.
#include <gtest/gtest.h>

#include "utf8_text.h"

namespace {

enum class Kind { none, letterOrDigit, upper, lower };

TEST(Utf8Letters, ClassesAcrossScripts) {
  struct Case {
    char32_t c;
    Kind kind;  // upper and lower are letters as well
    const char* what;
  } cases[] = {
      {U'a', Kind::lower, "ASCII small"},
      {U'Z', Kind::upper, "ASCII capital"},
      {U'7', Kind::letterOrDigit, "ASCII digit"},
      {U'-', Kind::none, "hyphen"},
      {0xB7, Kind::none, "middle dot of Catalan l·l"},
      {0xC0, Kind::upper, "À"},
      {0xD7, Kind::none, "multiplication sign"},
      {0xF7, Kind::none, "division sign"},
      {0xDF, Kind::lower, "ß"},
      {0x1E9E, Kind::upper, "capital ß"},
      {U'I', Kind::upper, "dotless capital I"},
      {U'i', Kind::lower, "dotted small i"},
      {0x130, Kind::upper, "dotted capital İ"},
      {0x131, Kind::lower, "dotless small ı"},
      {0x152, Kind::upper, "Œ"},
      {0x1C5, Kind::letterOrDigit, "title case ǅ"},
      {0x300, Kind::none, "combining grave"},
      {0x301, Kind::none, "combining acute"},
      {0x308, Kind::none, "combining diaeresis"},
      {0x3A3, Kind::upper, "Greek Σ"},
      {0x3C2, Kind::lower, "Greek final ς"},
      {0x3C9, Kind::lower, "Greek ω"},
      {0x37E, Kind::none, "Greek question mark"},
      {0x387, Kind::none, "Greek ano teleia"},
      {0x416, Kind::upper, "Cyrillic Ж"},
      {0x436, Kind::lower, "Cyrillic ж"},
      {0x483, Kind::none, "Cyrillic combining titlo"},
      {0x5D0, Kind::letterOrDigit, "Hebrew alef, without case"},
      {0x661, Kind::letterOrDigit, "Arabic-Indic digit one"},
      {0x964, Kind::none, "Devanagari danda"},
      {0x2014, Kind::none, "em dash"},
      {0x4E2D, Kind::letterOrDigit, "CJK ideograph"},
      {0xFFFD, Kind::none, "replacement character"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLetterOrDigit(c.c), c.kind != Kind::none) << c.what;
    EXPECT_EQ(IsUpper(c.c), c.kind == Kind::upper) << c.what;
    EXPECT_EQ(IsLower(c.c), c.kind == Kind::lower) << c.what;
  }
}

TEST(Utf8Letters, SmallLettersByTheFullMapping) {
  struct Case {
    std::string text, lower, lowerFirst;
  } cases[] = {
      {"ÀÉÎÕÜ", "àéîõü", "àÉÎÕÜ"},
      {"Œuvre", "œuvre", "œuvre"},
      {"ΟΔΟΣ", "οδος", "οΔΟΣ"},  // the last sigma is the final one
      {"Σοφία", "σοφία", "σοφία"},
      {"ЖУК", "жук", "жУК"},
      {"İzmir", "i\u0307zmir", "i\u0307zmir"},  // two letters for one
      {"Izmir", "izmir", "izmir"},
      {"ılık", "ılık", "ılık"},
      {"STRASSE", "strasse", "sTRASSE"},
      {"\u1E9E", "ß", "ß"},
      {"ß", "ß", "ß"},
      {"ǅemal", "ǆemal", "ǆemal"},
      {"E\u0301TE\u0301", "e\u0301te\u0301", "e\u0301TE\u0301"},
      {"I", "i", "I"},  // the English "I" keeps its capital
      {"I am", "i am", "I am"},
      {"123 ABC", "123 abc", "123 ABC"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LowerCase(c.text), c.lower) << c.text;
    EXPECT_EQ(LowerFirst(c.text), c.lowerFirst) << c.text;
  }
}

TEST(Utf8Letters, WordsKeepTheirMarksAndScripts) {
  struct Case {
    std::string word, bare;
    bool letters;
  } cases[] = {
      {"«cafe\u0301»,", "cafe\u0301", true},  // the accent after the last letter
      {"x\u0301\u0323.", "x\u0301\u0323", true},
      {"\u0301abc", "abc", true},  // a mark with no letter before it
      {"(Σοφία)", "Σοφία", true},
      {"«Жук»;", "Жук", true},
      {"3×4", "3×4", true},
      {"×÷", "", false},
      {"\u0301", "", false},
      {"—", "", false},
      {"«中文»", "中文", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BareWord(c.word), c.bare) << c.word;
    EXPECT_EQ(HasLetterOrDigit(c.word), c.letters) << c.word;
  }
}

}  // namespace
