// SPDX-License-Identifier: GPL-3.0-or-later
// Locating a segment in a loaded Title: the text pane drawn around the line
// that holds the word, its counters, clamping and the dialog's numbers.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/locate.h"
#include "console/reader_state.h"
#include "console/screen.h"
#include "platform/files.h"
#include "title_support.h"

namespace {

// Three paragraphs of ten segments of eight words: about a dozen display
// lines each, with a line without text between the paragraphs.
TitleSource ThreeParagraphs() {
  TitleSource source;
  source.info = {"Locate", "Spanish", "English", "", "", "", ""};
  int number = 0;
  for (int p = 0; p < 3; ++p) {
    std::vector<SegmentSource> paragraph;
    for (int s = 0; s < 10; ++s) {
      std::string words;
      // The number runs on through all paragraphs, so word 2 of segment 3 is 2 * 8 + 2 = 18,
      // pal18. No two words are alike, and the text on the screen tells which one it is.
      for (int w = 1; w <= 8; ++w) words += "pal" + std::to_string(++number) + "=w ";
      paragraph.push_back(MakeSegment(words, "A sentence."));
    }
    source.paragraphs.push_back(paragraph);
  }
  return source;
}

class LocateTitle : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    PrepareTitle(folder, "LOCATE.QV1", ThreeParagraphs());
    // A failed assertion here keeps the test body from running on a Title that did not load.
    ASSERT_EQ(LoadWithKey(), 1);
    SelectRegularText();
    ClearWindow();
  }
  void TearDown() override {
    SetHeadlessExhaustedHandler(nullptr);
    TitleTest::TearDown();
  }

  // The pane rows 2..12 must show the lines around line, line on row 7.
  void ExpectPaneAround(int line) {
    for (int row = 2; row <= 12; ++row) {
      // Row 2 shows line - 5 and row 12 shows line + 5. Numbers outside the Title must leave their
      // rows blank.
      int n = line + row - 7;
      std::string expected;
      if (n >= 0 && n < titleStore.displayLineCount) {
        FetchLine(n);
        expected = currentLine;
      }
      expected.resize(76, ' ');
      EXPECT_EQ(ScreenText(row, 3, 78), expected) << "row " << row << " around line " << line;
    }
  }
};

}  // namespace

TEST_F(LocateTitle, DrawsThePaneAroundTheLineOfTheWord) {
  const std::vector<LineEntry>& table = titleStore.lineTable;
  int last = titleStore.displayLineCount - 1;
  struct Case {
    int segment, word;
  } cases[] = {{1, 1}, {1, 8}, {3, 2}, {12, 4}, {30, 8}};
  for (const Case& c : cases) {
    int line = FindLocationLine(table, c.segment, c.word);
    GoToLocation(c.segment, c.word);
    EXPECT_EQ(readerState.cursorLine, line);
    EXPECT_EQ(readerState.firstTextRow, line >= 5 ? 1 : 6 - line);
    EXPECT_EQ(readerState.lastTextRow, 5 + std::min(6, last - line + 1));
    ExpectPaneAround(line);
  }
  GoToLocation(1, 1);
  EXPECT_EQ(readerState.firstTextRow, 6);
  EXPECT_EQ(ScreenText(6, 3, 78), std::string(76, ' '));
}

TEST_F(LocateTitle, ALineTwoFromTheTopFillsRowsFiveAndSix) {
  const std::vector<LineEntry>& table = titleStore.lineTable;
  ASSERT_GE(table[2].lineSegment, 1);
  GoToLocation(table[2].lineSegment, table[2].lineWord);
  EXPECT_EQ(readerState.cursorLine, 2);
  EXPECT_EQ(readerState.firstTextRow, 4);
  EXPECT_EQ(ScreenText(4, 3, 78), std::string(76, ' '));
  EXPECT_NE(ScreenText(5, 3, 78), std::string(76, ' '));
}

