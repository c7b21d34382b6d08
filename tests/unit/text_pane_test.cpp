// SPDX-License-Identifier: GPL-3.0-or-later
// The text pane and the word cursor on a small Title: scrolling, word steps
// across line ends and blank lines, the ends of the Title, clicks, and Titles
// with awkward lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "display/text_pane.h"
#include "reading_fixture.h"

namespace {

std::string FullLine() {
  std::string line = "Full";
  for (int i = 0; i < 18; ++i) line += " abc";
  return line;  // 76 characters: its last word ends in column 78
}

FixtureTitle PaneTitle() {
  FixtureTitle title;
  title.lines = {"Alpha beta gamma delta epsilon.",
                 "     Zeta eta theta iota.",
                 "",
                 "Kappa lambda mu.",
                 FullLine(),
                 "After the full line.",
                 "",
                 "",
                 "     Two blanks before this."};
  for (int n = 9; n <= 18; ++n) title.lines.push_back("Line " + std::to_string(n) + " has words.");
  title.lines.push_back("The end.");
  title.segmentWords = {5, 7, 19, 8};
  for (int n = 9; n <= 18; ++n) title.segmentWords.push_back(4);
  title.segmentWords.push_back(2);
  return title;
}

// Every word of the Title in reading order with its location.
struct Word {
  int segment, word;
  std::string text;
};

std::vector<Word> Words(const FixtureTitle& title) {
  std::vector<Word> words;
  int segment = 1, word = 0;
  for (const std::string& line : title.lines) {
    for (const std::string& token : fixture::Tokens(line)) {
      if (++word > title.segmentWords[segment - 1]) {
        ++segment;
        word = 1;
      }
      words.push_back({segment, word, token});
    }
  }
  return words;
}

std::string TokenAtCursor() {
  std::string token;
  for (int column = readerState.cursorColumn; column <= 79 && CellCharacter(column, 7) != ' '; ++column)
    token += static_cast<char>(CellCharacter(column, 7));
  return token;
}

class TextPaneTest : public ReadingTest {
 protected:
  void Open(const FixtureTitle& title) {
    this->title = title;
    OpenFixtureTitle(title);
    SelectRegularText();
    ClearWindow();
    DrawFrame();
    RedrawTextPane();
  }

  // The pane as it must look with display line `line` on the cursor row:
  // columns 3..78 of rows 2..12, lines beyond either end blank.
  void ExpectPane(int line) {
    for (int row = 2; row <= 12; ++row) {
      int n = line + row - 7;
      std::string expected = n >= 0 && n < static_cast<int>(title.lines.size()) ? title.lines[n] : "";
      expected.resize(76, ' ');
      EXPECT_EQ(ScreenText(row, 3, 78), expected) << "row " << row << " with line " << line << " on row 7";
      EXPECT_EQ(CellCharacter(79, row), ' ') << "column 79 of row " << row;
    }
    EXPECT_EQ(readerState.cursorLine, line);
  }

  void ExpectAt(int segment, int word, int column) {
    EXPECT_EQ(readerState.currentSegment, segment);
    EXPECT_EQ(readerState.currentWord, word);
    EXPECT_EQ(readerState.cursorColumn, column);
  }

  void StepTo(int segment, int word) {
    while (readerState.currentSegment != segment || readerState.currentWord != word) NextWord(0);
  }

