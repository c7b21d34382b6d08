// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of the reading loop the word-step benchmarks take, as far as the
// screen goes.
#pragma once

#include "display/highlights.h"
#include "display/info_panes.h"
#include "console/reader_state.h"
#include "console/screen.h"
#include "display/text_pane.h"
#include "shell/reading_loop.h"
#include "title/text_access.h"

// The reading display as the loop shows it after a Title was loaded.
inline void StartReading() {
  RedrawReadingScreen();
  readerState.previousSegment = readerState.currentSegment;
}

// One pass of the loop for a Right arrow, as far as the screen goes.
inline void WordStep() {
  PaintWordCursor(displayAttributes.regularText);
  readerState.previousSegment = readerState.currentSegment;
  NextWord(1);
  PaintPhraseHighlight();
  readerState.wordCursorJustOff = 0;
  PaintWordCursor(displayAttributes.primaryHighlight);
  ShowLocation();
}

inline bool AtLastWord() {
  return readerState.currentSegment == titleStore.segmentCount && readerState.currentWord == segmentRecord.wordCount;
}
