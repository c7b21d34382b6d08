// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar with its entries, and the exit confirmation.
#pragma once

// Result codes are heading * 16 + entry.
enum MenuResult {
  getNewTitle = 0,
  keyRepeatSpeed = 1,
  mouseSpeed = 2,
  thisProgram = 3,
  resetColors = 16,
  changeColors = 17,
  titleNames = 18,
  unhideHide = 19,
  wordCursor = 20,
  phraseHighlight = 21,
  segmentHighlight = 22,
  setBookmark = 32,
  findBookmark = 33,
  wordSearch = 34,
  rootSearch = 35,
  locateSegment = 36,
  helpEntry = 48,
  quitEntry = 64,
};

// 1 when GET NEW TITLE gave up the loaded Title for one that failed to load
// and was then left without a choice: the reading screen has no Title now.
extern int titleLost;
// The menu's state as at start-up: no Title lost.
void ResetMenuState();

// Runs the menu; the result code of the entry run, -1 when left without one.
int RunMenu();
// Asks "Are You Sure?"; answerIfYes when the user confirms, 0 otherwise.
int ConfirmExit(int answerIfYes);
