// SPDX-License-Identifier: GPL-3.0-or-later
// What every unit test runs in: the reader's handlers installed as start-up
// installs them, and a settings and state folder of its own, never the home folder of
// whoever runs the tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/startup.h"

namespace {

class ReaderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    InstallReaderHandlers();
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-config-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_STATE_HOME", folder.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

 private:
  std::string folder;
};

const auto* const readerEnvironment = ::testing::AddGlobalTestEnvironment(new ReaderEnvironment);

}  // namespace
