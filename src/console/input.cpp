// SPDX-License-Identifier: GPL-3.0-or-later
// ReadInput: the keyboard and the mouse as one stream of input events.
#include "console/input.h"

#include "platform/module_reset.h"
#include "platform/console.h"
#include "platform/platform.h"

InputEvent inputEvent;
MouseState mouseState;
MousePresence mousePresent = MousePresence::noService;
bool mousePolling = true;
bool menuMouseMode = false;
HelpTopicId HelpTopic = HelpTopicId::basics;
MouseCursor mouseCursor;

namespace {

void (*helpHandler)(HelpTopicId topic) = nullptr;

// A terminal has no sensitivity of its own; the driver keeps what it is given.
constexpr int driverStartSpeed = 50;
int driverHorizontalSpeed = driverStartSpeed;
int driverVerticalSpeed = driverStartSpeed;

// The mouse part of one round: true when it produced an event.
bool PollMouse(bool& restart) {
  MouseReadState();
  int column = mouseState.column + 1, row = mouseState.row + 1;
  if (column != inputEvent.mouseColumn || row != inputEvent.mouseRow) {
    if (menuMouseMode) {
      inputEvent.mouseColumn = column;
      inputEvent.mouseRow = row;
      restart = true;
      return false;
    }
    inputEvent.keyKind = KeyKind::mouseMovement;
    inputEvent.keyCode = row < inputEvent.mouseRow         ? 1
                         : row > inputEvent.mouseRow       ? 2
                         : column < inputEvent.mouseColumn ? 3
                                                           : 4;
    return true;
  }
  if (mouseState.buttons == 0) return false;
  // The click is complete when every button is up; its mask is the largest
  // status seen meanwhile.
  inputEvent.buttons = static_cast<ClickButtons>(mouseState.buttons);
  do {
    MouseReadState();
    if (mouseState.buttons > static_cast<int>(inputEvent.buttons))
      inputEvent.buttons = static_cast<ClickButtons>(mouseState.buttons);
  } while (mouseState.buttons != 0);
  if (menuMouseMode) {
    if (inputEvent.buttons == ClickButtons::left) inputEvent.keyCode = 13;
    if (inputEvent.buttons == ClickButtons::right) inputEvent.keyCode = 27;
  }
  return true;
}

}  // namespace

void ReadInput() {
  for (;;) {
    inputEvent.keyCode = 0;
    inputEvent.keyKind = KeyKind::plain;
    inputEvent.buttons = ClickButtons::none;
    bool useMouse = mousePresent == MousePresence::present && (mousePolling || menuMouseMode);
    bool restart = false;
    // An ignored mouse is not read, but clicks made meanwhile are gone by the
    // time it is read again, while its movement is still seen then.
    for (;;) {
      if (!useMouse) SettleMouseDriver();
      if (useMouse && PollMouse(restart)) return;
      if (restart || KeyWaiting()) break;
      WaitForInput(useMouse);
    }
    if (!useMouse) SettleMouseDriver();
    if (restart) continue;
    KeyPress key = TakeKey();
    inputEvent.keyKind = key.extended ? KeyKind::extended : KeyKind::plain;
    inputEvent.keyCode = key.code;
    if (key.extended && key.code == scanF1 && HelpTopic != HelpTopicId::none && helpHandler) {
      helpHandler(HelpTopic);
      continue;
    }
    if (!key.extended && key.code == 13 && key.shifted) inputEvent.keyKind = KeyKind::shiftEnter;
    return;
  }
}

void ReadKeyOrClick() {
  for (;;) {
    ReadInput();
    if (inputEvent.keyKind != KeyKind::mouseMovement) return;
    FollowDriverPointer();
  }
}

void SetHelpHandler(void (*handler)(HelpTopicId topic)) { helpHandler = handler; }

void ResetInputState() {
  inputEvent = InputEvent{};
  mouseState = MouseState{};
  mousePresent = MousePresence::noService;
  mousePolling = true;
  menuMouseMode = false;
  HelpTopic = HelpTopicId::basics;
  mouseCursor = MouseCursor{};
  helpHandler = nullptr;
  driverHorizontalSpeed = driverStartSpeed;
  driverVerticalSpeed = driverStartSpeed;
}
QV_RESET_ENTRY constexpr ModuleReset inputReset{2, ResetInputState};

// Only while the mouse cursor is drawn: put back a second time, the saved
// copy would undo what was painted since (a segment highlight cleared).
void PutBackMouseCell() {
  if (!mouseCursor.shown) return;
  WriteRect(CellRect(inputEvent.mouseColumn, inputEvent.mouseRow), mouseCursor.savedCell);
  mouseCursor.shown = 0;
}

void DrawMouseCursor() {
  ReadRect(CellRect(inputEvent.mouseColumn, inputEvent.mouseRow), mouseCursor.savedCell);
  if (mousePresent == MousePresence::present) {
    unsigned char cell[2] = {mouseCursorCharacter, mouseCursorAttribute};
    WriteRect(CellRect(inputEvent.mouseColumn, inputEvent.mouseRow), cell);
    mouseCursor.shown = 1;
  }
}

bool MouseCursorCovers(int column, int row) {
  return mouseCursor.shown && column == inputEvent.mouseColumn && row == inputEvent.mouseRow;
}

void SetNormalCursor() { SetCursorShape(CursorShape::Normal); }
void SetTallCursor() { SetCursorShape(CursorShape::Tall); }
void HideCursor() { SetCursorShape(CursorShape::Hidden); }

int MouseReset() {
  Presenter* presenter = CurrentPresenter();
  return presenter && presenter->MouseAvailable() ? 0xFFFF : 0;
}

void MouseReadState() {
  MouseReport report = ReadMouseDriver();
  mouseState.buttons = report.buttons;
  mouseState.column = report.column;
  mouseState.row = report.row;
}

void MouseSetPosition() { SetMouseDriverPosition(mouseState.column, mouseState.row); }

void MoveDriverPointer(int column, int row) {
  mouseState.column = column;
  mouseState.row = row;
  if (mousePresent == MousePresence::present) MouseSetPosition();
}

void FollowDriverPointer() {
  inputEvent.mouseColumn = mouseState.column + 1;
  inputEvent.mouseRow = mouseState.row + 1;
}

void PlaceMousePointer(int column, int row) {
  inputEvent.mouseColumn = column;
  inputEvent.mouseRow = row;
  MoveDriverPointer(column - 1, row - 1);
}

void MouseReadSpeed() {
  mouseState.horizontalSpeedRead = driverHorizontalSpeed;
  mouseState.verticalSpeedRead = driverVerticalSpeed;
}

void MouseApplySpeed() {
  driverHorizontalSpeed = mouseState.horizontalSpeedToApply;
  driverVerticalSpeed = mouseState.verticalSpeedToApply;
}
