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

#include "dialogs/colors.h"
#include "dialogs/menu.h"
#include "display/info_panes.h"
#include "console/reader_state.h"
#include "console/screen.h"
#include "display/status_message.h"
#include "help/help.h"
#include "platform/child_process.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/monochrome.h"
#include "platform/platform.h"
#include "console/edit_field.h"
#include "search/word_search.h"
#include "console/input.h"
#include "shell/reading_loop.h"
#include "console/settings.h"
#include "shell/shutdown.h"
#include "shell/speech_keys.h"
#include "shell/startup.h"
#include "speech/speech.h"
#include "speech/speech_settings.h"
#include "dialogs/bookmarks.h"
#include "dialogs/chooser.h"
#include "title/expander.h"
#include "title/text_access.h"
#include "dialogs/title_loading.h"

namespace {

// Every module's state as at start-up, the upper layers first: closing a
// Title or the help goes through the layers below while they still hold
// what was opened.
void ResetEveryModule() {
  ResetReadingLoopState();
  ResetSpeechKeysState();
  ResetShutdownState();
  ResetMenuState();
  ResetColorsState();
  ResetHelpState();
  ResetWordSearchState();
  ResetLoadingState();
  ResetChooserState();
  ResetBookmarksState();
  ResetInfoPanesState();
  ResetStatusMessageState();
  ResetReaderState();
  ResetScreenState();
  ResetInputState();
  ResetSettingsState();
  ResetSpeechState();
  ResetSpeechSettingsState();
  ResetTitleStoreState();
  ResetTextAccessState();
  StopExpander();
  ResetFilesState();
  ResetChildProcessState();
  ResetMonochromeState();
  ResetHeadlessState();
  ResetPlatformState();
  ResetConsole();
}

}  // namespace

void StartAfresh() {
  ResetEveryModule();
  InstallPresenter(CreateHeadlessPresenter());
  InstallReaderHandlers();
}

namespace {

class ModuleReset : public ::testing::EmptyTestEventListener {
 public:
  explicit ModuleReset(std::filesystem::path folder) : startFolder(std::move(folder)) {}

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
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

 private:
  std::string folder;
};

const auto* const readerEnvironment = ::testing::AddGlobalTestEnvironment(new ReaderEnvironment);
// Once for the program, however often --gtest_repeat runs the tests.
const bool moduleResetListening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ModuleReset(std::filesystem::current_path()));
  return true;
}();

}  // namespace
