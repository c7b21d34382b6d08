// SPDX-License-Identifier: GPL-3.0-or-later
// Laying an authored Title out into display lines, line-table entries and
// segment records, and reading the source back from them.
#include <gtest/gtest.h>

#include <memory>

#include "title_support.h"

namespace {

// Builds small Titles in memory, lays them out with BuildTitleImage and compares the resulting
// lines, table entries and records with values worked out by hand. Some tests alter the image
// before RecoverTitleSource turns it back into words; others alter the source and expect a
// refusal. The builders report failure by returning false and filling the problem string, which
// the assertions print. Authored paragraphs, segments and words are indexed from 0, while the line
// table, the records and the messages count segments and words from 1.
WordSource Word(const std::string& text, const std::string& translation) {
  WordSource word;
  word.text = text;
  word.translation = translation;
  return word;
}

// A segment of words of the given lengths, each a letter repeated.
SegmentSource Words(std::initializer_list<int> lengths) {
  // The letter follows from the length, so an expected line shows which word it holds: 35 % 26 is
  // 9 and gives 'j', 64 % 26 is 12 and gives 'm'. Lengths that differ by 26 would share a letter.
  SegmentSource segment;
  for (int length : lengths)
    segment.words.push_back(Word(std::string(static_cast<size_t>(length), static_cast<char>('a' + length % 26)), "t"));
  return segment;
}

TEST(TitleLayout, WrapsAt76WithIndentAndBlankLines) {
  TitleSource source;
  // 5 + 35 + 1 + 35 = 76 fits; the next word wraps. The next segment goes on
  // the same line; a new paragraph starts after a line without text.
  source.paragraphs = {{Words({35, 35, 10}), Words({64, 11})}, {Words({3})}};
  TitleImage image;
  std::string problem;
  ASSERT_TRUE(BuildTitleImage(source, image, problem)) << problem;
  ASSERT_EQ(image.storedLines.size(), 4u);
  EXPECT_EQ(image.storedLines[0], "     " + std::string(35, 'j') + " " + std::string(35, 'j'));
  EXPECT_EQ(image.storedLines[0].size(), 76u);
  // Words of two segments share this line: 10 + 1 + 64 = 75 characters. Adding a blank and the
  // 11-letter word would make 87, so that word wraps.
  EXPECT_EQ(image.storedLines[1], std::string(10, 'k') + " " + std::string(64, 'm'));
  EXPECT_EQ(image.storedLines[2], std::string(11, 'l'));
  EXPECT_EQ(image.storedLines[3], "     ddd");
  // One entry more than the stored lines, because the blank line between paragraphs exists only in
  // the table.
  ASSERT_EQ(image.lineTable.size(), 5u);
  // Each pair is the segment and word that begin the display line. The second line starts with
  // word 3 of segment 1, although segment 2 also begins on it. Segment numbers run on across
  // paragraphs, so the last line belongs to segment 3, and a line without text has -1 and 0.
  const int expected[][2] = {{1, 1}, {1, 3}, {2, 2}, {-1, 0}, {3, 1}};
  for (size_t n = 0; n < 5; ++n) {
    EXPECT_EQ(image.lineTable[n].lineSegment, expected[n][0]) << n;
    EXPECT_EQ(image.lineTable[n].lineWord, expected[n][1]) << n;
  }
  EXPECT_EQ(image.lineTable[3].textMark, noTextMark);

  // Reading the source back leaves the reader's segment record alone.
  segmentRecord = SegmentRecord{};
  TitleSource back;
  ASSERT_TRUE(RecoverTitleSource(image, back, problem)) << problem;
  EXPECT_EQ(segmentRecord.wordCount, 0);
  EXPECT_STREQ(segmentRecord.translation[1], "");
  ASSERT_EQ(back.paragraphs.size(), 2u);
  ASSERT_EQ(back.paragraphs[0].size(), 2u);
  // This word stands in the middle of a stored line, so finding it means noticing where segment 1
  // runs out of words.
  EXPECT_EQ(back.paragraphs[0][1].words[0].text, std::string(64, 'm'));
}

// Titles written by other tools lay their lines out in ways our own layout
// never does; reading the source back must still find every word.
TEST(TitleLayout, ReadsBackLinesLaidOutElsewhere) {
  struct Case {
    const char* name;
    // Alters a freshly built image in place; the three indexes and the text then name one word
    // that must still be recovered.
    void (*change)(TitleImage&);
    size_t paragraph, segment, word;
    std::string text;
  };
  const Case cases[] = {
      {"a line without text inside a segment",
       [](TitleImage& image) {
         // The new entry goes in front of entry 3, which continues segment 3, so the empty line
         // falls between two words of one segment and must not count as a paragraph break.
         image.lineTable.insert(image.lineTable.begin() + 3, LineEntry{noTextMark, -1, 0});
       },
       1, 0, 39, "palabra39"},
      {"control bytes inside words, which show as characters",
       [](TitleImage& image) { image.storedLines[0] = "     El ga\tto ne\x0Bgro du\f\rerme. La casa es grande."; }, 0,
       0, 3, "du\f\rerme."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new image, so one change can't carry over into the next.
    TitleImage image;
    std::string problem;
    ASSERT_TRUE(BuildTitleImage(SmallTitleSource(), image, problem)) << problem;
    // These two checks guard the insertion at entry 3: if the fixture wrapped differently, the
    // empty line might land between segments and the case would test nothing.
    ASSERT_EQ(image.lineTable[3].lineSegment, 3);
    ASSERT_GT(image.lineTable[3].lineWord, 1);
    c.change(image);
    TitleSource back;
    ASSERT_TRUE(RecoverTitleSource(image, back, problem)) << problem;
    ASSERT_EQ(back.paragraphs.size(), 2u);
    // The count catches words split or lost elsewhere in the segment: tabs, form feeds and
    // carriage returns must not separate words, so the first segment keeps 4.
    ASSERT_EQ(back.paragraphs[c.paragraph][c.segment].words.size(), c.paragraph == 0 ? 4u : 40u);
    EXPECT_EQ(back.paragraphs[c.paragraph][c.segment].words[c.word].text, c.text);
  }
}

TEST(TitleLayout, DisplayLineFaults) {
  // An empty fault means the line is accepted. Blanks alone and trailing blanks pass, but a run of
  // blanks between words does not, and 76 characters is the last length allowed.
  const std::pair<std::string, const char*> cases[] = {
      {"", ""},
      {"     ", ""},
      {"uno dos", ""},
      {"     uno dos", ""},
      {"uno dos   ", ""},
      {std::string(76, 'a'), ""},
      {std::string(77, 'a'), "longer than 76 characters"},
      {"  uno", "indented by neither 0 nor 5 blanks"},
      {"uno  dos", "words not separated by single blanks"},
      {"     uno    dos ", "words not separated by single blanks"},
  };
  for (const auto& [line, fault] : cases) EXPECT_EQ(DisplayLineFault(line), fault) << "'" << line << "'";
}

TEST(TitleLayout, RecordsCarryEveryWordField) {
  SegmentSource segment = MakeSegment("uno=one dos=two_words", "One, two.");
  segment.words[0].root = "uno";
  segment.words[0].infinitive = true;
  segment.words[0].phrase = 2;
  segment.words[0].rootNote = 3;
  segment.words[0].notes = {4, 5};
  // In the expected record, 7 is the segment number, 9 the length of "One, two." and 2 the word
  // count. Y2 marks an infinitive in phrase 2, and "3 4 5" is the root note followed by the notes.
  // The literal is split after \xFF because a following digit such as 3 would be read as part of
  // the hex escape.
  EXPECT_EQ(EncodeSegmentRecord(segment, 7),
            "7 9 2 Y2\xFF"
            "3 4 5\xFF"
            "one\1uno\2N\xFF\xFFtwo words\n One, two.");
  auto parsed = std::make_unique<SegmentRecord>();
  ParseSegmentRecord(EncodeSegmentRecord(segment, 7).c_str(), *parsed);
  // The parsed record counts words and notes from 1, so this is the second note of the first word.
  EXPECT_EQ(parsed->noteNumbers[1][2], 5);
  EXPECT_STREQ(parsed->translation[2], "two words");
}

// Each limit refused with its place, and the largest that is allowed kept.
TEST(TitleLayout, LimitsAreRefusedWithTheirPlace) {
  struct Case {
    const char* name;
    void (*change)(TitleSource&);
    // Null means that the changed source must still build.
    const char* message;
  };
  // Each change should break one limit only. The 40 long translations, for example, stay well
  // under 98 words but hold 1600 bytes, so the byte limit is what refuses them.
  const Case cases[] = {
      {"98 words", [](TitleSource& s) { s.paragraphs[0][0].words.resize(98, Word("w", "t")); }, nullptr},
      {"99 words", [](TitleSource& s) { s.paragraphs[0][0].words.resize(99, Word("w", "t")); },
       "paragraphs[0][0] (segment 1): a segment needs 1 to 98 words"},
      {"the last phrase", [](TitleSource& s) { s.paragraphs[0][0].words[0].phrase = 2; }, nullptr},
      {"one past the last phrase", [](TitleSource& s) { s.paragraphs[0][0].words[0].phrase = 3; },
       "phrase 3 does not exist"},
      {"11 notes", [](TitleSource& s) { s.paragraphs[0][0].words[0].notes.assign(11, 1); },
       "(segment 1, word 1): more than 10 notes"},
      {"long root", [](TitleSource& s) { s.paragraphs[0][0].words[1].root = std::string(28, 'r'); },
       "words[1] (segment 1, word 2): the root is longer than 27"},
      {"missing phrase", [](TitleSource& s) { s.paragraphs[0][0].words[0].phrase = 9; }, "phrase 9 does not exist"},
      {"long sentence", [](TitleSource& s) { s.paragraphs[0][0].sentence = std::string(600, 's'); },
       "paragraphs[0][0] (segment 1).sentence"},
      {"long title", [](TitleSource& s) { s.info[0] = std::string(41, 't'); }, "info.title: longer than 40"},
      {"info too long together",
       [](TitleSource& s) {
         // The lengths add up to 40 + 15 + 15 + 40 + 30 + 30 = 170, the figure in the message, so
         // it counts the texts without any separators.
         s.info = {std::string(40, 'a'),
                   std::string(15, 'b'),
                   std::string(15, 'c'),
                   std::string(40, 'd'),
                   std::string(30, 'e'),
                   std::string(30, 'f'),
                   ""};
       },
       "info: the seven texts take 170 characters, more than 143"},
      {"empty paragraph", [](TitleSource& s) { s.paragraphs.push_back({}); }, "paragraphs[2]: a paragraph needs"},
      {"word data over 1203 bytes",
       [](TitleSource& s) { s.paragraphs[0][0].words.assign(40, Word("w", std::string(40, 't'))); },
       "(segment 1): the word data take more than 1203 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TitleSource source = SmallTitleSource();
    c.change(source);
    TitleImage image;
    std::string problem;
    EXPECT_EQ(BuildTitleImage(source, image, problem), c.message == nullptr) << problem;
    if (c.message) {
      // Only a part of the message is compared, so a case can leave out the place or the rest of
      // the wording.
      EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
    }
  }
}

}  // namespace
