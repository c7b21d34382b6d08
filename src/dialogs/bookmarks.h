// SPDX-License-Identifier: GPL-3.0-or-later
// The bookmark keys B and F and their menu entries: setting the bookmark at
// the reading position, and going back to it.
#pragma once

// 1 once this run has said why a bookmark could not be kept: it says so once.
extern bool bookmarkProblemTold;
// The state as at start-up: nothing said yet.
void ResetBookmarksState();

// Records the reading position as the bookmark of the loaded Title, writes
// it into the Title file and confirms with a message box; nothing without a
// Title. A file that cannot be written has it kept in the bookmarks state
// file; where that fails too it holds in memory, and the first such
// failure of the run is named in the box.
void SetBookmark();
// Moves the reader to the bookmark; nothing without a Title or a bookmark.
void FindBookmark();
// Makes the bookmark kept in the state file for the loaded Title, when
// there is one for this very version of its file, the Title's bookmark: it
// was set after the file last changed. Nothing without a Title.
void RecallKeptBookmark();
