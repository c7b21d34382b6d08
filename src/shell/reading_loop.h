// SPDX-License-Identifier: GPL-3.0-or-later
// The main reading loop and its key and mouse dispatch.
#pragma once

struct LoopState {
  int firstPass = 1;
  int keyHandled = 0;
  int lastMenuResult = 0;
};

extern LoopState loopState;
// The loop's state as at start-up.
void ResetReadingLoopState();

// Runs until Shutdown; firstPass shows the welcome box.
[[noreturn]] void RunReadingLoop(bool firstPass);
// Clears the screen and draws the reading display anew.
void RestartDisplay();
// Draws the reading screen as it stands again, where a saved copy of it was
// lost (help's, when neither memory nor a scratch file could keep it).
void RedrawReadingScreen();
void ShowWelcomeBox();
// The quit action of the Q key.
void QuitAction();
