// SPDX-License-Identifier: GPL-3.0-or-later
// The one reading state of the run.
#include "console/reader_state.h"

#include <algorithm>

#include "platform/module_reset.h"
#include "title/text_access.h"

ReaderState readerState;

void ResetReaderState() { readerState = ReaderState{}; }
QV_RESET_ENTRY constexpr ModuleReset readerReset{2, ResetReaderState};

int CurrentWordIndex() { return std::clamp(readerState.currentWord, 1, maxWordsPerSegment + 1); }
