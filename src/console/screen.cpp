// SPDX-License-Identifier: GPL-3.0-or-later
// The reading frame, DrawBox and the other small screen operations.
#include "console/screen.h"

#include <algorithm>
#include <cstring>

#include "platform/module_reset.h"
#include "console/reader_state.h"
#include "title/title_store.h"

// Paints the fixed 80x25 reading frame, dialog boxes and the status field at the lower right,
// using console calls that act on the current window, cursor and attribute. Colours come from
// displayAttributes, and titleBarsOn decides whether the frame carries its captions. Drawing
// helpers leave their last attribute current, so callers select the regular one afterwards. The
// two status writers instead save the console state, switch to the full screen and restore it.
DisplayAttributes displayAttributes;
bool titleBarsOn = true;

void ResetScreenState() {
  displayAttributes = DisplayAttributes{};
  titleBarsOn = true;
}
QV_RESET_ENTRY constexpr ModuleReset screenReset{2, ResetScreenState};

namespace {

constexpr unsigned char topLeft = 218, topRight = 191, bottomLeft = 192, bottomRight = 217;
constexpr unsigned char horizontal = 196, vertical = 179;
// The vertical pair is named for the way the branch points, the other pair for the border it sits
// on: junctionLeft stands on the left border and branches right.
constexpr unsigned char junctionDown = 194, junctionUp = 193, junctionLeft = 195, junctionRight = 180;
constexpr unsigned char centreMark = 240, shade = 177;

void PutChar(int column, int row, unsigned char character) {
  GotoXY(column, row);
  WriteChar(character);
}

void PutText(int column, int row, const char* text) {
  GotoXY(column, row);
  WriteText(text);
}

void HorizontalLine(int row, int from, int to) {
  for (int column = from; column <= to; ++column) PutChar(column, row, horizontal);
}

// One cell stored directly, so that the last cell of the screen never scrolls.
void StoreCell(int column, int row, unsigned char character, int attribute) {
  unsigned char cell[2] = {character, static_cast<unsigned char>(attribute)};
  WriteRect(CellRect(column, row), cell);
}

// The status-line writers put the window and cursor back and leave the
// regular attribute current.
void RestoreCursor(const ConsoleState& saved) {
  ConsoleState state = saved;
  state.attribute = displayAttributes.regularText;
  RestoreConsoleState(state);
}

}  // namespace

// A regularBackground of 0 makes no separate background call, so regularText alone decides the
// colours.
void SelectRegularText() {
  SetAttribute(displayAttributes.regularText);
  if (displayAttributes.regularBackground != 0) SetBackground(displayAttributes.regularBackground);
}

// Order matters: whole lines go down first, then junctions and captions overwrite single cells of
// them. The bottom edge is stepped, row 25 up to column 45 and row 24 beyond it, which leaves the
// rest of row 25 free for key hints and the location.
void DrawFrame() {
  SetAttribute(displayAttributes.borderLines);
  PutChar(1, 1, topLeft);
  for (int row = 2; row <= 23; ++row) {
    PutChar(1, row, vertical);
    PutChar(80, row, vertical);
  }
  HorizontalLine(1, 2, 79);
  HorizontalLine(13, 2, 79);
  PutChar(35, 13, junctionDown);
  HorizontalLine(16, 2, 79);
  PutChar(80, 1, topRight);
  HorizontalLine(21, 2, 79);
  HorizontalLine(25, 2, 44);
  HorizontalLine(24, 46, 79);
  PutChar(1, 24, vertical);
  PutChar(1, 25, bottomLeft);
  for (int row : {13, 16, 21}) PutChar(1, row, junctionLeft);
  PutChar(45, 21, junctionDown);
  PutChar(45, 22, vertical);
  PutChar(45, 23, vertical);
  PutChar(45, 24, junctionLeft);
  PutChar(35, 14, vertical);
  PutChar(35, 15, vertical);
  PutChar(45, 25, bottomRight);
  for (int row : {13, 16, 21}) PutChar(80, row, junctionRight);
  PutChar(80, 24, bottomRight);

  SetAttribute(displayAttributes.titleBars);
  PutChar(1, 7, centreMark);
  PutChar(80, 7, centreMark);
  for (int row : {3, 4, 5, 9, 10, 11}) PutChar(80, row, shade);

  SetAttribute(displayAttributes.primaryHighlight);
  PutText(47, 25, "Esc");
  PutText(61, 25, "L");

  if (titleBarsOn) {
    SetAttribute(displayAttributes.titleBars);
    PutText(30, 1, "Original-Language Text");
    PutText(10, 13, "Word Translation");
    PutText(50, 13, "Phrase Translation");
    PutText(23, 16, "Sentence or Clause Translation");
  } else {
    SetAttribute(displayAttributes.borderLines);
    // Closes the column 35 divider where it meets row 16. With captions on, the sentence caption
    // covers columns 23 to 52 and hides this joint.
    PutChar(35, 16, junctionUp);
  }

  SelectRegularText();
  PutText(50, 25, "=Menu");
  PutText(62, 25, "ocation:");
}

