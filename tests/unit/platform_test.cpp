// The platform's ways out of the program: each restores the device first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <memory>
#include <new>

#include "platform/platform.h"

namespace {

// A presenter that says on standard error when it is restored.
class RestoreWitness : public Presenter {
 public:
  void Present() override {}
  bool Poll(int) override { return false; }
  void Bell() override {}
  bool MouseAvailable() override { return false; }
  void Restore() override {
    static constexpr char note[] = "device restored\n";
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, note, sizeof note - 1);
  }
};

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
