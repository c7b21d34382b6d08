// SPDX-License-Identifier: GPL-3.0-or-later
// What every unit test runs in: before each test every module's state is put
// back as at start-up, then the reader's handlers are installed as start-up
// installs them on a blank headless console; and a settings and state folder
// of its own, never the home folder of whoever runs the tests. No test sees what
// an earlier one left, so the tests pass in any order and alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_environment.h"

#include "platform/module_reset.h"
#include "platform/platform.h"
#include "shell/startup.h"

void StartAfresh() {
  ResetEveryModule();
  InstallPresenter(CreateHeadlessPresenter());
  InstallReaderHandlers();
}

namespace {

class FreshStart : public ::testing::EmptyTestEventListener {
 public:
  explicit FreshStart(std::filesystem::path folder) : startFolder(std::move(folder)) {}

  void OnTestStart(const ::testing::TestInfo&) override {
    std::filesystem::current_path(startFolder);
    StartAfresh();
  }

 private:
  std::filesystem::path startFolder;
};

class ReaderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-config-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_STATE_HOME", folder.c_str(), 1);
    // A test that marks words gives the list a folder of its own.
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

 private:
  std::string folder;
};

const auto* const readerEnvironment = ::testing::AddGlobalTestEnvironment(new ReaderEnvironment);
// Once for the program, however often --gtest_repeat runs the tests.
const bool moduleResetListening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStart(std::filesystem::current_path()));
  return true;
}();

}  // namespace
