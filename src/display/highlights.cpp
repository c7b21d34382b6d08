// SPDX-License-Identifier: GPL-3.0-or-later
// The highlights over the text pane. They keep no layout either: a walker
// steps from the cursor over the characters and blanks of the screen cells,
// counting words, and recolours cells in place.
#include "display/highlights.h"

#include <algorithm>

#include "console/reader_state.h"
#include "console/screen.h"
#include "display/text_pane.h"
#include "console/input.h"
#include "title/text_access.h"
#include "console/word_status_settings.h"
#include "display/word_marks.h"

namespace {

ReaderState& state = readerState;

// Under the mouse cursor the colour goes to the saved cell, which is put
// back when the mouse cursor leaves.
void Recolour(int column, int row, int attribute) {
  if (MouseCursorCovers(column, row)) {
    mouseCursor.savedCell[1] = static_cast<unsigned char>(attribute);
    return;
  }
  unsigned char cell[2];
  ReadRect(CellRect(column, row), cell);
  cell[1] = static_cast<unsigned char>(attribute);
  WriteRect(CellRect(column, row), cell);
}

void StartWalker() {
  state.walkColumn = state.cursorColumn;
  state.walkRow = paneCursorRow;
  state.walkWord = state.currentWord;
}

bool WalkerOutside() { return state.walkRow < paneTopRow || state.walkRow > paneBottomRow; }
bool WalkerOnBlank() { return IsBlankCell(state.walkColumn, state.walkRow); }

// Left past column 3 the walk goes on at column 79 of the row above; right
// past column 78 at column 3 of the row below.
void StepLeft() {
  if (--state.walkColumn < paneTextLeft) {
    state.walkColumn = paneWindowRight;
    --state.walkRow;
  }
}

void StepRight() {
  if (++state.walkColumn > paneTextRight) {
    state.walkColumn = paneTextLeft;
    ++state.walkRow;
  }
}

// The colour of a word of the given status with the statuses shown: new and
// learning words stand out, known and ignored ones read as plain text.
int StatusAttribute(WordStatus status) {
  if (status == WordStatus::fresh) return displayAttributes.secondaryHighlight;
  if (IsLearning(status)) return displayAttributes.primaryHighlight;
  return displayAttributes.regularText;
}

// Every cell of the text area in regularText, or with the word statuses
// shown in its word's colour; under the mouse cursor the saved cell takes
// it, the cursor itself stays as drawn.
void ClearTextArea() {
  constexpr Rect pane = {paneTextLeft, paneTopRow, paneWindowRight, paneBottomRow};
  constexpr int width = pane.right - pane.left + 1;
  unsigned char cells[RectBytes(pane)];
  ReadRect(pane, cells);
  auto colour = [&](int column, int row, int attribute) {
    if (MouseCursorCovers(column, row)) {
      mouseCursor.savedCell[1] = static_cast<unsigned char>(attribute);
    } else {
      cells[((row - paneTopRow) * width + column - paneTextLeft) * 2 + 1] = static_cast<unsigned char>(attribute);
    }
  };
  for (int row = paneTopRow; row <= paneBottomRow; ++row)
    for (int column = paneTextLeft; column <= paneWindowRight; ++column)
      colour(column, row, displayAttributes.regularText);
  if (wordStatusSettings.statusShown)
    ForEachPaneWord([&](const PaneWord& word) {
      if (word.key.empty()) return;
      int attribute = StatusAttribute(PaneWordStatus(word.key));
      for (int column = word.column; column < word.column + word.length; ++column) colour(column, word.row, attribute);
    });
  WriteRect(pane, cells);
}

}  // namespace

void PaintWord(int target, int attribute) {
  if (WalkerOutside()) return;
  while (target < state.walkWord) {
    do {
      StepLeft();
      if (WalkerOutside()) return;
    } while (WalkerOnBlank());
    --state.walkWord;
    for (;;) {
      if (state.walkWord == target) Recolour(state.walkColumn, state.walkRow, attribute);
      if (state.walkColumn == paneTextLeft || IsBlankCell(state.walkColumn - 1, state.walkRow)) break;
      --state.walkColumn;
    }
  }
  while (target >= state.walkWord) {
    // The end of a row ends a word too, also one that reaches column 78.
    while (!WalkerOnBlank()) {
      if (state.walkWord == target) Recolour(state.walkColumn, state.walkRow, attribute);
      bool rowEnd = state.walkColumn == paneTextRight;
      StepRight();
      if (WalkerOutside()) return;
      if (rowEnd) break;
    }
    while (WalkerOnBlank()) {
      StepRight();
      if (WalkerOutside()) return;
    }
    ++state.walkWord;
  }
}

