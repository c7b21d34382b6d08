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

// A letter and the marks after it become the letter that holds them, in
// either order of the marks; what has no such letter, and what is not
// UTF-8, stays byte for byte.
TEST(Utf8Letters, MarksAreJoinedToTheirLetters) {
  struct Case {
    std::string text, composed;
  } cases[] = {
      {"cafe\u0301", "café"},
      {"Man\u0303ana, \u00BFque\u0301?", "Mañana, ¿qué?"},
      {"A\u030Angstro\u0308m", "Ångström"},
      {"C\u0327a", "Ça"},
      {"a\u0323\u0302 a\u0302\u0323", "\u1EAD \u1EAD"},            // the marks in either order
      {"\u212B", "Å"},                                             // the ångström sign is the letter
      {"\u03B1\u0301 \u0438\u0306", "ά й"},                        // Greek and Cyrillic
      {"x\u0301 q\u0303", "x\u0301 q\u0303"},                      // no letter holds these
      {"\u0301a", "\u0301a"},                                      // a mark with no letter before it
      {"\u1100\u1161\u11A8 \u1112\u1161\u11AB", "\uAC01 \uD55C"},  // Hangul jamo make syllables
      {"Mañana, ¿qué? Ça ΟΔΟΣ 中文 \U0001F600", "Mañana, ¿qué? Ça ΟΔΟΣ 中文 \U0001F600"},
      {"plain ASCII text\n\n", "plain ASCII text\n\n"},
      {"\uFFFD e\u0301", "\uFFFD é"},                            // a replacement character is text
      {"caf\xE9 e\u0301", "caf\xE9 é"},                          // a Latin-1 byte stays, the rest joins
      {"e\xCC\x81 e\xCC", "é e\xCC"},                            // a mark cut short at the end
      {"e\x80\u0301", "e\x80\u0301"},                            // a stray byte parts a mark from its letter
      {"\xED\xA0\x80o\u0308\xC0\xAF", "\xED\xA0\x80ö\xC0\xAF"},  // a surrogate, an overlong "/"
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Composed(c.text), c.composed) << c.text;
  // A long text, composed in parts, with marks at every place a part may end.
  std::string marks, letters;
  for (int i = 0; i < 40000; ++i) {
    marks += i % 3 ? "cafe\u0301 " : "\u1100\u1161\u11A8a\u0323\u0302";
    letters += i % 3 ? "café " : "\uAC01\u1EAD";
  }
  EXPECT_EQ(Composed(marks), letters);
}

}  // namespace
