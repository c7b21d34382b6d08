// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the test programs. The program's ways out throw instead of
// ending the process, and a test program that ends before its tests have all run
// fails, whatever its status: GoogleTest's premature-exit file is still
// there then.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace {

std::string prematureExitFile;
pid_t testProcess = 0;

void CheckPrematureExit() {
  // Death tests end their own child processes; only this one is watched.
  if (getpid() != testProcess || !std::filesystem::exists(prematureExitFile)) return;
  std::filesystem::remove(prematureExitFile);
  std::fputs("the tests ended before all of them had run\n", stderr);
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  ThrowOnExit(true);
  std::string pattern = (std::filesystem::temp_directory_path() / "qv-unit-running-XXXXXX").string();
  int descriptor = mkstemp(pattern.data());
  if (descriptor >= 0) {
    close(descriptor);
    std::filesystem::remove(pattern);
    prematureExitFile = pattern;
    testProcess = getpid();
    setenv("TEST_PREMATURE_EXIT_FILE", prematureExitFile.c_str(), 1);
    std::atexit(CheckPrematureExit);
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
