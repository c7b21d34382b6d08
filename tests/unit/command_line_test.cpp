// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: the ways it ends the program go through ExitProgram,
// with the text on the right stream, and a path is taken as a folder or a
// Title.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/startup.h"

namespace {

struct EndingLine {
  std::vector<std::string> arguments;
  int status;
  const char* firstOutLine;  // standard output's first line, or null for none
  const char* firstErrLine;  // standard error's first line, or null for none
};

// Runs ParseCommandLine on zuz ARGUMENTS and returns how it ended, with
// what it wrote; status -1 when it returned.
ProgramExit ParseCapturing(std::vector<std::string> arguments, std::string& out, std::string& err) {
  arguments.insert(arguments.begin(), "zuz");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  ProgramExit ending{-1, ""};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  try {
    ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  } catch (const ProgramExit& exit) {
    ending = exit;
  }
  out = testing::internal::GetCapturedStdout();
  err = testing::internal::GetCapturedStderr();
  return ending;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(CommandLine, EachWayOutEndsThroughExitProgramWithItsStatusAndText) {
  const EndingLine cases[] = {
      {{"--help"}, 0, "Usage: zuz [DIRECTORY | FILE.QV1]", nullptr},
      {{"--version"}, 0, "zuz (Quorvane) " QV_VERSION, nullptr},
      {{"--frobnicate"}, 2, nullptr, "zuz: unknown option '--frobnicate'"},
      {{"-x", "--help"}, 2, nullptr, "zuz: unknown option '-x'"},
      {{"one", "two"}, 2, nullptr, "zuz: one DIRECTORY or FILE.QV1 at most"},
  };
  for (const EndingLine& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    std::string out, err;
    ProgramExit ending = ParseCapturing(c.arguments, out, err);
    EXPECT_EQ(ending.status, c.status);
    EXPECT_EQ(FirstLine(out), c.firstOutLine ? c.firstOutLine : "");
    EXPECT_EQ(FirstLine(err), c.firstErrLine ? c.firstErrLine : "");
  }
}

TEST(CommandLine, APathIsTakenAsAFolderOrATitleAndAfterTheOptionsEndEvenAnOption) {
  std::string folder = std::filesystem::temp_directory_path().string();
  std::vector<std::string> arguments = {"zuz", "--", "--help"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  CommandLine title = ParseCommandLine(3, argv.data());
  EXPECT_EQ(title.titleDirectory, "");
  EXPECT_EQ(std::filesystem::path(title.titleFile).filename(), "--help");
  arguments[2] = folder;
  argv[2] = arguments[2].data();
  CommandLine directory = ParseCommandLine(3, argv.data());
  EXPECT_EQ(std::filesystem::path(directory.titleDirectory), std::filesystem::path(folder));
  EXPECT_EQ(directory.titleFile, "");
}

}  // namespace
