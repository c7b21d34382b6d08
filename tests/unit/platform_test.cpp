// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's ways out of the program: each restores the device first.
#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <functional>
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

// A signal is caught and acted on at the next look for it: Ctrl-C's SIGINT
// runs the break handler and ends with status 0, the others end the
// program by the signal itself; the device is restored either way.
TEST(PlatformDeathTest, CaughtSignalsEndTheProgramWithTheDeviceRestored) {
  struct Case {
    int signal;
    std::function<bool(int)> ending;
    const char* said;
  };
  const Case cases[] = {
      {SIGINT, testing::ExitedWithCode(0), "^break\ndevice restored\n$"},
      {SIGTERM, testing::KilledBySignal(SIGTERM), "^device restored\n$"},
      {SIGHUP, testing::KilledBySignal(SIGHUP), "^device restored\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal);
    EXPECT_EXIT(
        {
          ThrowOnExit(false);  // the way out of the real program
          InstallPresenter(std::make_unique<RestoreWitness>());
          InstallSignalHandlers();
          SetBreakHandler([] {
            static constexpr char note[] = "break\n";
            [[maybe_unused]] ssize_t written = write(STDERR_FILENO, note, sizeof note - 1);
          });
          std::raise(c.signal);
          ServicePendingSignals();
          std::_Exit(3);
        },
        c.ending, c.said);
  }
}

}  // namespace
