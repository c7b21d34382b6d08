// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted input ends: a dialog that never takes what its script gives fails
// its test after a bounded number of reads instead of waiting forever.
#include <gtest/gtest.h>

#include "dialog_support.h"
#include "dialogs/menu.h"
#include "console/screen.h"
#include "headless.h"
#include "platform/platform.h"
#include "console/input.h"

namespace {

// The exit box as it would be with a fault that refuses Esc: only a yes or
// another key ends it.
int ConfirmExitRefusingEsc() {
  OpenDialogBox({25, 5, 54, 9}, "EXIT QUORVANE");
  for (;;) {
    ReadInput();
    if (inputEvent.keyKind == KeyKind::plain && inputEvent.keyCode == 27) continue;
    return inputEvent.keyCode == 'y' || inputEvent.keyCode == 'Y';
  }
}

using ScriptedInputTest = HeadlessTest;

TEST_F(ScriptedInputTest, ADialogThatRefusesEscFailsAfterBoundedWaits) {
  ScriptRecorder recorder;  // answers every wait with Esc
  EXPECT_THROW(ConfirmExitRefusingEsc(), HeadlessScriptRunOut);
  EXPECT_EQ(recorder.waits.size(), static_cast<size_t>(headlessEmptyWaitLimit));
  EXPECT_NE(recorder.waits.back().Text(5, 25, 54).find("EXIT QUORVANE"), std::string::npos);
}

TEST_F(ScriptedInputTest, TheSameAnswersEndADialogThatTakesEsc) {
  ScriptRecorder recorder;
  EXPECT_EQ(ConfirmExit(3), 0);
  EXPECT_EQ(recorder.waits.size(), 1u);
}

TEST_F(ScriptedInputTest, AWaitWithNoScriptAndNoHandlerFailsAtOnce) {
  HeadlessKey('x');
  EXPECT_EQ(ConfirmExitRefusingEsc(), 0);
  EXPECT_THROW(ConfirmExitRefusingEsc(), HeadlessScriptRunOut);
}

TEST_F(ScriptedInputTest, ANewPresenterCountsItsWaitsAfresh) {
  {
    ScriptRecorder recorder;
    EXPECT_THROW(ConfirmExitRefusingEsc(), HeadlessScriptRunOut);
  }
  InstallPresenter(CreateHeadlessPresenter());
  ScriptRecorder recorder;
  recorder.answers.push_back([] { HeadlessKey('y'); });
  EXPECT_EQ(ConfirmExitRefusingEsc(), 1);
}

}  // namespace
