// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up in its fixed order, the orderly shutdown and the break handler.
#include "shell/startup.h"

#include <cstdio>
#include <cstring>

#include "console/screen.h"
#include "help/help.h"
#include "platform/files.h"
#include "platform/monochrome.h"
#include "platform/platform.h"
#include "console/input.h"
#include "shell/read_settings.h"
#include "shell/reading_loop.h"
#include "shell/shutdown.h"
#include "speech/speech_settings.h"
#include "title/expander.h"
#include "title/text_access.h"
#include "dialogs/chooser.h"
#include "dialogs/title_loading.h"
#include "console/word_status_settings.h"

namespace {

// A folder counts as holding Titles when a file matches this. A file named on the command line is
// not checked against it.
constexpr const char* titleSuffix = ".QV1";

// Help that was asked for goes to stdout with status 0; after a usage error the same text goes to
// stderr with status 2.
void PrintUsage(std::FILE* stream) {
  std::fprintf(stream,
               "Usage: zuz [DIRECTORY | FILE.QV1]\n"
               "A full-screen reader for bilingual study texts (Titles).\n"
               "\n"
               "  DIRECTORY   list the Titles of this folder first\n"
               "  FILE.QV1    open this Title at once\n"
               "  --help      show this help and exit\n"
               "  --version   show the version and exit\n"
               "\n"
               "Esc opens the menu, F1 shows help, Q quits. The terminal must be\n"
               "at least 80 x 25. Settings: $XDG_CONFIG_HOME/zuz/qv.cfg.\n"
               "More in zuz(1) and the README.\n");
}

// A folder that cannot be listed counts the same as one without Titles.
bool HasTitleFiles(const std::string& folder) {
  std::vector<std::string> names;
  return ListFiles(folder, titleSuffix, names) && !names.empty();
}

}  // namespace

// At most one of the two fields is filled, and both stay empty without an argument. Errors end the
// program here, so the caller needs no check.
CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    // Everything after the first "--" is a path: "zuz -- --help" looks for a file or folder named
    // --help. A lone "-" is a path too, since an option needs more than one character.
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument == "--help") {
      PrintUsage(stdout);
      ExitProgram(0);
    } else if (!optionsEnded && argument == "--version") {
      std::printf("zuz (Quorvane) %s\n", QV_VERSION);
      ExitProgram(0);
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      std::fprintf(stderr, "zuz: unknown option '%s'\n", argument.c_str());
      PrintUsage(stderr);
      ExitProgram(2);
    } else if (!line.titleDirectory.empty() || !line.titleFile.empty()) {
      std::fprintf(stderr, "zuz: one DIRECTORY or FILE.QV1 at most\n");
      PrintUsage(stderr);
      ExitProgram(2);
    } else {
      // Resolved now, because StartUp later changes the current directory and a relative path
      // would then point elsewhere.
      std::string path = ResolvePath(argument);
      if (IsDirectory(path)) {
        line.titleDirectory = path;
      } else {
        // Whatever is not a directory lands here, even a name that does not exist; LoadTitle has
        // to deal with it.
        line.titleFile = path;
      }
    }
  }
  return line;
}

// Must run before StartUp leaves the user's directory, which is the first choice if it has Titles
// and the last resort if no other folder can be read.
std::string DefaultTitleDirectory() {
  std::string current = CurrentDirectory();
  if (HasTitleFiles(current)) return current;
  // Beside the program in a build tree; in share/zuz/titles of the prefix
  // once installed, wherever the prefix is.
  std::string programFolder = ExecutableDirectory();
  // From /usr/bin the prefix is /usr, giving /usr/share/zuz/titles. From /bin it comes out empty
  // and is replaced by "/".
  std::string prefix = programFolder.substr(0, programFolder.rfind('/'));
  for (const std::string& folder :
       {JoinPath(programFolder, "titles"), JoinPath(prefix.empty() ? "/" : prefix, "share/zuz/titles")}) {
    if (IsReadableDirectory(folder)) return folder;
  }
  return current;
}