void DrawBox(const Rect& box, int attribute, const char* title) {
  SetAttribute(attribute);
  PutChar(box.left, box.top, topLeft);
  HorizontalLine(box.top, box.left + 1, box.right - 1);
  PutChar(box.left, box.bottom, bottomLeft);
  HorizontalLine(box.bottom, box.left + 1, box.right - 1);
  for (int row = box.top + 1; row <= box.bottom - 1; ++row) {
    PutChar(box.left, row, vertical);
    PutChar(box.right, row, vertical);
  }
  PutChar(box.right, box.top, topRight);
  StoreCell(box.right, box.bottom, bottomRight, attribute);
  if (title) {
    SetAttribute(displayAttributes.titleBars);
    // Centres the title on the top edge: in a box from column 10 to 30, a title of 6 characters
    // starts at 10 + (20 - 6) / 2 = 17.
    PutText(box.left + (box.right - box.left - static_cast<int>(std::strlen(title))) / 2, box.top, title);
  }
}

void ClearRow(int row) {
  GotoXY(1, row);
  ClearToEndOfRow();
}

void CentreText(int row, const std::string& text) {
  // With an odd remainder the spare blank falls on the right: 11 characters start at column 35,
  // leaving 34 blanks before and 35 after.
  GotoXY((80 - static_cast<int>(text.size())) / 2 + 1, row);
  WriteText(text);
}

void RecolourRow(int row, int attribute) {
  unsigned char cells[screenColumns * 2];
  ReadRect({1, row, screenColumns, row}, cells);
  // Cells are character and attribute pairs, so changing only the odd bytes keeps the text.
  for (int column = 0; column < screenColumns; ++column) cells[column * 2 + 1] = static_cast<unsigned char>(attribute);
  WriteRect({1, row, screenColumns, row}, cells);
}

void TrimTrailingSpaces(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// Shortens the caller's buffer in place; a text of blanks only becomes empty.
void TrimTrailingSpaces(char* text) {
  size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == ' ') text[--length] = '\0';
}

void ShowLocation() {
  ConsoleState saved = ReadConsoleState();
  SetWindow(fullScreen);
  GotoXY(71, 25);
  SetAttribute(displayAttributes.regularText);
  // Blanks all eight cells first, otherwise a short position such as 3-4 would leave the tail of a
  // longer one or of "Working." behind it.
  WriteText("        ");
  GotoXY(71, 25);
  if (titleOpen) {
    WriteFormat("%d-%d", readerState.currentSegment, readerState.currentWord);
  } else {
    WriteText("NA");
  }
  RestoreCursor(saved);
}

void ShowWorking() {
  ConsoleState saved = ReadConsoleState();
  SetWindow(fullScreen);
  // Flips the top bit of the attribute, the blink bit in text mode: 7 becomes 135, and 135 wraps
  // back to 7.
  SetAttribute((displayAttributes.regularText + 128) % 256);
  GotoXY(71, 25);
  WriteText("Working.");
  RestoreCursor(saved);
}

// Leaves the full screen as the window, not the one that was set before the call.
void ClearRectangle(const Rect& rect) {
  SetWindow(rect);
  ClearWindow();
  SetWindow(fullScreen);
}

void WriteLiteral(int column, int row, std::string_view text) {
  if (column < 1 || column > screenColumns || row < 1 || row > screenRows) return;
  // Clips at the right edge instead of wrapping: from column 78 only 3 characters are written.
  size_t count = std::min(text.size(), static_cast<size_t>(screenColumns - column + 1));
  if (count == 0) return;
  unsigned char cells[screenColumns * 2];
  for (size_t i = 0; i < count; ++i) {
    cells[i * 2] = static_cast<unsigned char>(text[i]);
    cells[i * 2 + 1] = static_cast<unsigned char>(CurrentAttribute());
  }
  WriteRect({column, row, column + static_cast<int>(count) - 1, row}, cells);
}

void OpenDialogBox(const Rect& box, const char* title) {
  SelectRegularText();
  ClearRectangle(box);
  DrawBox(box, displayAttributes.borderLines, title);
  // Needed again because DrawBox ends with the border or title attribute current.
  SelectRegularText();
}
