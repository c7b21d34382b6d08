// SPDX-License-Identifier: GPL-3.0-or-later
// The four information panes below the text: word, phrase or word grouping,
// sentence or clause, and notes.
#pragma once

struct PaneVisibility {
  bool wordShown = true;
  bool phraseShown = true;
  bool sentenceShown = true;
  bool notesShown = true;
  bool allShown = true;
};

extern PaneVisibility paneVisibility;
extern int notesLineCount;

void RefreshInfoPanes(bool clearHidden);
void ShowWordPane(bool clearHidden);
void ShowPhrasePane(bool clearHidden);
void ShowSentencePane(bool clearHidden);
void ShowNotesPanes(bool clearHidden);
void NotesPageDown();
void NotesPageUp();
void ToggleAllPanes();

// Gives back the notes list of the current word, for closing a Title.
void ReleaseNotesLines();
// What the panes show and remember as at start-up: all shown, nothing
// drawn yet.
void ResetInfoPanesState();
