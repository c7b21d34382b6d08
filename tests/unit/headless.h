// SPDX-License-Identifier: GPL-3.0-or-later
// Shared set-up of the unit tests: the headless presenter, a blank console
// and the test's input choices, and readers of the grid.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/reader_state.h"
#include "console/screen.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "console/input.h"
#include "test_environment.h"

// What the dialog tests read with, over the start-up state the test
// environment puts back before each test: a mouse, polled, and F1 passed to
// the caller.
inline void ChooseTestInput() {
  mousePresent = MousePresence::present;
  mousePolling = true;
  HelpTopic = HelpTopicId::none;
}

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartAfresh();
    ChooseTestInput();
  }
};

// The characters of columns from..to of a row.
inline std::string ScreenText(int row, int from = 1, int to = screenColumns) {
  std::string text;
  for (int column = from; column <= to; ++column) text += static_cast<char>(CellCharacter(column, row));
  return text;
}
