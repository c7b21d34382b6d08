// The information panes.
#include "display/info_panes.h"

PaneVisibility paneVisibility;
int notesLineCount = 0;

void RefreshInfoPanes(int) {}
void ShowWordPane(int) {}
void ShowPhrasePane(int) {}
void ShowSentencePane(int) {}
void ShowNotesPanes(int) {}
void NotesPageDown() {}
void NotesPageUp() {}
void ToggleAllPanes() {}
