// Start-up in its fixed order, the orderly shutdown and the break handler.
#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/screen.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "shell/input.h"
#include "shell/read_settings.h"
#include "shell/reading_loop.h"
#include "title/expander.h"
#include "title/title.h"

std::string programFileName;
std::string programDirectory;
std::string startDirectory;

namespace {

constexpr const char* titleSuffix = ".QV1";

void PrintUsage(std::FILE* stream) {
  std::fprintf(stream,
               "Usage: zuz [DIRECTORY | FILE.QV1]\n"
               "A reader for bilingual study texts (Titles).\n"
               "  DIRECTORY   list the Titles of this folder first\n"
               "  FILE.QV1    open this Title at once\n"
               "  --help      show this help\n"
               "  --version   show the version\n");
}

bool HasTitleFiles(const std::string& folder) {
  std::vector<std::string> names;
  return ListFiles(folder, titleSuffix, names) && !names.empty();
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument == "--help") {
      PrintUsage(stdout);
      std::exit(0);
    } else if (!optionsEnded && argument == "--version") {
      std::printf("zuz (Quorvane) %s\n", QV_VERSION);
      std::exit(0);
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      std::fprintf(stderr, "zuz: unknown option '%s'\n", argument.c_str());
      PrintUsage(stderr);
      std::exit(2);
    } else if (!line.titleDirectory.empty() || !line.titleFile.empty()) {
      std::fprintf(stderr, "zuz: one DIRECTORY or FILE.QV1 at most\n");
      PrintUsage(stderr);
      std::exit(2);
    } else {
      std::string path = ResolvePath(argument);
      if (IsDirectory(path)) {
        line.titleDirectory = path;
      } else {
        line.titleFile = path;
      }
    }
  }
  return line;
}

std::string DefaultTitleDirectory() {
  std::string current = CurrentDirectory();
  if (HasTitleFiles(current)) return current;
  for (const std::string& folder : {JoinPath(ExecutableDirectory(), "titles"), std::string(QV_INSTALL_TITLES)}) {
    if (IsReadableDirectory(folder)) return folder;
  }
  return current;
}

void BreakHandler() {
  ClearWindow();
  SetNormalCursor();
}

void Shutdown() {
  ClearWindow();
  GotoXY(1, 1);
  WriteText("Exiting...");
  StopExpander();
  CloseTitle();
  SetNormalCursor();
  ChangeDirectory(startDirectory);
  SetAttribute(7);
  SetBackground(0);
  ClearWindow();
  GotoXY(1, 1);
  ExitProgram(0);
}

int StartUp(int argc, char** argv) {
  CommandLine line = ParseCommandLine(argc, argv);
  std::string invocation = argc > 0 && argv[0] ? argv[0] : "";
  size_t slash = invocation.rfind('/');
  programFileName = invocation.empty() ? "zuz" : slash == std::string::npos ? invocation : invocation.substr(slash + 1);

  std::string message;
  std::unique_ptr<Presenter> terminal = CreateTerminalPresenter(message);
  if (!terminal) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
  }
  InstallPresenter(std::move(terminal));
  mousePresent = CurrentPresenter()->MouseAvailable() ? 0 : -1;
  SetBreakHandler(BreakHandler);

  programDirectory = ExecutableDirectory();
  titleDirectory = line.titleDirectory.empty() ? DefaultTitleDirectory() : line.titleDirectory;
  startDirectory = CurrentDirectory();
  ChangeDirectory(programDirectory);

  ClearWindow();
  SetWindow(1, 1, screenColumns, screenRows);
  SetAttribute(displayAttributes.regularText);
  SetNormalCursor();
  StartExpander();
  // After the expander, whose tables have an out-of-memory message of their own.
  InstallOutOfMemoryHandler();

  if (mousePresent == 0) {
    if (MouseReset() == 0xFFFF) {
      mousePresent = 1;
      mouseState.column = 39;
      mouseState.row = 2;
      MouseSetPosition();
      MouseReadSpeed();
      mouseState.horizontalSpeedToApply = mouseState.horizontalSpeedRead;
      mouseState.verticalSpeedToApply = mouseState.verticalSpeedRead;
    } else {
      mousePresent = 0;
    }
  }
  if (mousePresent != 1) {
    mousePresent = 0;
    mouseState.horizontalSpeedRead = mouseState.verticalSpeedRead = 50;
    mouseState.horizontalSpeedToApply = mouseState.verticalSpeedToApply = 50;
  }
  ReadSettings();
  if (!line.titleFile.empty()) {
    size_t cut = line.titleFile.rfind('/');
    titleDirectory = line.titleFile.substr(0, cut == 0 ? 1 : cut);
    titleFileName = line.titleFile.substr(cut + 1);
    // Movement is reported from where the pointer starts, so that the loading
    // screen's wait is not ended by a movement nobody made.
    inputEvent.mouseColumn = mouseState.column + 1;
    inputEvent.mouseRow = mouseState.row + 1;
    LoadTitle();
    RunReadingLoop(false);
  }
  RunReadingLoop(true);
}
