// The text highlights.
#include "display/highlights.h"

void PaintWord(int, int) {}
void PaintGap() {}
void PaintPhraseHighlight() {}
void ClearPhraseHighlight() {}
void PaintSegmentHighlight() {}
void ClearSegmentHighlight() {}
void PaintWordCursor(int) {}
