// SPDX-License-Identifier: GPL-3.0-or-later
// Allocations that fail on purpose: this program's operator new fails every
// allocation once failAllocations is set, so an out-of-memory handler that
// allocated would call itself until the stack ran out; and every allocation
// of failFrom bytes or more, as a machine without room for a large Title.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "../unit/restore_witness.h"
#include "platform/platform.h"
#include "title/expander.h"
#include "title/title_store.h"
#include "title/title_source.h"

namespace {

bool failAllocations = false;
std::size_t failFrom = SIZE_MAX;

}  // namespace

void* operator new(std::size_t size) {
  for (;;) {
    if (!failAllocations && size < failFrom) {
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

// The exiting handler is in force, as in the reader; a load that needs more
// than the machine gives comes back as outOfMemory with the store given back,
// and the same Title loads once the room is there. 0 when all of that holds.
int LoadWithLargeAllocationsFailing() {
  std::string folder = (std::filesystem::temp_directory_path() / "qv-no-memory-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 3;
  std::string path = folder + "/LARGE.QV1";
  TitleSource source;
  source.info = {"Large", "Spanish", "English", "", "", "", ""};
  source.paragraphs = {{MakeSegment("uno=one dos=two", "One two.")}};
  for (int i = 0; i < 300; ++i) source.notes.push_back("Note " + std::to_string(i) + std::string(1000, 'n'));
  std::string problem;
  bool written = WriteTitleFile(path, source, problem);
  InstallPresenter(std::make_unique<RestoreWitness>());
  InstallOutOfMemoryHandler();
  bool started = written && StartExpander();
  failFrom = 64 * 1024;
  LoadOutcome tooLarge = started ? LoadTitleStore(path, LoadObserver{}) : LoadOutcome::notReadable;
  bool givenBack = !titleOpen;
  failFrom = SIZE_MAX;
  LoadOutcome roomy = started ? LoadTitleStore(path, LoadObserver{}) : LoadOutcome::notReadable;
  CloseTitleStore();
  std::filesystem::remove_all(folder);
  return tooLarge == LoadOutcome::outOfMemory && givenBack && roomy == LoadOutcome::loaded ? 0 : 2;
}

TEST(NoMemoryDeathTest, ALoadTooLargeForMemoryReturnsInsteadOfEnding) {
  EXPECT_EXIT(std::_Exit(LoadWithLargeAllocationsFailing()), testing::ExitedWithCode(0), "");
}
