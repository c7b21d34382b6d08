// SPDX-License-Identifier: GPL-3.0-or-later
// The reading loop: one pass per input event, paced for held keys, with the
// program's own mouse cursor and the dispatch of keys and clicks.
#include "shell/reading_loop.h"

#include <span>

#include "platform/module_reset.h"
#include "dialogs/locate.h"
#include "dialogs/menu.h"
#include "display/highlights.h"
#include "display/info_panes.h"
#include "console/reader_state.h"
#include "console/screen.h"
#include "display/status_message.h"
#include "display/text_pane.h"
#include "help/help.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "search/word_search.h"
#include "console/input.h"
#include "console/settings.h"
#include "shell/shutdown.h"
#include "shell/speech_keys.h"
#include "speech/speech.h"
#include "dialogs/bookmarks.h"
#include "dialogs/chooser.h"
#include "title/title_store.h"
#include "title/title_format.h"
#include "display/word_marks.h"

LoopState loopState;

void ResetReadingLoopState() { loopState = LoopState{}; }
QV_RESET_ENTRY constexpr ModuleReset readingLoopReset{5, ResetReadingLoopState};

namespace {

constexpr int halfScreen = 6;

ReaderState& state = readerState;

// The speaker's error tone rings the terminal bell.
void ErrorBeep() { Beep(); }

// Discards the keys typed ahead and pauses; false when a mouse event ended
// the pacing and the pass is to start again at once. F1 typed ahead still
// opens the help, but here, not inside ReadInput: there the wait would go on
// after the help, and the next key, typed once the help was closed, would be
// dropped as if typed ahead.
bool PaceKeys() {
  if (!loopState.keyHandled) return true;
  loopState.keyHandled = 0;
  HelpTopicId topic = HelpTopic;
  HelpTopic = HelpTopicId::none;
  bool resume = true;
  while (KeyWaiting()) {
    ReadInput();
    if (mousePresent == MousePresence::present &&
        (inputEvent.keyKind == KeyKind::mouseMovement || inputEvent.buttons != ClickButtons::none)) {
      PutBackMouseCell();
      resume = false;
      break;
    }
    if (topic != HelpTopicId::none && inputEvent.keyKind == KeyKind::extended && inputEvent.keyCode == scanF1)
      ShowHelp(topic);
  }
  HelpTopic = topic;
  if (resume) PauseMilliseconds(settings.keyDelay);
  return resume;
}

void LocateAction() {
  SetNormalCursor();
  GoToLocation(0, 0);
  AlignCursorRow();
}

void MenuAction() {
  StopSpeech();
  int phraseWasOn = state.phraseHighlightOn;
  HideCursor();
  loopState.lastMenuResult = RunMenu();
  if (titleLost) {
    titleFileName.clear();
    titleLost = false;
    titleStore.displayLineCount = 0;
    RestartDisplay();
    return;
  }
  SelectRegularText();
  switch (MenuFollowUp(loopState.lastMenuResult)) {
    case AfterMenu::refreshPanes:
    case AfterMenu::paintSegmentHighlight:  // at the top of the next pass
      break;
    case AfterMenu::redrawFrame:
      DrawFrame();
      break;
    case AfterMenu::clearPhraseHighlight:
      if (phraseWasOn && !state.phraseHighlightOn) ClearPhraseHighlight();
      break;
    case AfterMenu::repaintText:
      ClearPhraseHighlight();
      break;
    case AfterMenu::findBookmark:
      FindBookmark();
      break;
    case AfterMenu::locate:
      LocateAction();
      return;
    case AfterMenu::restartDisplay:
      RestartDisplay();
      return;
    case AfterMenu::wordSearch:
      SearchCommand('W');
      break;
    case AfterMenu::rootSearch:
      SearchCommand('R');
      break;
    case AfterMenu::shutdown:
      Shutdown();
    case AfterMenu::colorsChanged:
      titleBarsOn = true;
      state.wordCursorOn = 1;
      state.phraseHighlightOn = 1;
      DrawFrame();
      break;
  }
  SelectRegularText();
  RefreshInfoPanes(true);
}

void TogglePane(bool& shown, void (*show)(bool)) {
  shown = !shown;
  show(1);
}

void WordPaneKey() { TogglePane(paneVisibility.wordShown, ShowWordPane); }
void PhrasePaneKey() { TogglePane(paneVisibility.phraseShown, ShowPhrasePane); }
void SentencePaneKey() { TogglePane(paneVisibility.sentenceShown, ShowSentencePane); }
void NotesPaneKey() { TogglePane(paneVisibility.notesShown, ShowNotesPanes); }

void DownKey() {
  if (ScrollForward()) {
    SyncPositionToLine();
    RefreshInfoPanes(false);
  }
}

void UpKey() {
  if (state.cursorLine != 0) {
    ScrollBack();
    SyncPositionToLine();
    RefreshInfoPanes(false);
  }
}

void MoreKey() {
  if (notesLineCount != 0) NotesPageDown();
}

void UpNotesKey() {
  if (notesLineCount != 0) NotesPageUp();
}

void HelpKey() { ShowHelp(HelpTopicId::basics); }

void NextWordKey() { NextWord(1); }
void PreviousWordKey() { PreviousWord(1); }
void PageBackKey() { PageBack(halfScreen); }
void PageForwardKey() { PageForward(halfScreen); }

void GoToSegmentStart(int segment) {
  ShowWorking();
  GoToLocation(segment, 1);
  AlignCursorRow();
}

void Search(char kind) {
  SearchCommand(kind);
  AlignCursorRow();
}

void PhraseHighlightKey() {
  if (state.phraseHighlightOn) {
    state.phraseHighlightOn = 0;
    ClearPhraseHighlight();
  } else {
    state.phraseHighlightOn = 1;
  }
}

void SegmentHighlightKey() {
  if (state.segmentHighlightShown) {
    ClearSegmentHighlight();
  } else {
    PaintSegmentHighlight();
  }
}

// One key of the reading screen: an upper-cased character code for a plain
// key, a scan code for an extended one.
struct KeyBinding {
  int key;
  void (*action)();
};

const KeyBinding plainKeys[] = {
    {' ', NextWordKey},
    {27, MenuAction},
    {'W', WordPaneKey},
    {'P', PhrasePaneKey},
    {'S', SentencePaneKey},
    {'N', NotesPaneKey},
    {'L', LocateAction},
    {'M', MoreKey},
    {'U', UpNotesKey},
    {'A', ToggleAllPanes},
    {'B', SetBookmark},
    {'F', FindBookmark},
    {'H', HelpKey},
    {'?', HelpKey},
    {'/', HelpKey},
    {'Q', QuitAction},
    {'R', ReadSegmentAloud},
    {'V', SayCurrentWord},
    {'K', [] { MarkCurrentWord(WordChange::set, WordStatus::known); }},
    {'T', [] { MarkCurrentWord(WordChange::learnMore, WordStatus::learning1); }},
    {'I', [] { MarkCurrentWord(WordChange::set, WordStatus::ignored); }},
    {'E', [] { MarkCurrentWord(WordChange::set, WordStatus::fresh); }},
    {'Y', MarkPaneKnown},
    {'\t', [] { GoToSegmentStart(state.currentSegment + 1); }},
};

const KeyBinding extendedKeys[] = {
    {scanRight, NextWordKey},
    {scanLeft, PreviousWordKey},
    {scanDown, DownKey},
    {scanUp, UpKey},
    {scanPageDown, PageForwardKey},
    {scanPageUp, PageBackKey},
    {scanHome, [] { GoToLocation(1, 1); }},
    // Past the last word of any Title, so clamped to it.
    {scanEnd, [] { GoToLocation(maxCount, maxCount); }},
    {scanF3, [] { Search('W'); }},
    {scanF4, [] { Search('R'); }},
    {scanF10, [] { Search('?'); }},
    {scanF5, ToggleWordCursor},
    {scanF6, PhraseHighlightKey},
    {scanF7, SegmentHighlightKey},
    {scanShiftTab, [] { GoToSegmentStart(state.currentSegment == 1 ? 1 : state.currentSegment - 1); }},
};

// Runs the key's action; false when the table has no such key.
bool RunKey(std::span<const KeyBinding> table, int key) {
  for (const KeyBinding& binding : table) {
    if (binding.key == key) {
      binding.action();
      return true;
    }
  }
  return false;
}

constexpr ClickButtons anyButton = ClickButtons::none;

// One area of the screen that answers a click made there: the button mask it
// takes (anyButton for every one) and its action (nullptr: nothing).
struct ClickArea {
  Rect cells;
  ClickButtons button;
  void (*action)();
};

constexpr Rect scrollBackArrow = {80, 3, 80, 5};
constexpr Rect wordStepArrows = {80, 6, 80, 8};
constexpr Rect scrollForwardArrow = {80, 9, 80, 11};

// Tested in this order, at the cell where the click began.
const ClickArea clickAreas[] = {
    {scrollBackArrow, ClickButtons::left, PageBackKey},
    {scrollBackArrow, ClickButtons::right, UpKey},
    {wordStepArrows, ClickButtons::left, PreviousWordKey},
    {wordStepArrows, ClickButtons::right, NextWordKey},
    {scrollForwardArrow, ClickButtons::left, PageForwardKey},
    {scrollForwardArrow, ClickButtons::right, DownKey},
    {{80, 3, 80, 11}, anyButton, nullptr},
    {{2, 1, 79, 1}, anyButton, ToggleAllPanes},
    {{2, 13, 34, 13}, anyButton, WordPaneKey},
    {{36, 13, 79, 13}, anyButton, PhrasePaneKey},
    {{2, 16, 79, 16}, anyButton, SentencePaneKey},
    {{2, 21, 44, 21}, anyButton, NotesPaneKey},
    {{47, 21, 79, 21}, anyButton, NotesPaneKey},
    {{47, 25, 54, 25}, anyButton, MenuAction},
    {{61, 25, 68, 25}, anyButton, LocateAction},
    {{38, 25, 43, 25}, anyButton, MoreKey},
    {{29, 25, 34, 25}, anyButton, UpNotesKey},
};

// A left click in the text area goes to the word where the button came up;
// every other click acts at the area it began in. False when the click is in
// no area.
bool DispatchClick() {
  ClickButtons buttons = inputEvent.buttons;
  int releaseColumn = mouseState.column + 1, releaseRow = mouseState.row + 1;
  if (buttons == ClickButtons::left && Contains(paneTextArea, releaseColumn, releaseRow)) {
    inputEvent.keyCode = 0;
    GoToClickedWord(releaseColumn, releaseRow);
    return true;
  }
  for (const ClickArea& area : clickAreas) {
    if (!Contains(area.cells, inputEvent.mouseColumn, inputEvent.mouseRow)) continue;
    if (area.button != anyButton && area.button != buttons) continue;
    if (area.action) area.action();
    return true;
  }
  return false;
}

void DispatchEvent() {
  if (inputEvent.buttons == ClickButtons::both) {
    MenuAction();
  } else if (inputEvent.keyKind == KeyKind::mouseMovement) {
    PutBackMouseCell();
  } else if (inputEvent.buttons != ClickButtons::none) {
    if (!DispatchClick()) ErrorBeep();
  } else {
    // The key click is silent on a terminal.
    loopState.keyHandled = 1;
    bool known = (inputEvent.keyKind == KeyKind::plain && RunKey(plainKeys, UpperCaseCp437(inputEvent.keyCode))) ||
                 (inputEvent.keyKind == KeyKind::extended && RunKey(extendedKeys, inputEvent.keyCode));
    if (!known) ErrorBeep();
  }
}

// A notice on row 25 lasts until the next key or click, and speech until
// the reader moves.
void Dispatch() {
  if (inputEvent.keyKind != KeyKind::mouseMovement) ClearStatusMessage();
  int segment = state.currentSegment, word = state.currentWord;
  DispatchEvent();
  if (state.currentSegment != segment || state.currentWord != word) StopSpeech();
}

void Pass() {
  HelpTopic = HelpTopicId::basics;
  if (mousePresent == MousePresence::present) {
    FollowDriverPointer();
  } else {
    inputEvent.mouseColumn = inputEvent.mouseRow = 1;
  }
  DrawMouseCursor();
  SetWindow(fullScreen);
  GotoXY(state.cursorColumn, paneCursorRow);
  SetNormalCursor();
  inputEvent.buttons = ClickButtons::none;
  if (!loopState.firstPass) {
    inputEvent.keyKind = KeyKind::plain;
    inputEvent.keyCode = 0;
  }
  SelectRegularText();
  if (MenuFollowUp(loopState.lastMenuResult) == AfterMenu::paintSegmentHighlight) PaintSegmentHighlight();
  loopState.lastMenuResult = 0;
  PaintWordStatuses();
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
  if (mousePresent == MousePresence::present) PutBackMouseCell();
  if (state.segmentHighlightShown && !(inputEvent.keyKind == KeyKind::extended && inputEvent.keyCode == scanF7))
    ClearSegmentHighlight();
  if (state.wordCursorOn) PaintWordCursor(displayAttributes.regularText);
  Dispatch();
}

}  // namespace

