// SPDX-License-Identifier: GPL-3.0-or-later
// The out-of-memory handler where no allocation can succeed any more: this
// program's every allocation fails once failAllocations is set, so a handler
// that allocated would call itself until the stack ran out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "../unit/restore_witness.h"
#include "platform/platform.h"

namespace {

bool failAllocations = false;

}  // namespace

void* operator new(std::size_t size) {
  for (;;) {
    if (!failAllocations) {
      if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    }
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

TEST(NoMemoryDeathTest, TheHandlerEndsWithoutAllocating) {
  EXPECT_EXIT(
      {
        InstallPresenter(std::make_unique<RestoreWitness>());
        InstallOutOfMemoryHandler();
        failAllocations = true;
        static_cast<void>(::operator new(64));
        failAllocations = false;
      },
      testing::ExitedWithCode(1), "^device restored\nNot Enough Memory!\a\n$");
}
