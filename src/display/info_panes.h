// SPDX-License-Identifier: GPL-3.0-or-later
// The four information panes below the text: word, phrase or word grouping,
// sentence or clause, and notes.
#pragma once

struct PaneVisibility {
  int wordShown = 1;
  int phraseShown = 1;
  int sentenceShown = 1;
  int notesShown = 1;
  int allShown = 1;
};

extern PaneVisibility paneVisibility;
extern int notesLineCount;

void RefreshInfoPanes(int clearHidden);
void ShowWordPane(int clearHidden);
void ShowPhrasePane(int clearHidden);
void ShowSentencePane(int clearHidden);
void ShowNotesPanes(int clearHidden);
void NotesPageDown();
void NotesPageUp();
void ToggleAllPanes();

// Gives back the notes list of the current word, for closing a Title.
void ReleaseNotesLines();
// What the panes show and remember as at start-up: all shown, nothing
// drawn yet.
void ResetInfoPanesState();
