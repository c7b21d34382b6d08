// SPDX-License-Identifier: GPL-3.0-or-later
// The text pane and the word cursor. There is no table of word positions:
// word boundaries are read back from the screen cells, and the word number
// is counted as the cursor passes each word.
#include "display/text_pane.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "display/info_panes.h"
#include "console/reader_state.h"
#include "console/screen.h"
#include "console/input.h"
#include "title/text_access.h"

namespace {

constexpr int lineWidth = paneTextRight - paneTextLeft + 1;
constexpr int indentWidth = paneIndentColumn - paneTextLeft;
constexpr int centreWindowRow = paneCursorRow - 1;
constexpr int lastWindowRow = paneBottomRow - paneTopRow + 1;

ReaderState& state = readerState;

int LastLine() { return titleStore.displayLineCount - 1; }

// Moves the rows of columns 3..78 one down (a blank row comes in at the top)
// or one up (a blank row comes in at the bottom).
void ShiftPaneRows(bool down) {
  SetWindow(paneTextArea);
  SelectRegularText();
  GotoXY(1, 1);
  if (down) {
    InsertRow();
  } else {
    DeleteRow();
  }
  SetWindow(fullScreen);
  SelectRegularText();
}

// Puts the cursor on the first word of the cursor row; false when the row is blank.
bool PlaceAtLineStart() {
  int start = LineStart(paneCursorRow);
  if (start == 0) return false;
  state.cursorColumn = start;
  return true;
}

void ShiftBackOneLine() {
  ShiftPaneRows(true);
  if (state.lastTextRow < lastWindowRow) ++state.lastTextRow;
  --state.cursorLine;
  if (state.cursorLine < centreWindowRow - 1) {
    ++state.firstTextRow;
  } else {
    WritePaneLine(state.cursorLine - (centreWindowRow - 1), 1);
  }
}

void ShiftForwardOneLine() {
  ShiftPaneRows(false);
  int lineCount = titleStore.displayLineCount;
  if (state.cursorLine + state.lastTextRow - (centreWindowRow - 1) >= lineCount && state.lastTextRow > centreWindowRow)
    --state.lastTextRow;
  state.firstTextRow = state.cursorLine < centreWindowRow - 1 ? centreWindowRow - 1 - state.cursorLine : 1;
  ++state.cursorLine;
  int line = state.cursorLine + state.lastTextRow - centreWindowRow;
  if (line < lineCount) WritePaneLine(line, state.lastTextRow);
}

// Scrolls back over blank rows until the cursor row shows text, or the
// cursor line is stopLine.
void StepBack(int stopLine) {
  do {
    ShiftBackOneLine();
  } while (!PlaceAtLineStart() && state.cursorLine > stopLine);
}

void StepForward(int stopLine) {
  do {
    ShiftForwardOneLine();
  } while (!PlaceAtLineStart() && state.cursorLine < stopLine);
}

bool SamePosition(int segment, int word) { return state.currentSegment == segment && state.currentWord == word; }

// Puts back a position whose word could not be found on the screen.
void RestorePosition(int segment, int word, int column) {
  if (state.currentSegment != segment) FetchSegment(segment);
  state.currentSegment = segment;
  state.currentWord = word;
  state.cursorColumn = column;
}

}  // namespace

bool IsBlankCell(int column, int row) {
  // Under the mouse cursor the cell's own character decides.
  if (mousePresent == MousePresence::present && MouseCursorCovers(column, row)) return mouseCursor.savedCell[0] == ' ';
  return CellCharacter(column, row) == ' ';
}

int LineStart(int row) {
  if (!IsBlankCell(paneTextLeft, row)) return paneTextLeft;
  if (!IsBlankCell(paneIndentColumn, row)) return paneIndentColumn;
  return 0;
}

