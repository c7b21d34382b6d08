// The main reading loop and its key and mouse dispatch.
#pragma once

struct LoopState {
  int firstPass = 1;
  int previousSegment = 0;
  int keyHandled = 0;
  int lastMenuResult = 0;
  int titleLost = 0;
  unsigned char savedMouseCell[2] = {' ', 7};
  int mouseCursorShown = 0;  // the mouse cursor is drawn at (mouseColumn, mouseRow)
};

extern LoopState loopState;

// True when the program's own mouse cursor (a diamond) is on the screen at
// this cell; the cell's own character and attribute are then in savedMouseCell.
bool MouseCursorCovers(int column, int row);

// Runs until Shutdown; firstPass shows the welcome box.
[[noreturn]] void RunReadingLoop(bool firstPass);
// Clears the screen and draws the reading display anew.
void RestartDisplay();
void ShowWelcomeBox();
// The quit action of the Q key.
void QuitAction();
