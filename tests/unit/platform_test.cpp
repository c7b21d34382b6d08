// The platform's ways out of the program.
#include <gtest/gtest.h>

#include <new>

#include "platform/platform.h"

namespace {

TEST(Platform, AnAllocationThatFailsEndsWithTheOutOfMemoryMessage) {
  // A real failed allocation calls the handler; calling it shows the same.
  InstallPresenter(CreateHeadlessPresenter());
  std::new_handler before = std::get_new_handler();
  InstallOutOfMemoryHandler();
  try {
    std::get_new_handler()();
    ADD_FAILURE() << "the handler returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
    EXPECT_EQ(exit.message, "Not Enough Memory!\a");
  }
  std::set_new_handler(before);
}

}  // namespace
