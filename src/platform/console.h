// SPDX-License-Identifier: GPL-3.0-or-later
// The text console: an 80 x 25 grid of code page 437 character and attribute
// bytes with a current window, cursor and attribute. Every drawing operation
// writes this grid and every read-back reads it; the presenters only show it.
#pragma once

#include <cstdint>
#include <string_view>

constexpr int screenColumns = 80;
constexpr int screenRows = 25;
constexpr int screenBytes = screenColumns * screenRows * 2;

// A rectangle of cells from (left, top) to (right, bottom), both corners
// included, in 1-based screen coordinates: every box, window, cleared area,
// saved area and clickable area of the screen is one.
struct Rect {
  int left, top, right, bottom;
};

constexpr Rect fullScreen = {1, 1, screenColumns, screenRows};

constexpr Rect CellRect(int column, int row) { return {column, row, column, row}; }

constexpr bool Contains(const Rect& rect, int column, int row) {
  return column >= rect.left && column <= rect.right && row >= rect.top && row <= rect.bottom;
}

// The bytes that a copy of the rectangle's cells takes.
constexpr int RectBytes(const Rect& rect) { return (rect.right - rect.left + 1) * (rect.bottom - rect.top + 1) * 2; }

// Window, attribute and cursor together, so that a caller can put them back.
struct ConsoleState {
  Rect window;
  int attribute;
  int cursorColumn, cursorRow;  // relative to the window, 1-based
};

enum class CursorShape { Normal, Tall, Hidden };

void SetWindow(const Rect& window);
void GotoXY(int column, int row);  // relative to the window
int WhereX();
int WhereY();
void SetAttribute(int attribute);
void SetBackground(int colour);  // bits 4-6 only
int CurrentAttribute();

// Writes at the cursor in the current attribute. CR and LF move the cursor;
// past the right edge writing wraps, past the bottom the window scrolls.
void WriteText(std::string_view text);
void WriteChar(unsigned char character);
// Formats one of the program's own format strings, never user text.
void WriteFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

void ClearWindow();
void ClearToEndOfRow();
void InsertRow();
void DeleteRow();

// Rectangles in screen coordinates whatever the window, two bytes a cell
// (character, attribute), row by row. They neither move the cursor nor scroll.
void ReadRect(const Rect& rect, unsigned char* buffer);
void WriteRect(const Rect& rect, const unsigned char* buffer);

ConsoleState ReadConsoleState();
void RestoreConsoleState(const ConsoleState& state);

// Single-cell read-back, screen coordinates.
unsigned char CellCharacter(int column, int row);
unsigned char CellAttribute(int column, int row);

void SetCursorShape(CursorShape shape);
CursorShape CurrentCursorShape();

// Back to the power-on state: blank screen in attribute 7, full window.
void ResetConsole();

// The whole grid, for the presenters.
const unsigned char* ConsoleCells();
