// The original-language text pane and the word cursor.
#pragma once

void RedrawTextPane();
void ScrollBack();
int ScrollForward();  // 0 when nothing moved
void PageBack(int count);
void PageForward(int count);
void SyncPositionToLine();
void NextWord(int refresh);
void PreviousWord(int refresh);
int CountBlankRows(int fromRow, int toRow);
void GoToClickedWord(int column, int row);
void AlignCursorRow();
