// SPDX-License-Identifier: GPL-3.0-or-later
// The notice of row 25: written over columns 3..44, where it hides no
// location, label or key letter of the status line, and taken away by
// writing back the cells it covered.
#include "display/status_message.h"

#include <string>

#include "platform/module_reset.h"
#include "console/screen.h"

namespace {

constexpr int noticeRow = 25;
constexpr int noticeLeft = 3;
constexpr int noticeRight = 44;
constexpr int noticeWidth = noticeRight - noticeLeft + 1;

bool noticeShown = false;
unsigned char coveredCells[noticeWidth * 2];

}  // namespace

void ShowStatusMessage(std::string_view text) {
  ClearStatusMessage();
  ConsoleState saved = ReadConsoleState();
  ReadRect({noticeLeft, noticeRow, noticeRight, noticeRow}, coveredCells);
  noticeShown = true;
  std::string shown = " " + std::string(text.substr(0, noticeWidth - 2)) + " ";
  SetWindow(fullScreen);
  SelectRegularText();
  WriteLiteral(noticeLeft, noticeRow, shown);
  RestoreConsoleState(saved);
}

void ClearStatusMessage() {
  if (!noticeShown) return;
  noticeShown = false;
  WriteRect({noticeLeft, noticeRow, noticeRight, noticeRow}, coveredCells);
}

void ResetStatusMessageState() { noticeShown = false; }
QV_RESET_ENTRY constexpr ModuleReset statusMessageReset{3, ResetStatusMessageState};
