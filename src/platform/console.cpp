// SPDX-License-Identifier: GPL-3.0-or-later
// The console grid and its window, cursor and attribute semantics.
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/module_reset.h"

namespace {

// Row after row, two bytes a cell: the character, then its attribute.
unsigned char cells[screenBytes];
// The window is in screen coordinates, but the cursor counts from 1, 1 at the window's own corner.
ConsoleState console = {fullScreen, 7, 1, 1};
CursorShape cursorShape = CursorShape::Normal;

// Takes screen coordinates from 1 and checks nothing, so callers must stay on the screen. With 80
// columns, column 3 of row 2 is byte (80 + 2) * 2 = 164.
unsigned char* CellAt(int column, int row) { return &cells[((row - 1) * screenColumns + (column - 1)) * 2]; }

int WindowWidth() { return console.window.right - console.window.left + 1; }
int WindowHeight() { return console.window.bottom - console.window.top + 1; }

void BlankScreenRow(int row, int left, int right) {
  for (int column = left; column <= right; ++column) {
    unsigned char* cell = CellAt(column, row);
    cell[0] = ' ';
    cell[1] = static_cast<unsigned char>(console.attribute);
  }
}

// Moves window rows from..to-1 one row down (down) or from+1..to one row up,
// blanking the row that is left free.
void ShiftRows(int from, int to, bool down) {
  int left = console.window.left, right = console.window.right;
  size_t bytes = static_cast<size_t>(right - left + 1) * 2;
  if (down) {
    // Goes from the bottom up, so that each row is copied before it is overwritten.
    for (int row = to; row > from; --row) std::memmove(CellAt(left, row), CellAt(left, row - 1), bytes);
    BlankScreenRow(from, left, right);
  } else {
    // Goes from the top down for the same reason, the rows moving the other way.
    for (int row = from; row < to; ++row) std::memmove(CellAt(left, row), CellAt(left, row + 1), bytes);
    BlankScreenRow(to, left, right);
  }
}

// Leaves the column alone: a line feed only moves down, and text needs '\r' as well to start at
// the left edge.
void NewLine() {
  if (console.cursorRow < WindowHeight()) {
    ++console.cursorRow;
  } else {
    // On the last row the text scrolls instead and the cursor stays; the window's top row is lost.
    ShiftRows(console.window.top, console.window.bottom, false);
  }
}

bool ValidRect(const Rect& r) {
  return r.left >= 1 && r.top >= 1 && r.right <= screenColumns && r.bottom <= screenRows && r.left <= r.right &&
         r.top <= r.bottom;
}

}  // namespace

void SetWindow(const Rect& window) {
  // A window that does not fit the screen is ignored whole, cursor included, so CellAt can rely on
  // the stored one.
  if (!ValidRect(window)) return;
  console.window = window;
  console.cursorColumn = 1;
  console.cursorRow = 1;
}

void GotoXY(int column, int row) {
  if (column < 1 || row < 1 || column > WindowWidth() || row > WindowHeight()) return;
  console.cursorColumn = column;
  console.cursorRow = row;
}

int WhereX() { return console.cursorColumn; }
int WhereY() { return console.cursorRow; }

void SetAttribute(int attribute) { console.attribute = attribute & 0xFF; }

// Keeps the foreground (bits 0 to 3) and bit 7, and replaces bits 4 to 6: attribute 0x07 with
// colour 1 becomes 0x17.
void SetBackground(int colour) { console.attribute = (console.attribute & 0x8F) | ((colour & 7) << 4); }

int CurrentAttribute() { return console.attribute; }

void WriteChar(unsigned char character) {
  if (character == '\n') {
    NewLine();
    return;
  }
  if (character == '\r') {
    console.cursorColumn = 1;
    return;
  }
  // Both the window's corner and the cursor count from 1, hence the - 1: column 1 in a window with
  // left 10 is screen column 10.
  unsigned char* cell =
      CellAt(console.window.left + console.cursorColumn - 1, console.window.top + console.cursorRow - 1);
  cell[0] = character;
  cell[1] = static_cast<unsigned char>(console.attribute);
  ++console.cursorColumn;
  // The wrap happens at once, as on the PC console: writing the last cell of
  // the window's last row scrolls it.
  if (console.cursorColumn > WindowWidth()) {
    console.cursorColumn = 1;
    NewLine();
  }
}

void WriteText(std::string_view text) {
  for (char c : text) WriteChar(static_cast<unsigned char>(c));
}

void WriteFormat(const char* format, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  // Cuts the text at 511 characters, as the last byte of the buffer holds the terminating null.
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  WriteText(buffer);
}

void ClearWindow() {
  for (int row = console.window.top; row <= console.window.bottom; ++row)
    BlankScreenRow(row, console.window.left, console.window.right);
  console.cursorColumn = 1;
  console.cursorRow = 1;
}

void ClearToEndOfRow() {
  // The cursor's own cell is blanked too, and the cursor does not move.
  BlankScreenRow(console.window.top + console.cursorRow - 1, console.window.left + console.cursorColumn - 1,
                 console.window.right);
}

// Rows from the cursor's down move one lower, the window's last row is lost, and the cursor stays
// on the new blank row.
void InsertRow() { ShiftRows(console.window.top + console.cursorRow - 1, console.window.bottom, true); }

void DeleteRow() { ShiftRows(console.window.top + console.cursorRow - 1, console.window.bottom, false); }

void ReadRect(const Rect& rect, unsigned char* buffer) {
  if (!ValidRect(rect)) return;
  size_t bytes = static_cast<size_t>(rect.right - rect.left + 1) * 2;
  // Rows are packed without gaps, so the buffer needs width * height * 2 bytes; an invalid
  // rectangle leaves it untouched.
  for (int row = rect.top; row <= rect.bottom; ++row, buffer += bytes)
    std::memcpy(buffer, CellAt(rect.left, row), bytes);
}

void WriteRect(const Rect& rect, const unsigned char* buffer) {
  if (!ValidRect(rect)) return;
  size_t bytes = static_cast<size_t>(rect.right - rect.left + 1) * 2;
  for (int row = rect.top; row <= rect.bottom; ++row, buffer += bytes)
    std::memcpy(CellAt(rect.left, row), buffer, bytes);
}

ConsoleState ReadConsoleState() { return console; }

void RestoreConsoleState(const ConsoleState& state) {
  if (!ValidRect(state.window)) return;
  // Puts the cursor back with the window, where SetWindow would send it to 1, 1.
  console = state;
}

unsigned char CellCharacter(int column, int row) {
  if (!ValidRect(CellRect(column, row))) return ' ';
  return CellAt(column, row)[0];
}

unsigned char CellAttribute(int column, int row) {
  if (!ValidRect(CellRect(column, row))) return 0;
  return CellAt(column, row)[1];
}

void SetCursorShape(CursorShape shape) { cursorShape = shape; }
CursorShape CurrentCursorShape() { return cursorShape; }

void ResetConsole() {
  console = {{1, 1, screenColumns, screenRows}, 7, 1, 1};
  // Comes after the state is set, because it blanks the current window in the current attribute;
  // before it, cells outside an old smaller window would remain.
  ClearWindow();
  cursorShape = CursorShape::Normal;
}
QV_RESET_ENTRY constexpr ModuleReset consoleReset{0, ResetConsole};

// Points at the live grid and not at a copy, so later writes show through it.
const unsigned char* ConsoleCells() { return cells; }
