// SPDX-License-Identifier: GPL-3.0-or-later
// The reading state: the current position and the fields of the text pane,
// its highlights and the reading loop.
#pragma once

struct ReaderState {
  // The current position; words and segments are counted from 1.
  int currentSegment = 0;
  int currentWord = 0;
  int previousSegment = 0;  // the segment of the reading loop's last pass

  // The text pane.
  int cursorLine = 0;    // display line on the cursor row, from 0
  int cursorColumn = 3;  // screen column of the current word's first character
  int firstTextRow = 6;  // window rows 1..11 of the pane that show text
  int lastTextRow = 6;

  // The highlights.
  int wordCursorOn = 1;
  int phraseHighlightOn = 1;
  int segmentHighlightShown = 0;
  int highlightedPhrase = -1;
  int wordCursorJustOff = 0;
  int phraseWords[100] = {};
  int walkColumn = 0;
  int walkRow = 0;
  int walkWord = 0;
};

extern ReaderState readerState;
// The reading position as at start-up.
void ResetReaderState();

// The current word as an index into the word arrays of the segment record,
// kept inside them whatever the position says.
int CurrentWordIndex();
