// SPDX-License-Identifier: GPL-3.0-or-later
// The reading loop: one pass per input event, paced for held keys, with the
// program's own mouse cursor and the dispatch of keys and clicks.
#include "shell/reading_loop.h"

#include "dialogs/locate.h"
#include "dialogs/menu.h"
#include "display/highlights.h"
#include "display/info_panes.h"
#include "display/reader_state.h"
#include "display/screen.h"
#include "display/text_pane.h"
#include "help/help.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "search/word_search.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "shell/shutdown.h"
#include "title/bookmarks.h"
#include "title/title.h"
#include "title/title_format.h"

LoopState loopState;

void ResetReadingLoopState() { loopState = LoopState{}; }

namespace {

constexpr int halfScreen = 6;

ReaderState& state = readerState;

// The speaker's error tone rings the terminal bell.
void ErrorBeep() { Beep(); }

// Discards the keys typed ahead and pauses; false when a mouse event ended
// the pacing and the pass is to start again at once.
bool PaceKeys() {
  if (!loopState.keyHandled) return true;
  loopState.keyHandled = 0;
  while (KeyWaiting()) {
    ReadInput();
    if (mousePresent == 1 && (inputEvent.keyKind == 2 || inputEvent.buttons != 0)) {
      PutBackMouseCell();
      return false;
    }
  }
  PauseMilliseconds(settings.keyDelay);
  return true;
}

void LocateAction() {
  SetNormalCursor();
  GoToLocation(0, 0);
  AlignCursorRow();
}

void MenuAction() {
  int phraseWasOn = state.phraseHighlightOn;
  HideCursor();
  loopState.lastMenuResult = RunMenu();
  if (titleLost) {
    titleFileName.clear();
    titleLost = 0;
    titleStore.displayLineCount = 0;
    RestartDisplay();
    return;
  }
  SelectRegularText();
  switch (loopState.lastMenuResult) {
    case titleNames:
      DrawFrame();
      break;
    case phraseHighlight:
      if (phraseWasOn && !state.phraseHighlightOn) ClearPhraseHighlight();
      break;
    case findBookmark:
      FindBookmark();
      break;
    case locateSegment:
      LocateAction();
      return;
    case getNewTitle:
      RestartDisplay();
      return;
    case wordSearch:
      SearchCommand('W');
      break;
    case rootSearch:
      SearchCommand('R');
      break;
    case quitEntry:
      Shutdown();
    case changeColors:
      titleBarsOn = 1;
      state.wordCursorOn = 1;
      state.phraseHighlightOn = 1;
      DrawFrame();
      break;
  }
  SelectRegularText();
  RefreshInfoPanes(1);
}

void TogglePane(int& shown, void (*show)(int)) {
  shown = !shown;
  show(1);
}

void DownKey() {
  if (ScrollForward()) {
    SyncPositionToLine();
    RefreshInfoPanes(0);
  }
}

void UpKey() {
  if (state.cursorLine != 0) {
    ScrollBack();
    SyncPositionToLine();
    RefreshInfoPanes(0);
  }
}

void MoreKey() {
  if (notesLineCount != 0) NotesPageDown();
}

void UpNotesKey() {
  if (notesLineCount != 0) NotesPageUp();
}

void GoToSegmentStart(int segment) {
  ShowWorking();
  GoToLocation(segment, 1);
  AlignCursorRow();
}

void Search(char kind) {
  SearchCommand(kind);
  AlignCursorRow();
}

void DispatchPlainKey(int key) {
  switch (key) {
    case ' ':
      NextWord(1);
      break;
    case 27:
      MenuAction();
      break;
    case 'W':
      TogglePane(paneVisibility.wordShown, ShowWordPane);
      break;
    case 'P':
      TogglePane(paneVisibility.phraseShown, ShowPhrasePane);
      break;
    case 'S':
      TogglePane(paneVisibility.sentenceShown, ShowSentencePane);
      break;
    case 'N':
      TogglePane(paneVisibility.notesShown, ShowNotesPanes);
      break;
    case 'L':
      LocateAction();
      break;
    case 'M':
      MoreKey();
      break;
    case 'U':
      UpNotesKey();
      break;
    case 'A':
      ToggleAllPanes();
      break;
    case 'B':
      SetBookmark();
      break;
    case 'F':
      FindBookmark();
      break;
    case 'H':
    case '?':
    case '/':
      ShowHelp(1);
      break;
    case 'Q':
      QuitAction();
      break;
    case '\t':
      GoToSegmentStart(state.currentSegment + 1);
      break;
    default:
      ErrorBeep();
  }
}

void DispatchExtendedKey(int scanCode) {
  switch (scanCode) {
    case scanRight:
      NextWord(1);
      break;
    case scanLeft:
      PreviousWord(1);
      break;
    case scanDown:
      DownKey();
      break;
    case scanUp:
      UpKey();
      break;
    case scanPageDown:
      PageForward(halfScreen);
      break;
    case scanPageUp:
      PageBack(halfScreen);
      break;
    case scanHome:
      GoToLocation(1, 1);
      break;
    case scanEnd:
      GoToLocation(maxCount, maxCount);  // past the last word of any Title, so clamped to it
      break;
    case scanF5:
      ToggleWordCursor();
      break;
    case scanF6:
      if (state.phraseHighlightOn) {
        state.phraseHighlightOn = 0;
        ClearPhraseHighlight();
      } else {
        state.phraseHighlightOn = 1;
      }
      break;
    case scanF7:
      if (state.segmentHighlightShown) {
        ClearSegmentHighlight();
      } else {
        PaintSegmentHighlight();
      }
      break;
    case scanShiftTab:
      GoToSegmentStart(state.currentSegment == 1 ? 1 : state.currentSegment - 1);
      break;
    case scanF3:
      Search('W');
      break;
    case scanF4:
      Search('R');
      break;
    case scanF10:
      Search('?');
      break;
    default:
      ErrorBeep();
  }
}

bool Inside(int column, int row, int left, int right, int top, int bottom) {
  return column >= left && column <= right && row >= top && row <= bottom;
}

// The click areas, in their order; false when the click is in none.
bool DispatchClick() {
  int buttons = inputEvent.buttons;
  int releaseColumn = mouseState.column + 1, releaseRow = mouseState.row + 1;
  if (buttons == 1 && Inside(releaseColumn, releaseRow, paneTextLeft, paneTextRight, paneTopRow, paneBottomRow)) {
    inputEvent.keyCode = 0;
    GoToClickedWord(releaseColumn, releaseRow);
    return true;
  }
  int column = inputEvent.mouseColumn, row = inputEvent.mouseRow;
  if (column == 80 && row >= 3 && row <= 11) {
    bool left = buttons == 1, right = buttons == 2;
    if (row <= 5) {
      if (left) PageBack(halfScreen);
      if (right) UpKey();
    } else if (row <= 8) {
      if (left) PreviousWord(1);
      if (right) NextWord(1);
    } else {
      if (left) PageForward(halfScreen);
      if (right) DownKey();
    }
    return true;
  }
  if (Inside(column, row, 2, 79, 1, 1)) {
    ToggleAllPanes();
  } else if (Inside(column, row, 2, 34, 13, 13)) {
    TogglePane(paneVisibility.wordShown, ShowWordPane);
  } else if (Inside(column, row, 36, 79, 13, 13)) {
    TogglePane(paneVisibility.phraseShown, ShowPhrasePane);
  } else if (Inside(column, row, 2, 79, 16, 16)) {
    TogglePane(paneVisibility.sentenceShown, ShowSentencePane);
  } else if (Inside(column, row, 2, 44, 21, 21) || Inside(column, row, 47, 79, 21, 21)) {
    TogglePane(paneVisibility.notesShown, ShowNotesPanes);
  } else if (Inside(column, row, 47, 54, 25, 25)) {
    MenuAction();
  } else if (Inside(column, row, 61, 68, 25, 25)) {
    LocateAction();
  } else if (Inside(column, row, 38, 43, 25, 25)) {
    MoreKey();
  } else if (Inside(column, row, 29, 34, 25, 25)) {
    UpNotesKey();
  } else {
    return false;
  }
  return true;
}

void Dispatch() {
  if (inputEvent.buttons == 3) {
    MenuAction();
  } else if (inputEvent.keyKind == 2) {
    PutBackMouseCell();
  } else if (inputEvent.buttons != 0) {
    if (!DispatchClick()) ErrorBeep();
  } else {
    // The key click is silent on a terminal.
    loopState.keyHandled = 1;
    if (inputEvent.keyKind == 0) {
      DispatchPlainKey(UpperCaseCp437(inputEvent.keyCode));
    } else if (inputEvent.keyKind == 1) {
      DispatchExtendedKey(inputEvent.keyCode);
    } else {
      ErrorBeep();
    }
  }
}

void Pass() {
  HelpTopic = 1;
  if (mousePresent == 1) {
    inputEvent.mouseColumn = mouseState.column + 1;
    inputEvent.mouseRow = mouseState.row + 1;
  } else {
    inputEvent.mouseColumn = inputEvent.mouseRow = 1;
  }
  DrawMouseCursor();
  SetWindow(1, 1, screenColumns, screenRows);
  GotoXY(state.cursorColumn, paneCursorRow);
  SetNormalCursor();
  inputEvent.buttons = 0;
  if (!loopState.firstPass) {
    inputEvent.keyKind = 0;
    inputEvent.keyCode = 0;
  }
  SelectRegularText();
  if (loopState.lastMenuResult == segmentHighlight) PaintSegmentHighlight();
  loopState.lastMenuResult = 0;
  if (state.phraseHighlightOn) PaintPhraseHighlight();
  state.wordCursorJustOff = 0;
  if (state.wordCursorOn) PaintWordCursor(displayAttributes.primaryHighlight);
  if (!PaceKeys()) return;
  ShowLocation();
  if (loopState.firstPass) {
    loopState.firstPass = 0;
  } else {
    ReadInput();
  }
  readerState.previousSegment = state.currentSegment;
  if (mousePresent == 1) PutBackMouseCell();
  if (state.segmentHighlightShown && !(inputEvent.keyKind == 1 && inputEvent.keyCode == scanF7))
    ClearSegmentHighlight();
  if (state.wordCursorOn) PaintWordCursor(displayAttributes.regularText);
  Dispatch();
}

}  // namespace

