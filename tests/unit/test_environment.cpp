// Every unit test keeps its settings file in a folder of its own, never in
// the home folder of whoever runs the tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class SettingsFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-config-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

 private:
  std::string folder;
};

const auto* const settingsFolder = ::testing::AddGlobalTestEnvironment(new SettingsFolder);

}  // namespace