TEST_F(LocateTitle, BeyondTheEndIsTheLastWord) {
  // Both numbers are out of range and are cut to the last segment, 30, and to its last word, 8.
  GoToLocation(30000, 30000);
  int last = titleStore.displayLineCount - 1;
  EXPECT_EQ(readerState.cursorLine, last);
  EXPECT_EQ(readerState.lastTextRow, 6);
  EXPECT_EQ(segmentRecord.wordCount, 8);
  ExpectPaneAround(last);
}

TEST_F(LocateTitle, TheCursorStandsOnTheWordAskedFor) {
  for (int segment = 1; segment <= 30; ++segment) {
    for (int word = 1; word <= 8; ++word) {
      GoToLocation(segment, word);
      ASSERT_EQ(readerState.currentSegment, segment);
      ASSERT_EQ(readerState.currentWord, word);
      // For 12-4 this is 11 * 8 + 4 = 92, so pal92 must stand at the cursor column of row 7.
      std::string text = "pal" + std::to_string((segment - 1) * 8 + word);
      int column = readerState.cursorColumn;
      ASSERT_EQ(ScreenText(7, column, column + static_cast<int>(text.size()) - 1), text) << segment << "-" << word;
    }
  }
  GoToLocation(30000, 30000);
  EXPECT_EQ(readerState.currentSegment, 30);
  EXPECT_EQ(readerState.currentWord, 8);
  GoToLocation(3, 0);
  EXPECT_EQ(readerState.currentWord, 1);
}

TEST_F(LocateTitle, AWordOnAnIndentedLineStartsAtColumnEight) {
  // Segment 11 opens the second paragraph, whose first line is indented by five columns, 3 to 7.
  GoToLocation(11, 1);
  EXPECT_EQ(readerState.cursorColumn, 8);
  EXPECT_EQ(ScreenText(7, 3, 7), "     ");
}

TEST_F(LocateTitle, TheDialogGoesWhereTheFieldSays) {
  // 32767 is still accepted and cut to segment 30, but its missing word stays 1, so it does not
  // end on the last word as 30000-30000 does. 3-99 keeps its segment and is cut to word 8.
  struct Case {
    std::string typed;
    int segment, word;
  } cases[] = {{"21-5", 21, 5}, {"21 5", 21, 5}, {"21,5", 21, 5},  {"21:5", 21, 5}, {"21--5", 21, 5},
               {"21", 21, 1},   {"21-0", 21, 1}, {"32767", 30, 1}, {"3-99", 3, 8}};
  for (const Case& c : cases) {
    ClearWindow();
    HeadlessText(c.typed);
    HeadlessKey(13);
    GoToLocation(0, 0);
    EXPECT_EQ(readerState.cursorLine, FindLocationLine(titleStore.lineTable, c.segment, c.word)) << c.typed;
    EXPECT_EQ(readerState.currentSegment, c.segment) << c.typed;
    EXPECT_EQ(readerState.currentWord, c.word) << c.typed;
  }
}

TEST_F(LocateTitle, ARefusedNumberThenSevenGoesToSegmentSeven) {
  HeadlessText("40000");
  HeadlessKey(13);
  // The refusal has put 0 back in the field and typing replaces it, so nothing of 40000 is left in
  // front of the 7.
  HeadlessText("7");
  HeadlessKey(13);
  GoToLocation(0, 0);
  EXPECT_EQ(HeadlessBellCount(), 1);
  EXPECT_EQ(readerState.cursorLine, FindLocationLine(titleStore.lineTable, 7, 1));
}

TEST_F(LocateTitle, EscUsesTheTextInTheField) {
  HeadlessText("12");
  // Esc is no plain cancel: it leaves with the field as typed, here 12, and moves the cursor just
  // as Enter would.
  HeadlessKey(27);
  GoToLocation(0, 0);
  EXPECT_EQ(readerState.cursorLine, FindLocationLine(titleStore.lineTable, 12, 1));
}
