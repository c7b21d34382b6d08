// The reading loop: one pass per input event, paced for held keys, with the
// program's own mouse cursor and the dispatch of keys and clicks.
#include "shell/reading_loop.h"

#include <cctype>

#include "dialogs/menu.h"
#include "display/reader_state.h"
#include "display/screen.h"
#include "platform/platform.h"
#include "shell/input.h"
#include "shell/startup.h"

LoopState loopState;

namespace {

constexpr unsigned char mouseCursorCharacter = 4;
constexpr int mouseCursorAttribute = 7;

void ErrorBeep() { Beep(); }

void PutBackMouseCell() {
  WriteRect(inputEvent.mouseColumn, inputEvent.mouseRow, inputEvent.mouseColumn, inputEvent.mouseRow,
            loopState.savedMouseCell);
}

void DrawMouseCursor() {
  ReadRect(inputEvent.mouseColumn, inputEvent.mouseRow, inputEvent.mouseColumn, inputEvent.mouseRow,
           loopState.savedMouseCell);
  if (mousePresent) {
    unsigned char cell[2] = {mouseCursorCharacter, mouseCursorAttribute};
    WriteRect(inputEvent.mouseColumn, inputEvent.mouseRow, inputEvent.mouseColumn, inputEvent.mouseRow, cell);
  }
}

// Discards the keys typed ahead and pauses; false when a mouse event ended
// the pacing and the pass is to start again at once.
bool PaceKeys() {
  if (!loopState.keyHandled) return true;
  loopState.keyHandled = 0;
  while (KeyWaiting()) {
    ReadInput();
    if (mousePresent && (inputEvent.keyKind == 2 || inputEvent.buttons != 0)) {
      PutBackMouseCell();
      return false;
    }
  }
  PauseMilliseconds(loopState.keyDelay);
  return true;
}

void MenuAction() {
  HideCursor();
  SelectRegularText();
}

void DispatchPlainKey(int key) {
  switch (key) {
    case 27:
      MenuAction();
      break;
    case 'Q':
      QuitAction();
      break;
    default:
      ErrorBeep();
  }
}

void Dispatch() {
  if (inputEvent.buttons == 3) {
    MenuAction();
  } else if (inputEvent.keyKind == 2) {
    PutBackMouseCell();
  } else if (inputEvent.buttons != 0) {
    ErrorBeep();
  } else {
    // The key click is silent on a terminal.
    loopState.keyHandled = 1;
    if (inputEvent.keyKind == 0) {
      DispatchPlainKey(std::toupper(inputEvent.keyCode));
    } else {
      ErrorBeep();
    }
  }
}

void Pass() {
  HelpTopic = 1;
  if (mousePresent) {
    inputEvent.mouseColumn = mouseState.column + 1;
    inputEvent.mouseRow = mouseState.row + 1;
  } else {
    inputEvent.mouseColumn = inputEvent.mouseRow = 1;
  }
  DrawMouseCursor();
  GotoXY(3, 7);
  SetNormalCursor();
  inputEvent.buttons = 0;
  if (!loopState.firstPass) {
    inputEvent.keyKind = 0;
    inputEvent.keyCode = 0;
  }
  SelectRegularText();
  if (!PaceKeys()) return;
  ShowLocation();
  if (loopState.firstPass) {
    loopState.firstPass = 0;
  } else {
    ReadInput();
  }
  loopState.previousSegment = readerState.currentSegment;
  if (mousePresent) PutBackMouseCell();
  Dispatch();
}

}  // namespace

void ShowWelcomeBox() {
  SelectRegularText();
  ClearRectangle(5, 5, 74, 9);
  DrawBox(5, 9, 5, 74, displayAttributes.borderLines, "Welcome to Quorvane (tm)");
  SelectRegularText();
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
  loopState.previousSegment = 0;
  HelpTopic = 1;
  SetWindow(1, 1, screenColumns, screenRows);
  SelectRegularText();
  ClearWindow();
  DrawFrame();
  if (loopState.firstPass) ShowWelcomeBox();
  if (!loopState.firstPass) {
    inputEvent.keyCode = 0;
    if (mousePresent) MouseReadState();
  }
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
