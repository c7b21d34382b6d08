// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar with its entries, and the exit confirmation.
#pragma once

// What the reading loop does once the menu has returned; every entry's row
// in the menu's table names one.
enum class AfterMenu {
  refreshPanes,           // the information panes are drawn anew, as after any use
  restartDisplay,         // a new Title: the reading display starts again
  redrawFrame,            // the title bars were switched
  clearPhraseHighlight,   // when the phrase highlight was on and is off now
  repaintText,            // the text pane's colours anew: the word statuses were switched
  paintSegmentHighlight,  // on the next pass, as F7 does
  findBookmark,
  wordSearch,
  rootSearch,
  locate,
  shutdown,
  colorsChanged,  // title bars, word cursor and phrase highlight on, frame redrawn
};

// 1 when GET NEW TITLE gave up the loaded Title for one that failed to load
// and was then left without a choice: the reading screen has no Title now.
extern bool titleLost;
// The menu's state as at start-up: no Title lost.
void ResetMenuState();

// Runs the menu; the result code of the entry run (heading * 16 + entry), -1
// when left without one.
int RunMenu();
// What the reading loop does after the menu returned result.
AfterMenu MenuFollowUp(int result);
// Asks "Are You Sure?"; answerIfYes when the user confirms, 0 otherwise.
int ConfirmExit(int answerIfYes);
