// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's ways out of the program: each restores the device first.
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <new>

#include "platform/platform.h"
#include "restore_witness.h"

namespace {

TEST(PlatformDeathTest, TheOutOfMemoryHandlerRestoresPrintsAndEnds) {
  // A real failed allocation calls the handler; calling it shows the same
  // (the handler under exhausted memory has a test of its own).
  EXPECT_EXIT(
      {
        InstallPresenter(std::make_unique<RestoreWitness>());
        InstallOutOfMemoryHandler();
        std::get_new_handler()();
      },
      testing::ExitedWithCode(1), "^device restored\nNot Enough Memory!\a\n$");
}

TEST(PlatformDeathTest, AnUncaughtExceptionRestoresTheDevice) {
  EXPECT_DEATH(
      {
        InstallPresenter(std::make_unique<RestoreWitness>());
        InstallSignalHandlers();
        InstallSignalHandlers();  // installed twice, still restored once and ended
        std::terminate();
      },
      "^device restored\n");
}

}  // namespace
