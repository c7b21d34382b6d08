// SPDX-License-Identifier: GPL-3.0-or-later
// The reading frame and the shared screen operations, cell by cell.
#include <cstring>

#include "console/reader_state.h"
#include "headless.h"
#include "platform/cp437.h"
#include "title/title_store.h"

namespace {

using ScreenTest = HeadlessTest;

// Draws with the shared screen operations on the headless console and reads the result back cell
// by cell. Characters come through ScreenText, which takes the row first, and are turned from code
// page 437 into UTF-8 where line glyphs are compared. Colours come through CellAttribute, which
// takes the column first. Rows and columns count from 1. The flags titleBarsOn and titleOpen are
// shared by the whole program, so a test that changes one sets it again before it ends.
std::string RowGlyphs(int row) { return Cp437ToUtf8(ScreenText(row)); }

// The whole screen with titles on, one string per row; screen row n is frameRows[n - 1]. A line
// glyph takes three bytes in UTF-8, so positions in these strings count glyphs, not bytes.
const char* const frameRows[25] = {
    "┌────────────────────────────Original-Language Text────────────────────────────┐",
    "│                                                                              │",
    "│                                                                              ▒",
    "│                                                                              ▒",
    "│                                                                              ▒",
    "│                                                                              │",
    "≡                                                                              ≡",
    "│                                                                              │",
    "│                                                                              ▒",
    "│                                                                              ▒",
    "│                                                                              ▒",
    "│                                                                              │",
    "├────────Word Translation─────────┬──────────────Phrase Translation────────────┤",
    "│                                 │                                            │",
    "│                                 │                                            │",
    "├─────────────────────Sentence or Clause Translation───────────────────────────┤",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "├───────────────────────────────────────────┬──────────────────────────────────┤",
    "│                                           │                                  │",
    "│                                           │                                  │",
    "│                                           ├──────────────────────────────────┘",
    "└───────────────────────────────────────────┘ Esc=Menu      Location:           ",
};

}  // namespace

TEST_F(ScreenTest, FrameWithTitlesIsCellExact) {
  DrawFrame();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowGlyphs(row), frameRows[row - 1]) << "row " << row;
  const DisplayAttributes& a = displayAttributes;
  // The samples sit on both sides of a colour change. The first title has 22 characters and fills
  // columns 30 to 51 of row 1, so column 52 must be back in the line colour. In row 25 "Esc" and
  // the "L" of "Location:" are highlighted and the character after each is regular text. The last
  // cell, column 80 of row 25, lies outside the frame and keeps attribute 7.
  struct Cell {
    int column, row, attribute;
  } cells[] = {
      {1, 1, a.borderLines},
      {2, 1, a.borderLines},
      {30, 1, a.titleBars},
      {51, 1, a.titleBars},
      {52, 1, a.borderLines},
      {1, 7, a.titleBars},
      {80, 7, a.titleBars},
      {80, 3, a.titleBars},
      {80, 6, a.borderLines},
      {35, 13, a.borderLines},
      {10, 13, a.titleBars},
      {23, 16, a.titleBars},
      {47, 25, a.primaryHighlight},
      {49, 25, a.primaryHighlight},
      {50, 25, a.regularText},
      {61, 25, a.primaryHighlight},
      {62, 25, a.regularText},
      {45, 25, a.borderLines},
      {80, 25, 7},
  };
  for (const Cell& cell : cells)
    EXPECT_EQ(CellAttribute(cell.column, cell.row), cell.attribute) << cell.column << "," << cell.row;
  // Drawing ends with the regular colour selected, so text written next does not inherit a line or
  // title colour.
  EXPECT_EQ(CurrentAttribute(), a.regularText);
}

// The frame is first drawn with titles, so the second drawing has to replace old title text
// instead of filling an empty screen. In row 16 the title covers columns 23 to 52 and so hides the
// junction under the divider at column 35; without titles that junction appears and must have the
// line colour.
TEST_F(ScreenTest, TitlesOffLeaveOnlyLinesAndClosedJunctions) {
  DrawFrame();
  titleBarsOn = false;
  DrawFrame();
  EXPECT_EQ(RowGlyphs(1), "┌──────────────────────────────────────────────────────────────────────────────┐");
  EXPECT_EQ(RowGlyphs(13), "├─────────────────────────────────┬────────────────────────────────────────────┤");
  EXPECT_EQ(RowGlyphs(16), "├─────────────────────────────────┴────────────────────────────────────────────┤");
  EXPECT_EQ(CellAttribute(35, 16), displayAttributes.borderLines);
  // Switching back shows that the titled rows return exactly, and leaves the flag on for the tests
  // that follow.
  titleBarsOn = true;
  DrawFrame();
  for (int row : {1, 13, 16}) EXPECT_EQ(RowGlyphs(row), frameRows[row - 1]);
}