  FixtureTitle title;
};

TEST_F(TextPaneTest, DrawnWithTheFirstLineOnTheCursorRow) {
  Open(PaneTitle());
  ExpectPane(0);
  ExpectAt(1, 1, 3);
  EXPECT_EQ(readerState.firstTextRow, 6);
  EXPECT_EQ(readerState.lastTextRow, 11);
}

TEST_F(TextPaneTest, RightArrowAtALineEndScrollsToTheNextLinesFirstWord) {
  Open(PaneTitle());
  StepTo(1, 5);
  ExpectPane(0);
  NextWord(0);  // onto the indented line
  ExpectPane(1);
  ExpectAt(2, 1, 8);
  StepTo(2, 4);
  NextWord(0);  // the blank line is passed in the same step
  ExpectPane(3);
  ExpectAt(2, 5, 3);
}

TEST_F(TextPaneTest, AWordEndingInColumn78IsTheLastOfItsLine) {
  Open(PaneTitle());
  StepTo(3, 19);
  ExpectPane(4);
  EXPECT_EQ(readerState.cursorColumn, 76);
  NextWord(0);
  ExpectPane(5);
  ExpectAt(4, 1, 3);
  NextWord(0);
  EXPECT_EQ(TokenAtCursor(), "the");
  // Two blank lines are passed at once, both ways.
  StepTo(4, 4);
  NextWord(0);
  ExpectPane(8);
  ExpectAt(4, 5, 8);
  PreviousWord(0);
  ExpectPane(5);
  ExpectAt(4, 4, 18);
}

TEST_F(TextPaneTest, LeftArrowAtAnIndentedLineStartGoesToThePreviousLinesLastWord) {
  Open(PaneTitle());
  StepTo(2, 1);
  PreviousWord(0);
  ExpectPane(0);
  ExpectAt(1, 5, 26);
  StepTo(2, 5);  // first word of a line after a blank line
  PreviousWord(0);
  ExpectPane(1);
  ExpectAt(2, 4, 23);
}

TEST_F(TextPaneTest, TheTitleReadsFromFirstToLastWordAndBack) {
  Open(PaneTitle());
  std::vector<Word> words = Words(title);
  for (size_t i = 0; i < words.size(); ++i) {
    ASSERT_EQ(readerState.currentSegment, words[i].segment) << "word " << i;
    ASSERT_EQ(readerState.currentWord, words[i].word) << "word " << i;
    ASSERT_EQ(TokenAtCursor(), words[i].text) << "word " << i;
    if (i + 1 < words.size()) NextWord(0);
  }
  ExpectPane(static_cast<int>(title.lines.size()) - 1);
  for (size_t i = words.size(); i-- > 0;) {
    ASSERT_EQ(readerState.currentSegment, words[i].segment) << "word " << i;
    ASSERT_EQ(readerState.currentWord, words[i].word) << "word " << i;
    ASSERT_EQ(TokenAtCursor(), words[i].text) << "word " << i;
    if (i > 0) PreviousWord(0);
  }
  ExpectPane(0);
}

TEST_F(TextPaneTest, NothingMovesAtTheEndsOfTheTitle) {
  Open(PaneTitle());
  PreviousWord(0);
  ExpectPane(0);
  ExpectAt(1, 1, 3);
  ScrollBack();
  ExpectPane(0);
  int last = static_cast<int>(title.lines.size()) - 1;
  StepTo(15, 2);
  ExpectPane(last);
  NextWord(0);
  ExpectPane(last);
  ExpectAt(15, 2, 7);
  EXPECT_EQ(ScrollForward(), 0);
  ExpectPane(last);
}

TEST_F(TextPaneTest, PageForwardNearTheEndMovesOnlyToTheLastLine) {
  Open(PaneTitle());
  int last = static_cast<int>(title.lines.size()) - 1;
  StepTo(12, 1);  // "Line 16"
  ExpectPane(last - 3);
  PageForward(6);
  ExpectPane(last);
  ExpectAt(15, 1, 3);
  EXPECT_EQ(readerState.lastTextRow, 6);
  PageBack(6);
  ExpectPane(last - 6);
  ExpectAt(9, 1, 3);
}

TEST_F(TextPaneTest, PagingStepsOverBlankLinesAndLandsOnFirstWords) {
  Open(PaneTitle());
  PageForward(6);  // lines 1, 3, 4, 5, 8, 9: blank lines are not counted
  ExpectPane(9);
  ExpectAt(5, 1, 3);
  PageBack(6);
  ExpectPane(0);
  ExpectAt(1, 1, 3);
}

TEST_F(TextPaneTest, ClicksSelectTheWordUnderOrLeftOfTheClick) {
  struct Case {
    const char* name;
    int column, row;
    int line, segment, word, cursorColumn;
  };
  const Case cases[] = {
      {"on a word's middle", 16, 7, 0, 1, 3, 14},     {"between two words", 13, 7, 0, 1, 2, 9},
      {"past the line's end", 60, 7, 0, 1, 5, 26},    {"left of an indented line's first word", 4, 8, 1, 2, 1, 8},
      {"on the second row below", 4, 10, 3, 2, 5, 3}, {"on the full line's last word", 78, 11, 4, 3, 19, 76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(PaneTitle());
    GoToClickedWord(c.column, c.row);
    ExpectPane(c.line);
    ExpectAt(c.segment, c.word, c.cursorColumn);
  }
}

// A damaged first line can leave the reader at segment 1 word 1 with the
// cursor on a later token of the line: there is no word before to step back
// to, and a click left of the cursor must still come back, at 1-1. Run in a
// child with an alarm, so that an endless walk fails in bounded time.
TEST_F(TextPaneTest, AClickLeftOfTheCursorOnADamagedFirstLineReturns) {
  Open(PaneTitle());
  NextWord(0);
  NextWord(0);
  ASSERT_EQ(readerState.cursorColumn, 14);
  readerState.currentWord = 1;
  EXPECT_EXIT(
      {
        alarm(10);
        GoToClickedWord(3, 7);
        std::_Exit(readerState.currentSegment == 1 && readerState.currentWord == 1 && readerState.cursorLine == 0 ? 0
                                                                                                                  : 2);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(TextPaneTest, AClickOnABlankRowDoesNothing) {
  Open(PaneTitle());
  StepTo(2, 1);
  GoToClickedWord(10, 8);  // line 2, the blank line
  ExpectPane(1);
  ExpectAt(2, 1, 8);
  GoToClickedWord(10, 4);  // above the first line
  ExpectPane(1);
}

TEST_F(TextPaneTest, AClickOnRow3ScrollsOncePerTextRowAbove) {
  Open(PaneTitle());
  StepTo(4, 5);  // line 8, with lines 5, 6, 7 (two blank) and 4 above
  ExpectPane(8);
  EXPECT_EQ(CountBlankRows(3, 7), 2);
  GoToClickedWord(13, 3);  // line 4, two text rows above the cursor row
  ExpectPane(4);
  ExpectAt(3, 3, 12);
}

TEST_F(TextPaneTest, AlignCursorRowLeavesABlankCursorRow) {
  Open(PaneTitle());
  // A jump that drew the pane around the blank line 2, as a locate can.
  SelectRegularText();
  ClearRectangle({3, 2, 78, 12});
  for (int row = 4; row <= 11; ++row) WritePaneLine(2 + row - 6, row);
  readerState.cursorLine = 2;
  readerState.firstTextRow = 4;
  readerState.lastTextRow = 11;
  readerState.cursorColumn = 8;
  readerState.currentSegment = 2;
  readerState.currentWord = 5;
  FetchSegment(2);
  AlignCursorRow();
  ExpectPane(3);
  ExpectAt(2, 5, 3);
}

TEST_F(TextPaneTest, NothingHappensWithoutATitle) {
  SelectRegularText();
  ClearWindow();
  DrawFrame();
  RedrawTextPane();
  NextWord(1);
  PreviousWord(1);
  EXPECT_EQ(ScrollForward(), 0);
  ScrollBack();
  PageForward(6);
  PageBack(6);
  GoToClickedWord(10, 7);
  AlignCursorRow();
  for (int row = 2; row <= 12; ++row) EXPECT_EQ(ScreenText(row, 2, 79), std::string(78, ' '));
  EXPECT_EQ(readerState.cursorColumn, 3);
  EXPECT_EQ(readerState.cursorLine, 0);
}

// Titles that break the rules of display lines: blank first and last lines,
// a line too long, odd indentations. The cursor still ends on a word, and the
// loops end.
TEST_F(TextPaneTest, AwkwardLinesNeverLoseTheCursor) {
  FixtureTitle title;
  std::string tooLong = "Long";
  for (int i = 0; i < 20; ++i) tooLong += " wxyz";  // 104 characters
  title.lines = {"", "First words here.", "   Three blanks.", tooLong, "        Eight blanks.", "Last words.", ""};
  int words = 0;
  for (const std::string& line : title.lines) words += static_cast<int>(fixture::Tokens(line).size());
  title.segmentWords = {words};
  Open(title);
  EXPECT_EQ(readerState.cursorLine, 1);
  EXPECT_EQ(TokenAtCursor(), "First");
  auto onAWord = [] {
    int column = readerState.cursorColumn;
    return column >= 3 && column <= 78 && CellCharacter(column, 7) != ' ' &&
           (column == 3 || CellCharacter(column - 1, 7) == ' ');
  };
  // Indentations other than five show as five; the long line is cut.
  EXPECT_EQ(ScreenText(8, 3, 20), "     Three blanks.");
  EXPECT_EQ(ScreenText(10, 3, 20), "     Eight blanks.");
  EXPECT_EQ(ScreenText(9, 70, 79), "yz wxyz w ");
  int steps = 0;
  for (; steps < 2 * words; ++steps) {
    int word = readerState.currentWord;
    NextWord(0);
    ASSERT_TRUE(onAWord()) << "after " << steps << " steps forward";
    if (readerState.currentWord == word) break;
  }
  EXPECT_EQ(readerState.cursorLine, 5);
  EXPECT_EQ(ScrollForward(), 0);
  EXPECT_EQ(readerState.cursorLine, 5);
  for (steps = 0; steps < 2 * words; ++steps) {
    int word = readerState.currentWord;
    PreviousWord(0);
    ASSERT_TRUE(onAWord()) << "after " << steps << " steps back";
    if (readerState.currentWord == word) break;
  }
  EXPECT_EQ(readerState.cursorLine, 1);
  ScrollBack();
  EXPECT_EQ(readerState.cursorLine, 1);
  EXPECT_TRUE(onAWord());
}

TEST_F(TextPaneTest, TheMouseCursorOverABlankCountsAsBlank) {
  Open(PaneTitle());
  mousePresent = MousePresence::present;
  mouseCursor.shown = 1;
  inputEvent.mouseColumn = 8;
  inputEvent.mouseRow = 7;
  mouseCursor.savedCell[0] = ' ';
  unsigned char diamond[2] = {mouseCursorCharacter, mouseCursorAttribute};
  WriteRect(CellRect(8, 7), diamond);
  EXPECT_TRUE(IsBlankCell(8, 7));
  mouseCursor.savedCell[0] = 'b';
  EXPECT_FALSE(IsBlankCell(8, 7));
  mouseCursor.savedCell[0] = ' ';
  mouseCursor.shown = 0;
  EXPECT_FALSE(IsBlankCell(8, 7));
}

}  // namespace
