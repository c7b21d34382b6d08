// SPDX-License-Identifier: GPL-3.0-or-later
// The one input routine: keyboard and mouse merged into one event record,
// the cursor shapes and the thin mouse-driver operations.
#pragma once

#include "console/help_topic.h"

// What an input event is: a key by its character code, a key by its scan
// code, a movement of the mouse (keyCode 1 up, 2 down, 3 left, 4 right), or
// Shift+Enter.
enum class KeyKind { plain, extended, mouseMovement, shiftEnter };

// The buttons of a completed click: the mask of every button held during it
// (1 left, 2 right, 4 middle), none for a key or a movement. A mask with the
// middle button and another has no name of its own.
enum class ClickButtons { none = 0, left = 1, right = 2, both = 3, middle = 4 };

struct InputEvent {
  int keyCode = 0;
  KeyKind keyKind = KeyKind::plain;
  ClickButtons buttons = ClickButtons::none;
  int mouseColumn = 1;
  int mouseRow = 1;
};

struct MouseState {
  int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  int column = 0;   // 0-based cell of the pointer
  int row = 0;
  int horizontalSpeedRead = 50;
  int verticalSpeedRead = 50;
  int horizontalSpeedToApply = 50;
  int verticalSpeedToApply = 50;
};

// The reader draws its own mouse cursor: a diamond, light grey on black.
constexpr unsigned char mouseCursorCharacter = 4;
constexpr unsigned char mouseCursorAttribute = 7;

// The mouse cursor on the screen: it stands at (inputEvent.mouseColumn,
// inputEvent.mouseRow) while shown, and savedCell holds the character and
// attribute of the cell under it. What paints that cell meanwhile paints
// savedCell instead.
struct MouseCursor {
  unsigned char savedCell[2] = {' ', 7};
  int shown = 0;
};

extern InputEvent inputEvent;
extern MouseState mouseState;
// Whether the program has a mouse: no mouse service, a service without a
// usable mouse, or a mouse it reads.
enum class MousePresence { noService, notUsable, present };
extern MousePresence mousePresent;
extern bool mousePolling;   // false: the mouse is ignored outside menu mode
extern bool menuMouseMode;  // movement only tracked, left click 13, right click 27
extern HelpTopicId HelpTopic;  // the topic F1 opens
extern MouseCursor mouseCursor;

// Scan codes of the extended keys the reader tests.
enum ScanCode {
  scanShiftTab = 15,
  scanF1 = 59,
  scanF3 = 61,
  scanF4 = 62,
  scanF5 = 63,
  scanF6 = 64,
  scanF7 = 65,
  scanF10 = 68,
  scanHome = 71,
  scanUp = 72,
  scanPageUp = 73,
  scanLeft = 75,
  scanRight = 77,
  scanEnd = 79,
  scanDown = 80,
  scanPageDown = 81,
  scanInsert = 82,
  scanDelete = 83,
};

// Waits for the next key or mouse event and leaves it in inputEvent. F1
// shows the help of HelpTopic through the help handler and goes on waiting.
void ReadInput();
// ReadInput until a key or a click: a movement only moves the pointer's
// cell in inputEvent, so that a wait for a key is not ended by the mouse.
void ReadKeyOrClick();
// What F1 runs; start-up sets it. Without one, F1 is passed on like any key.
void SetHelpHandler(void (*handler)(HelpTopicId topic));
// The input state, the mouse flags and cursor, the help handler and the
// mouse driver's speeds as at start-up.
void ResetInputState();

// Moves the driver's pointer to the 0-based cell (column, row) of mouseState;
// the driver itself is told only when there is a mouse.
void MoveDriverPointer(int column, int row);
// Makes the 1-based cell (column, row) the mouse cell of inputEvent, with the
// driver's pointer moved there.
void PlaceMousePointer(int column, int row);

// Makes the driver's pointer cell the mouse cell of inputEvent, as after a
// mouse movement.
void FollowDriverPointer();

// Saves the cell under the pointer and, with a mouse, draws the mouse cursor there.
void DrawMouseCursor();
// Puts back the cell under the mouse cursor, once, if it is shown.
void PutBackMouseCell();
// True when the mouse cursor is on the screen at this cell.
bool MouseCursorCovers(int column, int row);

void SetNormalCursor();
void SetTallCursor();
void HideCursor();

int MouseReset();
void MouseReadState();
void MouseSetPosition();
void MouseReadSpeed();
void MouseApplySpeed();
