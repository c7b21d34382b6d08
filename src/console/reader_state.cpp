// SPDX-License-Identifier: GPL-3.0-or-later
// The one reading state of the run.
#include "console/reader_state.h"

#include <algorithm>

#include "title/text_access.h"

ReaderState readerState;

void ResetReaderState() { readerState = ReaderState{}; }

int CurrentWordIndex() { return std::clamp(readerState.currentWord, 1, maxWordsPerSegment + 1); }
