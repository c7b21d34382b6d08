// SPDX-License-Identifier: GPL-3.0-or-later
// The highlights painted over the text pane: full-word cursor, phrase and
// word grouping, whole segment, and under them the word statuses.
#pragma once

void PaintWord(int target, int attribute);
void PaintGap();
void PaintPhraseHighlight();
void ClearPhraseHighlight();
void PaintSegmentHighlight();
void ClearSegmentHighlight();
// With the statuses shown, every word of the pane in its status's colour and
// the rest plain, the phrase to be painted again over it; nothing while the
// segment highlight stands.
void PaintWordStatuses();
void PaintWordCursor(int attribute);
// F5: the full-word cursor on or off; turning it off has the next pass
// repaint the phrase highlight under it.
void ToggleWordCursor();
