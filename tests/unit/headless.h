// SPDX-License-Identifier: GPL-3.0-or-later
// Shared set-up of the unit tests: the headless presenter, a blank console
// and the built-in attributes, and readers of the grid.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "display/reader_state.h"
#include "display/screen.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "shell/input.h"

// The attributes, the reading position and the input flags as a test
// starts: a mouse, polled, and F1 passed to the caller.
inline void ResetSharedState() {
  displayAttributes = DisplayAttributes{};
  readerState = ReaderState{};
  titleBarsOn = 1;
  inputEvent = InputEvent{};
  mouseState = MouseState{};
  mousePresent = 1;
  mousePolling = 1;
  menuMouseMode = 0;
  HelpTopic = 0;
}

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPresenter(CreateHeadlessPresenter());
    ResetConsole();
    ResetSharedState();
  }
};

// The characters of columns from..to of a row.
inline std::string ScreenText(int row, int from = 1, int to = screenColumns) {
  std::string text;
  for (int column = from; column <= to; ++column) text += static_cast<char>(CellCharacter(column, row));
  return text;
}
