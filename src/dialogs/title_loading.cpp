// SPDX-License-Identifier: GPL-3.0-or-later
// The loading screen: the Title's information texts and a turning indicator
// while the store is built, then the prompt to go on; a load that fails says
// why with the file's path and waits for a key.
#include "dialogs/title_loading.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/module_reset.h"
#include "display/info_panes.h"
#include "console/reader_state.h"
#include "console/screen.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "console/input.h"
#include "dialogs/bookmarks.h"
#include "dialogs/chooser.h"
#include "title/text_access.h"

int loadingSpinnerStep = 0;

namespace {

// A load takes a step for every block; showing each one would cost a
// terminal write a block, so a step is shown when this long has passed.
constexpr int64_t spinnerShowInterval = 30;
// Reading the clock costs more than a step's drawing, so it is read every
// few steps: a few blocks take microseconds, well within the interval.
constexpr int stepsBetweenClockReads = 8;
int64_t spinnerShownAt = 0;
bool spinnerShown = false;
int stepsSinceClockRead = 0;

void SpinnerStep() {
  ServicePendingSignals();  // a long load still ends at once on a signal
  static const char spinner[] = {'|', '/', '\xC4', '\\'};
  GotoXY(15, 24);
  WriteChar(static_cast<unsigned char>(spinner[loadingSpinnerStep]));
  loadingSpinnerStep = (loadingSpinnerStep + 1) % 4;
  if (spinnerShown && ++stepsSinceClockRead < stepsBetweenClockReads) return;
  stepsSinceClockRead = 0;
  int64_t now = MonotonicMilliseconds();
  if (spinnerShown && now - spinnerShownAt < spinnerShowInterval) return;
  spinnerShown = true;
  spinnerShownAt = now;
  if (CurrentPresenter()) CurrentPresenter()->Present();
}

void DrawLoadingScreen(const TitleInfo& info) {
  // What the screen says of a Title is what its own information block
  // holds; the reader adds no claim about its rights.
  SetWindow(fullScreen);
  SelectRegularText();
  ClearWindow();
  DrawBox({7, 2, 73, 23}, displayAttributes.borderLines, nullptr);
  SelectRegularText();
  WriteLiteral(18, 5, "Title:");
  WriteLiteral(32, 5, info.titleLine1);
  WriteLiteral(32, 6, info.titleLine2);
  WriteLiteral(18, 8, "Author:");
  WriteLiteral(32, 8, info.author);
  WriteLiteral(18, 9, "Translator:");
  WriteLiteral(32, 9, info.translator);
  WriteLiteral(18, 11, "Presented in Quorvane by");
  WriteLiteral(32, 12, info.presenter);
  WriteLiteral(18, 14, "Language:");
  WriteLiteral(32, 14, std::string(info.fromLanguage) + (info.toLanguage[0] ? " - " : "") + info.toLanguage);
  WriteLiteral(14, 24, "( ) Title Loading...");
}

// Shows why the load failed and waits for a key; the store is given back
// already. The message starts at column 12 of row 24 and goes on along row
// 25; a path longer than both rows hold loses its start to "...".
int FailLoad(const std::string& subject, const std::string& reason) {
  constexpr size_t room = (screenColumns - 12 + 1) + screenColumns;
  std::string name = Utf8ToCp437(subject);
  std::string rest = reason + " - press any key";
  if (name.size() + rest.size() > room) name = "..." + name.substr(name.size() + rest.size() + 3 - room);
  std::string message = name + rest;
  SetWindow(fullScreen);
  SelectRegularText();
  GotoXY(12, 24);
  ClearToEndOfRow();
  ClearRow(25);
  constexpr size_t firstRow = screenColumns - 12 + 1;
  WriteLiteral(12, 24, message.substr(0, firstRow));
  if (message.size() > firstRow) WriteLiteral(1, 25, message.substr(firstRow));
  mousePolling = false;
  ReadInput();
  mousePolling = true;
  return 0;
}

// The system's reason for a file that would not open, in the lower case of
// the rest of the message.
std::string OpenReason(int errorNumber) {
  std::string reason = errorNumber == ENODEV ? "not a regular file" : std::strerror(errorNumber);
  if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  return reason;
}

void ResetTextPane() {
  readerState.cursorLine = 0;
  readerState.firstTextRow = 6;
  readerState.lastTextRow = 6;
  readerState.cursorColumn = 3;
}

}  // namespace

void ResetLoadingState() {
  loadingSpinnerStep = 0;
  spinnerShownAt = 0;
  spinnerShown = false;
  stepsSinceClockRead = 0;
}
QV_RESET_ENTRY constexpr ModuleReset loadingReset{4, ResetLoadingState};

int LoadTitle() {
  HideCursor();
  CloseTitle();
  ResetTextPane();
  HelpTopic = HelpTopicId::none;
  LoadObserver observer;
  observer.infoRead = DrawLoadingScreen;
  observer.progress = SpinnerStep;
  spinnerShown = false;
  stepsSinceClockRead = 0;
  std::string path = JoinPath(titleDirectory, titleFileName);
  LoadFailure failure;
  switch (LoadTitleStore(path, observer, &failure)) {
    case LoadOutcome::loaded:
      break;
    case LoadOutcome::outOfMemory:
      return FailLoad("Not enough memory to load " + titleFileName, "");
    case LoadOutcome::damaged:
      FatalExit("fatal error during expansion: " + path + ": damaged at block " + std::to_string(failure.damagedBlock) +
                " (offset " + std::to_string(failure.damagedOffset) + ")");
    case LoadOutcome::notReadable:
      if (failure.errorNumber != 0) return FailLoad(path, ": " + OpenReason(failure.errorNumber));
      if (failure.notATitle) return FailLoad(path, ": not a Title file (it does not start like one)");
      return FailLoad(path, ": not a readable Title");
  }
  RecallKeptBookmark();
  readerState.currentSegment = 1;
  readerState.currentWord = 1;
  ClearRow(24);
  GotoXY(27, 24);
  WriteText("Press any key to continue.");
  FetchSegment(1);
  ReadInput();
  return 1;
}

void CloseTitle() {
  if (!titleOpen) return;
  CloseTitleStore();
  ReleaseNotesLines();
  readerState.currentSegment = 0;
  readerState.currentWord = 0;
}