void WritePaneLine(int line, int windowRow) {
  FetchLine(line);
  std::string_view text(currentLine, strnlen(currentLine, sizeof currentLine));
  size_t indent = std::min(text.find_first_not_of(' '), text.size());
  char shaped[lineWidth];
  std::memset(shaped, ' ', sizeof shaped);
  size_t at = indent == 0 || indent == text.size() ? 0 : indentWidth;
  text.remove_prefix(indent);
  text.copy(shaped + at, sizeof shaped - at);
  SelectRegularText();
  WriteLiteral(paneTextLeft, paneTopRow + windowRow - 1, std::string_view(shaped, sizeof shaped));
}

void RedrawTextPane() {
  SetWindow(fullScreen);
  SelectRegularText();
  if (!titleOpen) {
    state.cursorColumn = paneTextLeft;
    GotoXY(paneTextLeft, paneCursorRow);
    SyncPositionToLine();
    return;
  }
  HideCursor();
  state.firstTextRow = std::max(1, centreWindowRow - state.cursorLine);
  state.lastTextRow = centreWindowRow;
  for (int row = state.firstTextRow;
       row <= lastWindowRow && state.cursorLine + row - centreWindowRow < titleStore.displayLineCount; ++row) {
    WritePaneLine(state.cursorLine + row - centreWindowRow, row);
    state.lastTextRow = row;
  }
  // A Title whose first line is blank starts on its first line with text.
  if (!PlaceAtLineStart() && state.cursorLine < LastLine()) StepForward(LastLine());
  if (!PlaceAtLineStart()) state.cursorColumn = paneTextLeft;
  SetNormalCursor();
  SyncPositionToLine();
}

void ScrollBack() {
  if (state.cursorLine <= 0) return;
  int startLine = state.cursorLine;
  HideCursor();
  StepBack(0);
  // A blank first line is never the cursor line.
  if (!PlaceAtLineStart()) StepForward(startLine);
  SetNormalCursor();
}

int ScrollForward() {
  if (state.cursorLine >= LastLine()) return 0;
  int startLine = state.cursorLine;
  HideCursor();
  StepForward(LastLine());
  // Nor is a blank last line.
  if (!PlaceAtLineStart()) StepBack(startLine);
  SetNormalCursor();
  return state.cursorLine != startLine ? 1 : 0;
}

void PageBack(int count) {
  for (int i = 0; i < count; ++i) {
    if (state.cursorLine != 0) {
      ScrollBack();
      SyncPositionToLine();
    }
  }
  RefreshInfoPanes(false);
}

void PageForward(int count) {
  for (int i = 0; i < count; ++i) {
    if (ScrollForward()) SyncPositionToLine();
  }
  RefreshInfoPanes(false);
}

void SyncPositionToLine() {
  if (!titleOpen || state.cursorLine < 0 || state.cursorLine >= titleStore.displayLineCount ||
      state.cursorLine >= static_cast<int>(titleStore.lineTable.size()))
    return;
  const LineEntry& entry = titleStore.lineTable[state.cursorLine];
  // A line without text has no first word; the position stays.
  if (entry.lineSegment < 1 || entry.lineSegment > titleStore.segmentCount) return;
  state.currentSegment = entry.lineSegment;
  FetchSegment(state.currentSegment);
  state.currentWord = std::clamp<int>(entry.lineWord, 1, std::max(1, segmentRecord.wordCount));
}

void NextWord(int refresh) {
  if (!titleOpen) return;
  int segment = state.currentSegment, word = state.currentWord, column = state.cursorColumn;
  if (state.currentWord < segmentRecord.wordCount) {
    ++state.currentWord;
  } else if (state.currentSegment < titleStore.segmentCount) {
    ++state.currentSegment;
    state.currentWord = 1;
    FetchSegment(state.currentSegment);
  } else {
    return;
  }
  do {
    ++state.cursorColumn;
  } while (!IsBlankCell(state.cursorColumn, paneCursorRow) && state.cursorColumn < paneWindowRight);
  if (state.cursorColumn == paneWindowRight) {
    ScrollForward();
  } else {
    do {
      ++state.cursorColumn;
    } while (IsBlankCell(state.cursorColumn, paneCursorRow) && state.cursorColumn < paneWindowRight);
    if (state.cursorColumn == paneWindowRight) {
      while (ScrollForward() && IsBlankCell(state.cursorColumn, paneCursorRow)) {
      }
    }
  }
  // The counted word is not on the screen (the text ends before the
  // segments do): the cursor stays where it was.
  if (state.cursorColumn >= paneWindowRight || IsBlankCell(state.cursorColumn, paneCursorRow))
    RestorePosition(segment, word, column);
  if (refresh) RefreshInfoPanes(false);
}