void ShowWelcomeBox() {
  OpenDialogBox({5, 5, 74, 9}, "Welcome to Quorvane (tm)");
  GotoXY(7, 7);
  WriteText("Press \"ESC\" Key for Menu, or press the \"F1\" function key for Help.");
  HideCursor();
  HelpTopic = HelpTopicId::basics;
  mousePolling = false;
  do {
    ReadInput();
  } while (!(inputEvent.keyKind == KeyKind::plain && inputEvent.keyCode == 27));
  mousePolling = true;
  ClearWindow();
  DrawFrame();
  SetNormalCursor();
}

void RestartDisplay() {
  readerState.previousSegment = 0;
  HelpTopic = HelpTopicId::basics;
  SetWindow(fullScreen);
  SelectRegularText();
  ClearWindow();
  DrawFrame();
  if (loopState.firstPass) ShowWelcomeBox();
  RedrawTextPane();
  RefreshInfoPanes(true);
  if (!loopState.firstPass) {
    inputEvent.keyCode = 0;
    if (mousePresent == MousePresence::present) MouseReadState();
  }
}

void RedrawReadingScreen() {
  SetWindow(fullScreen);
  SelectRegularText();
  ClearWindow();
  DrawFrame();
  RedrawTextPane();
  RefreshInfoPanes(true);
  ShowLocation();
}

void QuitAction() {
  unsigned char saved[screenBytes];
  ReadRect(fullScreen, saved);
  int confirmed = ConfirmExit(1);
  WriteRect(fullScreen, saved);
  if (confirmed) Shutdown();
}

void RunReadingLoop(bool firstPass) {
  loopState.firstPass = firstPass ? 1 : 0;
  RestartDisplay();
  for (;;) Pass();
}