void ShowWelcomeBox() {
  OpenDialogBox(5, 9, 5, 74, "Welcome to Quorvane (tm)");
  GotoXY(7, 7);
  WriteText("Press \"ESC\" Key for Menu, or press the \"F1\" function key for Help.");
  HideCursor();
  HelpTopic = 1;
  mousePolling = 0;
  do {
    ReadInput();
  } while (!(inputEvent.keyKind == 0 && inputEvent.keyCode == 27));
  mousePolling = 1;
  ClearWindow();
  DrawFrame();
  SetNormalCursor();
}

void RestartDisplay() {
  readerState.previousSegment = 0;
  HelpTopic = 1;
  SetWindow(1, 1, screenColumns, screenRows);
  SelectRegularText();
  ClearWindow();
  DrawFrame();
  if (loopState.firstPass) ShowWelcomeBox();
  RedrawTextPane();
  RefreshInfoPanes(1);
  if (!loopState.firstPass) {
    inputEvent.keyCode = 0;
    if (mousePresent == 1) MouseReadState();
  }
}

void RedrawReadingScreen() {
  SetWindow(1, 1, screenColumns, screenRows);
  SelectRegularText();
  ClearWindow();
  DrawFrame();
  RedrawTextPane();
  RefreshInfoPanes(1);
  ShowLocation();
}

void QuitAction() {
  unsigned char saved[screenBytes];
  ReadRect(1, 1, screenColumns, screenRows, saved);
  int confirmed = ConfirmExit(1);
  WriteRect(1, 1, screenColumns, screenRows, saved);
  if (confirmed) Shutdown();
}

void RunReadingLoop(bool firstPass) {
  loopState.firstPass = firstPass ? 1 : 0;
  RestartDisplay();
  for (;;) Pass();
}
