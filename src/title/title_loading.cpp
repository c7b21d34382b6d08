// SPDX-License-Identifier: GPL-3.0-or-later
// The loading screen: the Title's information texts and a turning indicator
// while the store is built, then the prompt to go on; a load that fails says
// why with the file's name and waits for a key.
#include "title/title_loading.h"

#include <string>

#include "display/info_panes.h"
#include "display/reader_state.h"
#include "display/screen.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "shell/input.h"
#include "title/title.h"

int loadingSpinnerStep = 0;

namespace {

// A load takes a step for every block; showing each one would cost a
// terminal write a block, so a step is shown when this long has passed.
constexpr int64_t spinnerShowInterval = 30;
int64_t spinnerShownAt = 0;
bool spinnerShown = false;

void SpinnerStep() {
  ServicePendingSignals();  // a long load still ends at once on a signal
  static const char spinner[] = {'|', '/', '\xC4', '\\'};
  GotoXY(15, 24);
  WriteChar(static_cast<unsigned char>(spinner[loadingSpinnerStep]));
  loadingSpinnerStep = (loadingSpinnerStep + 1) % 4;
  int64_t now = MonotonicMilliseconds();
  if (spinnerShown && now - spinnerShownAt < spinnerShowInterval) return;
  spinnerShown = true;
  spinnerShownAt = now;
  if (CurrentPresenter()) CurrentPresenter()->Present();
}

void DrawLoadingScreen(const TitleInfo& info) {
  static const char* const notice[] = {
      "This Title and its translations are protected by", "copyright and licensed for your own study only.",
      "Do not copy, sell or pass on the Title, in whole", "or in part, without its publisher's permission.",
      "Quorvane is a trademark of its makers.",           "All rights reserved.",
  };
  static const int noticeRows[] = {14, 15, 17, 18, 19, 20};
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
  for (int i = 0; i < 6; ++i) WriteLiteral(18, noticeRows[i], notice[i]);
  WriteLiteral(14, 24, "( ) Title Loading...");
}

// Shows why the load failed with the file's name and waits for a key; the
// store is given back already.
int FailLoad(const char* before, const char* after) {
  std::string name = Utf8ToCp437(titleFileName);
  size_t room = static_cast<size_t>(screenColumns - 12 + 1) - std::string(before).size() - std::string(after).size();
  if (name.size() > room) name.resize(room);
  SetWindow(fullScreen);
  SelectRegularText();
  GotoXY(12, 24);
  ClearToEndOfRow();
  WriteLiteral(12, 24, std::string(before) + name + after);
  mousePolling = 0;
  ReadInput();
  mousePolling = 1;
  return 0;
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
}

int LoadTitle() {
  HideCursor();
  CloseTitle();
  ResetTextPane();
  HelpTopic = 0;
  LoadObserver observer;
  observer.infoRead = DrawLoadingScreen;
  observer.progress = SpinnerStep;
  spinnerShown = false;
  switch (LoadTitleStore(JoinPath(titleDirectory, titleFileName), observer)) {
    case LoadOutcome::loaded:
      break;
    case LoadOutcome::outOfMemory:
      return FailLoad("Not enough memory to load ", " - press any key");
    case LoadOutcome::damaged:
      ReportDamagedBlock();
      [[fallthrough]];
    case LoadOutcome::notReadable:
      return FailLoad("", " is not a readable Title - press any key");
  }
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
