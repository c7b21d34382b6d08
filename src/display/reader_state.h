// The reading state: the current position and the fields of the text pane,
// its highlights and the reading loop.
#pragma once

struct ReaderState {
  int currentSegment = 1;  // counted from 1
  int currentWord = 1;     // counted from 1
};

extern ReaderState readerState;
