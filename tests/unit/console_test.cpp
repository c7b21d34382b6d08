// SPDX-License-Identifier: GPL-3.0-or-later
// The console grid: window, cursor, wrapping and scrolling writes, clears,
// row insertion and deletion, rectangles.
#include "headless.h"

using ConsoleTest = HeadlessTest;

// The window is five columns wide, so "fg" wraps to its second row. WhereX and WhereY count from
// the window's corner: column 12, row 6 of the screen is 3, 2.
TEST_F(ConsoleTest, WriteReadsBackAndWrapsInsideTheWindow) {
  SetWindow({10, 5, 14, 7});
  SetAttribute(0x1E);
  WriteText("abcdefg");
  EXPECT_EQ(ScreenText(5, 10, 14), "abcde");
  EXPECT_EQ(ScreenText(6, 10, 11), "fg");
  EXPECT_EQ(CellAttribute(11, 6), 0x1E);
  EXPECT_EQ(CellCharacter(15, 5), ' ');
  EXPECT_EQ(WhereX(), 3);
  EXPECT_EQ(WhereY(), 2);
}

TEST_F(ConsoleTest, CarriageReturnAndLineFeedMoveInsideTheWindow) {
  SetWindow({10, 5, 20, 7});
  // A line feed alone keeps the column. After "cd" the cursor is in window column 3, so X lands in
  // screen column 10 + 3 - 1 = 12.
  WriteText("ab\r\ncd\nX");
  EXPECT_EQ(ScreenText(5, 10, 11), "ab");
  EXPECT_EQ(ScreenText(6, 10, 11), "cd");
  EXPECT_EQ(CellCharacter(12, 7), 'X');
}

TEST_F(ConsoleTest, WritingPastTheLastRowScrollsOnlyTheWindow) {
  GotoXY(1, 1);
  WriteText("top");
  SetWindow({3, 2, 6, 3});
  // Four columns by two rows hold eight characters; the ninth needs a third row, so "1111" scrolls
  // out and "33" stands on a cleared row.
  WriteText("1111222233");
  EXPECT_EQ(ScreenText(2, 3, 6), "2222");
  EXPECT_EQ(ScreenText(3, 3, 6), "33  ");
  EXPECT_EQ(ScreenText(1, 1, 3), "top");
}

TEST_F(ConsoleTest, LastCellOfTheScreenScrollsWhenWrittenButNotAsRectangle) {
  GotoXY(1, 2);
  WriteText("second");
  unsigned char corner[2] = {217, 0x1B};
  // A rectangle doesn't move the cursor, so even the last cell can be filled without a scroll.
  WriteRect(CellRect(80, 25), corner);
  EXPECT_EQ(CellCharacter(80, 25), 217);
  EXPECT_EQ(ScreenText(2, 1, 6), "second");

  GotoXY(80, 25);
  WriteChar('x');
  // Writing the character moves everything up one row: "second" from 2 to 1, and the x from 25 to
  // 24.
  EXPECT_EQ(ScreenText(1, 1, 6), "second");
  EXPECT_EQ(CellCharacter(80, 24), 'x');
}

TEST_F(ConsoleTest, ClearsUseTheCurrentAttribute) {
  WriteText("0123456789");
  GotoXY(4, 1);
  SetAttribute(0x47);
  ClearToEndOfRow();
  EXPECT_EQ(ScreenText(1, 1, 5), "012  ");
  EXPECT_EQ(CellAttribute(4, 1), 0x47);
  EXPECT_EQ(CellAttribute(3, 1), 7);

  SetWindow({2, 2, 3, 3});
  SetAttribute(0x12);
  ClearWindow();
  EXPECT_EQ(CellAttribute(2, 2), 0x12);
  EXPECT_EQ(CellAttribute(3, 3), 0x12);
  EXPECT_EQ(CellAttribute(4, 3), 7);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
}

TEST_F(ConsoleTest, SetBackgroundKeepsForegroundAndBlink) {
  SetAttribute(0x8E);
  SetBackground(3);
  // The background is bits 4 to 6: 0x8E keeps blink 0x80 and foreground 0x0E and gains 0x30.
  EXPECT_EQ(CurrentAttribute(), 0xBE);
}

TEST_F(ConsoleTest, InsertAndDeleteRowMoveTheRowsBelowTheCursor) {
  for (int row = 1; row <= 4; ++row) {
    GotoXY(1, row);
    WriteChar(static_cast<unsigned char>('0' + row));
  }
  SetWindow({1, 1, 10, 4});
  GotoXY(1, 2);
  SetAttribute(0x20);
  // Rows 2 and 3 move down and 4 drops out at the window's edge instead of reaching row 5. The two
  // deletions then remove the blank row and the 2.
  InsertRow();
  EXPECT_EQ(ScreenText(1, 1, 1) + ScreenText(2, 1, 1) + ScreenText(3, 1, 1) + ScreenText(4, 1, 1), "1 23");
  EXPECT_EQ(CellAttribute(5, 2), 0x20);
  EXPECT_EQ(CellCharacter(1, 5), ' ');
  DeleteRow();
  DeleteRow();
  EXPECT_EQ(ScreenText(1, 1, 1) + ScreenText(2, 1, 1) + ScreenText(3, 1, 1) + ScreenText(4, 1, 1), "13  ");
  // Columns right of the window stay.
  EXPECT_EQ(CellAttribute(11, 2), 7);
}

TEST_F(ConsoleTest, RectanglesIgnoreTheWindowAndKeepTheCursor) {
  GotoXY(5, 5);
  SetAttribute(0x31);
  WriteText("ab");
  SetWindow({20, 20, 30, 22});
  GotoXY(2, 2);
  // Two cells, each a character byte followed by its attribute byte.
  unsigned char buffer[4];
  ReadRect({5, 5, 6, 5}, buffer);
  EXPECT_EQ(buffer[0], 'a');
  EXPECT_EQ(buffer[1], 0x31);
  EXPECT_EQ(buffer[2], 'b');
  WriteRect({1, 1, 2, 1}, buffer);
  EXPECT_EQ(ScreenText(1, 1, 2), "ab");
  EXPECT_EQ(WhereX(), 2);
  EXPECT_EQ(WhereY(), 2);
}

TEST_F(ConsoleTest, ConsoleStateRestoresWindowAttributeAndCursor) {
  SetWindow({3, 2, 79, 12});
  SetAttribute(0x1F);
  GotoXY(4, 6);
  ConsoleState saved = ReadConsoleState();
  SetWindow({1, 1, 80, 25});
  SetAttribute(7);
  RestoreConsoleState(saved);
  EXPECT_EQ(CurrentAttribute(), 0x1F);
  WriteChar('z');
  // Window corner 3, 2 and cursor 4, 6 give screen column 3 + 4 - 1 = 6 and row 2 + 6 - 1 = 7.
  EXPECT_EQ(CellCharacter(6, 7), 'z');
}