void PreviousWord(int refresh) {
  if (!titleOpen) return;
  int segment = state.currentSegment, word = state.currentWord, column = state.cursorColumn;
  if (state.currentWord > 1) {
    --state.currentWord;
  } else if (state.currentSegment > 1) {
    --state.currentSegment;
    FetchSegment(state.currentSegment);
    state.currentWord = std::max(1, segmentRecord.wordCount);
  } else {
    return;
  }
  do {
    --state.cursorColumn;
  } while (IsBlankCell(state.cursorColumn, paneCursorRow) && state.cursorColumn > paneTextLeft);
  // Only blanks before the old word: it was the first of its line. (Testing
  // the cell at column 3 rather than the old column keeps a one-letter word
  // at column 3 on the line.)
  if (state.cursorColumn < paneTextLeft ||
      (state.cursorColumn == paneTextLeft && IsBlankCell(paneTextLeft, paneCursorRow))) {
    ScrollBack();
    state.cursorColumn = screenColumns;
    do {
      --state.cursorColumn;
    } while (IsBlankCell(state.cursorColumn, paneCursorRow) && state.cursorColumn > paneTextLeft);
  }
  while (state.cursorColumn > paneTextLeft && !IsBlankCell(state.cursorColumn - 1, paneCursorRow)) --state.cursorColumn;
  if (IsBlankCell(state.cursorColumn, paneCursorRow)) RestorePosition(segment, word, column);
  if (refresh) RefreshInfoPanes(false);
}

int CountBlankRows(int fromRow, int toRow) {
  int count = 0;
  for (int row = fromRow; row < toRow; ++row) {
    if (LineStart(row) == 0) ++count;
  }
  return count;
}

void GoToClickedWord(int column, int row) {
  int start = LineStart(row);
  if (start == 0) return;
  column = std::max(column, start);
  if (row < paneCursorRow) PageBack(paneCursorRow - row - CountBlankRows(row, paneCursorRow));
  if (row > paneCursorRow) PageForward(row - paneCursorRow - CountBlankRows(paneCursorRow, row));
  // The first character of the clicked token; a click between words takes
  // the word to its left.
  if (IsBlankCell(column, paneCursorRow) && column > start) {
    while (column > start && IsBlankCell(column, paneCursorRow)) --column;
  }
  if (!IsBlankCell(column, paneCursorRow)) {
    while (column > paneTextLeft && !IsBlankCell(column - 1, paneCursorRow)) --column;
  }
  while (start < state.cursorColumn) {
    int segment = state.currentSegment, word = state.currentWord;
    PreviousWord(0);
    if (SamePosition(segment, word)) break;
  }
  int line = state.cursorLine;
  while (state.cursorColumn < column && state.cursorLine == line) {
    int segment = state.currentSegment, word = state.currentWord;
    NextWord(0);
    if (SamePosition(segment, word)) break;
  }
  RefreshInfoPanes(false);
}

void AlignCursorRow() {
  if (!titleOpen || LineStart(paneCursorRow) != 0) return;
  int segment = state.currentSegment, word = state.currentWord;
  PreviousWord(1);
  if (!SamePosition(segment, word)) NextWord(1);
  // Nothing before the blank row (a blank first line): on to the first text.
  if (LineStart(paneCursorRow) == 0 && ScrollForward()) {
    SyncPositionToLine();
    RefreshInfoPanes(false);
  }
}
