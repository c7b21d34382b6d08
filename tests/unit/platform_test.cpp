// The platform's ways out of the program.
#include <gtest/gtest.h>

#include <new>

#include "platform/platform.h"

namespace {

TEST(PlatformDeathTest, AnAllocationThatFailsEndsWithTheOutOfMemoryMessage) {
  // A real failed allocation calls the handler; calling it shows the same.
  EXPECT_EXIT(
      {
        InstallPresenter(CreateHeadlessPresenter());
        InstallOutOfMemoryHandler();
        std::get_new_handler()();
      },
      ::testing::ExitedWithCode(1), "^Not Enough Memory!\a\n$");
}

}  // namespace