void PaintGap() {
  int column = state.walkColumn, row = state.walkRow;
  if (WalkerOutside() || column <= paneTextLeft) return;
  if (column == paneIndentColumn && IsBlankCell(paneTextLeft, row)) return;
  Recolour(column - 1, row, displayAttributes.secondaryHighlight);
  if (column - 2 >= paneTextLeft && IsBlankCell(column - 2, row))
    Recolour(column - 2, row, displayAttributes.secondaryHighlight);
}

void PaintPhraseHighlight() {
  if (!titleOpen) return;
  int phrase = segmentRecord.phraseNumber[CurrentWordIndex()];
  bool segmentChanged = state.currentSegment != state.previousSegment;
  if (phrase == 0) {
    if (state.highlightedPhrase != -1) ClearPhraseHighlight();
    return;
  }
  if (phrase == state.highlightedPhrase && !state.wordCursorOn && !state.wordCursorJustOff && !segmentChanged) return;
  if ((phrase != state.highlightedPhrase && state.highlightedPhrase != -1) || segmentChanged) ClearPhraseHighlight();
  state.highlightedPhrase = phrase;
  int count = 0;
  int wordCount = std::min(segmentRecord.wordCount, maxWordsPerSegment);
  for (int w = 1; w <= wordCount; ++w) {
    if (segmentRecord.phraseNumber[w] == phrase) state.phraseWords[count++] = w;
  }
  state.phraseWords[count] = 0;
  const int* words = state.phraseWords;
  StartWalker();
  for (int i = count - 1; i >= 0; --i) {
    if (words[i] >= state.currentWord) continue;
    PaintWord(words[i], displayAttributes.secondaryHighlight);
    if (WalkerOutside()) break;
    if (words[i + 1] == words[i] + 1) PaintGap();
  }
  StartWalker();
  for (int i = 0; i < count; ++i) {
    if (words[i] < state.currentWord) continue;
    if (WalkerOutside()) return;
    PaintWord(words[i], displayAttributes.secondaryHighlight);
    if (WalkerOutside()) return;
    if (words[i + 1] == words[i] + 1) PaintGap();
  }
}

void ClearPhraseHighlight() {
  ClearTextArea();
  state.highlightedPhrase = -1;
}

void PaintSegmentHighlight() {
  if (!titleOpen) return;
  state.segmentHighlightShown = 1;
  StartWalker();
  for (int w = state.currentWord - 1; w >= 1; --w) {
    PaintWord(w, displayAttributes.secondaryHighlight);
    if (WalkerOutside()) break;
    PaintGap();
  }
  StartWalker();
  for (int w = state.currentWord; w <= segmentRecord.wordCount; ++w) {
    PaintWord(w, displayAttributes.secondaryHighlight);
    if (WalkerOutside()) return;
    if (w < segmentRecord.wordCount) PaintGap();
  }
}

// The phrase goes with the rest, so it is marked as not shown: with the
// full-word cursor off it would otherwise never be painted again.
void ClearSegmentHighlight() {
  ClearTextArea();
  state.segmentHighlightShown = 0;
  state.highlightedPhrase = -1;
}

void PaintWordStatuses() {
  if (!wordStatusSettings.statusShown || !titleOpen || state.segmentHighlightShown) return;
  ClearTextArea();
  state.highlightedPhrase = -1;
}

void PaintWordCursor(int attribute) {
  if (!titleOpen) return;
  for (int column = state.cursorColumn; column <= paneWindowRight && !IsBlankCell(column, paneCursorRow); ++column)
    Recolour(column, paneCursorRow, attribute);
}

void ToggleWordCursor() {
  if (state.wordCursorOn) {
    state.wordCursorOn = 0;
    state.wordCursorJustOff = 1;
  } else {
    state.wordCursorOn = 1;
  }
}