void InstallReaderHandlers() {
  SetHelpHandler(ShowHelp);
  SetHelpRedrawHandler(RedrawReadingScreen);
  SetBlockFaultHandler([] { FatalExit("fatal error during expansion"); });
  SetMonochromeRoleSource([] {
    // The colours are looked up at each call, not when the handler is installed, so a scheme
    // chosen later is followed.
    const DisplayAttributes& a = displayAttributes;
    auto byte = [](int attribute) { return static_cast<unsigned char>(attribute); };
    return MonochromeRoles{byte(a.primaryHighlight), byte(a.titleBars), byte(a.secondaryHighlight), byte(a.borderLines),
                           byte(a.regularText)};
  });
}

// The command line comes first, so --help and --version work even where no terminal can be set up.
int StartUp(int argc, char** argv, PresenterFactory createPresenter) {
  CommandLine line = ParseCommandLine(argc, argv);
  std::string message;
  std::unique_ptr<Presenter> terminal = createPresenter(message);
  if (!terminal) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
  }
  InstallPresenter(std::move(terminal));
  // Here notUsable only means that a mouse may exist; the reset below decides whether it becomes
  // present.
  mousePresent = CurrentPresenter()->MouseAvailable() ? MousePresence::notUsable : MousePresence::noService;
  SetBreakHandler(BreakHandler);
  InstallReaderHandlers();

  programDirectory = ExecutableDirectory();
  titleDirectory = line.titleDirectory.empty() ? DefaultTitleDirectory() : line.titleDirectory;
  startDirectory = CurrentDirectory();
  ChangeDirectory(programDirectory);

  ClearWindow();
  SetWindow(fullScreen);
  SetAttribute(displayAttributes.regularText);
  SetNormalCursor();
  if (!StartExpander()) {
    std::fputs("no space for compression!", stdout);
    ExitProgram(1);
  }
  // After the expander, whose tables have an out-of-memory message of their own.
  InstallOutOfMemoryHandler();

  // ReadSettings depends on this outcome: it applies stored speeds to a present mouse, and
  // otherwise just keeps them for the next write.
  if (mousePresent == MousePresence::notUsable) {
    if (MouseReset() == 0xFFFF) {
      mousePresent = MousePresence::present;
      MoveDriverPointer(39, 2);
      MouseReadSpeed();
      mouseState.horizontalSpeedToApply = mouseState.horizontalSpeedRead;
      mouseState.verticalSpeedToApply = mouseState.verticalSpeedRead;
    } else {
      mousePresent = MousePresence::notUsable;
    }
  }
  // noService ends here too, so from now on the mouse is either present or notUsable.
  if (mousePresent != MousePresence::present) {
    mousePresent = MousePresence::notUsable;
    mouseState.horizontalSpeedRead = mouseState.verticalSpeedRead = 50;
    mouseState.horizontalSpeedToApply = mouseState.verticalSpeedToApply = 50;
  }
  ReadSettings();
  LoadSpeechSettings();
  LoadWordStatusSettings();
  if (!line.titleFile.empty()) {
    size_t cut = line.titleFile.rfind('/');
    // /books/a.QV1 gives /books and a.QV1. For /a.QV1 the cut is 0, and one character is kept so
    // that the folder is "/" rather than empty.
    titleDirectory = line.titleFile.substr(0, cut == 0 ? 1 : cut);
    titleFileName = line.titleFile.substr(cut + 1);
    // Movement is reported from where the pointer starts, so that the loading
    // screen's wait is not ended by a movement nobody made.
    FollowDriverPointer();
    LoadTitle();
    // Does not return, so the call below is reached only when no file was named.
    RunReadingLoop(false);
  }
  // The Esc that closes the welcome box is still in inputEvent, and the first pass dispatches it
  // without reading a key, which opens the menu.
  RunReadingLoop(true);
}
