// The text pane and the word cursor.
#include "display/text_pane.h"

void RedrawTextPane() {}
void ScrollBack() {}
int ScrollForward() { return 0; }
void PageBack(int) {}
void PageForward(int) {}
void SyncPositionToLine() {}
void NextWord(int) {}
void PreviousWord(int) {}
int CountBlankRows(int, int) { return 0; }
void GoToClickedWord(int, int) {}
void AlignCursorRow() {}
