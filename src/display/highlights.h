// SPDX-License-Identifier: GPL-3.0-or-later
// The highlights painted over the text pane: full-word cursor, phrase and
// word grouping, whole segment.
#pragma once

void PaintWord(int target, int attribute);
void PaintGap();
void PaintPhraseHighlight();
void ClearPhraseHighlight();
void PaintSegmentHighlight();
void ClearSegmentHighlight();
void PaintWordCursor(int attribute);
// F5: the full-word cursor on or off; turning it off has the next pass
// repaint the phrase highlight under it.
void ToggleWordCursor();