// The expected starts agree with (left + right) / 2 - length / 2, each division rounding down. For
// columns 26 to 55 the middle is 40; six and seven letters both take off 3 and start at 37. For 5
// to 74 the middle is 39, and 24 characters start at 27.
TEST_F(ScreenTest, BoxTitleIsCentredByIntegerDivision) {
  struct Case {
    int left, right;
    const char* title;
    int start;
  } cases[] = {{26, 55, "Search", 37}, {26, 55, "Searchs", 37}, {5, 74, "Welcome to Quorvane (tm)", 27}};
  for (const Case& c : cases) {
    ResetConsole();
    DrawBox({c.left, 5, c.right, 9}, 0x1B, c.title);
    EXPECT_EQ(ScreenText(5, c.start, c.start + static_cast<int>(std::strlen(c.title)) - 1), c.title);
    // Character 196 is the horizontal line: the border runs right up to the title, in the box's
    // own colour, and only the title takes the title bar colour.
    EXPECT_EQ(CellCharacter(c.start - 1, 5), 196);
    EXPECT_EQ(CellAttribute(c.start, 5), displayAttributes.titleBars);
    EXPECT_EQ(CellAttribute(c.start - 1, 5), 0x1B);
  }
}

// Writing the last cell of a text screen in the ordinary way moves the cursor on and scrolls
// everything up a row. The word in row 1 would then be gone, so it serves as the witness while the
// box fills column 80 of row 25.
TEST_F(ScreenTest, BoxAtTheScreenCornerDoesNotScroll) {
  GotoXY(1, 1);
  WriteText("keep");
  DrawBox({60, 20, 80, 25}, 0x1B, nullptr);
  EXPECT_EQ(ScreenText(1, 1, 4), "keep");
  EXPECT_EQ(Cp437ToUtf8(ScreenText(20, 60, 80)), "┌───────────────────┐");
  EXPECT_EQ(Cp437ToUtf8(ScreenText(22, 60, 80)), "│                   │");
  EXPECT_EQ(Cp437ToUtf8(ScreenText(25, 60, 80)), "└───────────────────┘");
  EXPECT_EQ(CellAttribute(80, 25), 0x1B);
  EXPECT_EQ(CellCharacter(61, 22), ' ');
}

// The columns match (80 - length) / 2 + 1. For 23 characters 57 / 2 gives 28, so the text runs
// from 29 to 51; an empty text only leaves the cursor at column 41.
TEST_F(ScreenTest, CentreTextColumns) {
  CentreText(3, std::string(23, 'x'));
  EXPECT_EQ(CellCharacter(28, 3), ' ');
  EXPECT_EQ(CellCharacter(29, 3), 'x');
  EXPECT_EQ(CellCharacter(51, 3), 'x');
  CentreText(4, "");
  EXPECT_EQ(WhereX(), 41);
}

TEST_F(ScreenTest, RecolourRowKeepsCharacters) {
  GotoXY(1, 2);
  WriteText("abc");
  RecolourRow(2, 0x5A);
  EXPECT_EQ(ScreenText(2, 1, 3), "abc");
  for (int column : {1, 40, 80}) EXPECT_EQ(CellAttribute(column, 2), 0x5A);
  // The row below keeps attribute 7, so the recolouring stops at column 80.
  EXPECT_EQ(CellAttribute(1, 3), 7);
}

TEST_F(ScreenTest, TrimTrailingSpaces) {
  struct Case {
    const char* text;
    const char* trimmed;
  } cases[] = {{"abc  ", "abc"}, {"   ", ""}, {"", ""}, {" a b ", " a b"}};
  // Both forms work in place and must agree, on a std::string and on a character buffer. The
  // buffer holds 15 characters and the closing zero, which bounds the length of a new case.
  for (const Case& c : cases) {
    std::string text = c.text;
    TrimTrailingSpaces(text);
    EXPECT_EQ(text, c.trimmed);
    char buffer[16];
    std::strcpy(buffer, c.text);
    TrimTrailingSpaces(buffer);
    EXPECT_STREQ(buffer, c.trimmed);
  }
}

TEST_F(ScreenTest, LocationFieldShowsNotAvailableOrSegmentAndWord) {
  GotoXY(10, 10);
  ShowWorking();
  EXPECT_EQ(ScreenText(25, 71, 78), "Working.");
  // Adding 128 flips the blink bit, and the remainder keeps the sum in one byte: 31 becomes 159.
  EXPECT_EQ(CellAttribute(71, 25), (displayAttributes.regularText + 128) % 256);
  titleOpen = false;
  ShowLocation();
  // The short text is padded, so nothing of "Working." stays behind it, and the cursor returns to
  // where the caller had it.
  EXPECT_EQ(ScreenText(25, 71, 79), "NA       ");
  EXPECT_EQ(CellAttribute(78, 25), displayAttributes.regularText);
  EXPECT_EQ(WhereX(), 10);
  EXPECT_EQ(WhereY(), 10);

  titleOpen = true;
  readerState.currentSegment = 1234;
  readerState.currentWord = 56;
  ShowLocation();
  // The flag can go back before the checks because the location is already on the screen.
  titleOpen = false;
  EXPECT_EQ(ScreenText(25, 71, 78), "1234-56 ");
  EXPECT_EQ(CurrentAttribute(), displayAttributes.regularText);
}
