// SPDX-License-Identifier: GPL-3.0-or-later
// Shutdown and the break handler.
#include "shell/shutdown.h"

#include "platform/module_reset.h"
#include "console/screen.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "console/input.h"
#include "speech/speech.h"
#include "title/expander.h"
#include "dialogs/title_loading.h"

std::string startDirectory;

void ResetShutdownState() { startDirectory.clear(); }
QV_RESET_ENTRY constexpr ModuleReset shutdownReset{5, ResetShutdownState};

void BreakHandler() {
  ClearWindow();
  SetNormalCursor();
}

// The Title and the expander are released while the program's folder is still current.
void Shutdown() {
  StopSpeech();
  ClearWindow();
  GotoXY(1, 1);
  WriteText("Exiting...");
  StopExpander();
  CloseTitle();
  SetNormalCursor();
  // StartUp recorded this folder before it moved to the program's own.
  ChangeDirectory(startDirectory);
  SetAttribute(7);
  SetBackground(0);
  ClearWindow();
  GotoXY(1, 1);
  // The function is declared noreturn, so nothing may let control pass this call.
  ExitProgram(0);
}
