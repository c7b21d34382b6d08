// SPDX-License-Identifier: GPL-3.0-or-later
// The original-language text pane and the word cursor.
#pragma once

#include "platform/console.h"

void RedrawTextPane();
void ScrollBack();
int ScrollForward();  // 0 when nothing moved
void PageBack(int count);
void PageForward(int count);
void SyncPositionToLine();
void NextWord(int refresh);
void PreviousWord(int refresh);
int CountBlankRows(int fromRow, int toRow);
void GoToClickedWord(int column, int row);
void AlignCursorRow();

// The pane's geometry in screen cells.
constexpr int paneTextLeft = 3;
constexpr int paneTextRight = 78;    // scrolling moves columns 3..78
constexpr int paneWindowRight = 79;  // never written with text
constexpr int paneTopRow = 2;
constexpr int paneBottomRow = 12;
constexpr int paneCursorRow = 7;
constexpr int paneIndentColumn = 8;  // first column of an indented line
// The cells text is written and scrolled in, and clicked to choose a word.
constexpr Rect paneTextArea = {paneTextLeft, paneTopRow, paneTextRight, paneBottomRow};

// A cell showing a space, or the mouse cursor over a space.
bool IsBlankCell(int column, int row);
// Column 3 or 8 where the row's text starts; 0 for a blank row.
int LineStart(int row);
// Writes display line n at window row 1..11 of the pane (screen row + 1),
// the whole width of the text columns: at most 76 characters, and an
// indentation other than five blanks shown as five.
void WritePaneLine(int line, int windowRow);
