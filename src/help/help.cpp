// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer: one page at a time in a box over the whole screen, turned
// with PgDn and PgUp or walked with the left button, left with Esc or the
// right button.
#include "help/help.h"

#include <cstdlib>
#include <string>

#include "platform/module_reset.h"
#include "console/screen.h"
#include "help/help_text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "console/input.h"

namespace {

constexpr int maxPages = 5;
constexpr int rowBytes = screenColumns * 2;

struct HelpPage {
  std::string title;
  int header = 0;  // index of the page's header line in helpText
  int lineCount = 0;
};

struct TopicPages {
  HelpPage pages[maxPages];
  int pageCount = 0;
};

// The screen under help: in memory, or in the scratch file when memory is
// short; lost when neither could take it.
struct SavedScreen {
  unsigned char* memory = nullptr;
  int swapFile = -1;
  bool lost = false;
};

bool helpActive = false;
void (*redrawHandler)() = nullptr;
bool swapForced = false;

// One header line: ".topic page pages title", the title possibly missing.
bool ParseHeader(const char* line, int& topic, int& page, int& pages, std::string& title) {
  char* end = nullptr;
  topic = static_cast<int>(std::strtol(line + 1, &end, 10));
  page = static_cast<int>(std::strtol(end, &end, 10));
  pages = static_cast<int>(std::strtol(end, &end, 10));
  title = *end == ' ' ? end + 1 : end;
  return page >= 1 && page <= maxPages;
}

TopicPages FindTopic(HelpTopicId topic) {
  TopicPages found;
  int headerTopic = 0;
  HelpPage* current = nullptr;
  for (int index = 0;; ++index) {
    std::string line = helpText[index];
    if (line[0] == '.' && line[1] == '.') break;
    if (line[0] != '.') {
      if (current) ++current->lineCount;
      continue;
    }
    int page = 0, pages = 0;
    std::string title;
    bool valid = ParseHeader(line.c_str(), headerTopic, page, pages, title);
    if (headerTopic > static_cast<int>(topic)) break;
    current = nullptr;
    if (headerTopic == static_cast<int>(topic) && valid) {
      current = &found.pages[page - 1];
      *current = HelpPage{title, index, 0};
      found.pageCount = pages < 1 ? 1 : pages > maxPages ? maxPages : pages;
    }
  }
  return found;
}

void SaveScreen(SavedScreen& saved) {
  // Not operator new: an allocation it cannot meet ends the program, and a
  // short memory here only sends the screen to the scratch file.
  if (!swapForced) saved.memory = static_cast<unsigned char*>(std::malloc(screenBytes));
  if (saved.memory) {
    ReadRect(fullScreen, saved.memory);
    return;
  }
  saved.swapFile = OpenScratchFile();
  bool written = saved.swapFile >= 0;
  unsigned char row[rowBytes];
  for (int y = 1; y <= screenRows && written; ++y) {
    ReadRect({1, y, screenColumns, y}, row);
    written = WriteScratch(saved.swapFile, row, rowBytes);
  }
  if (written) return;
  if (saved.swapFile >= 0) CloseScratch(saved.swapFile);
  saved.swapFile = -1;
  saved.lost = true;
}

// Puts the screen back; a copy that cannot be read back is never shown: the
// caller's screen is drawn again instead, or cleared when nobody can draw it.
void RestoreScreen(SavedScreen& saved) {
  if (saved.memory) {
    WriteRect(fullScreen, saved.memory);
    std::free(saved.memory);
    return;
  }
  int y = 1;
  if (!saved.lost) {
    unsigned char row[rowBytes];
    for (; y <= screenRows; ++y) {
      if (!ReadScratch(saved.swapFile, int64_t{y - 1} * rowBytes, row, rowBytes)) break;
      WriteRect({1, y, screenColumns, y}, row);
    }
    CloseScratch(saved.swapFile);
  }
  if (y > screenRows) return;
  SetWindow(fullScreen);
  if (redrawHandler) {
    redrawHandler();
  } else {
    SelectRegularText();
    ClearRectangle({1, y, screenColumns, screenRows});
  }
}

void WriteAt(int column, int row, const char* text) {
  GotoXY(column, row);
  WriteText(text);
}

void ShowPage(const TopicPages& topic, int page) {
  const HelpPage& shown = topic.pages[page];
  SelectRegularText();
  GotoXY(1, 2);
  for (int line = 1; line <= shown.lineCount; ++line) {
    WriteText(helpText[shown.header + line].c_str());
    WriteText("\r\n");
  }
  DrawBox({1, 1, screenColumns, shown.lineCount + 2}, displayAttributes.borderLines, shown.title.c_str());
  SelectRegularText();
  ClearRow(screenRows);
  WriteAt(1, screenRows, "Esc-Cancel");
  if (page < topic.pageCount - 1) WriteAt(27, screenRows, "PgDn-More");
  if (page > 0) WriteAt(39, screenRows, "PgUp-Previous");
  WriteAt(64, screenRows, "Version 1.03");
}

void TurnPages(const TopicPages& topic, int mouseColumn, int mouseRow) {
  int page = 0, last = topic.pageCount - 1;
  bool forward = true;
  ShowPage(topic, page);
  // The pointer stays where it was when help opened.
  for (;;) {
    PlaceMousePointer(mouseColumn, mouseRow);
    ReadInput();
    PlaceMousePointer(mouseColumn, mouseRow);
    KeyKind kind = inputEvent.keyKind;
    int code = inputEvent.keyCode;
    if (inputEvent.buttons == ClickButtons::left) {
      // Left clicks walk to the last page, back to the first, and on.
      if (forward && page == last)
        forward = false;
      else if (!forward && page == 0)
        forward = true;
      kind = KeyKind::extended;
      code = forward ? scanPageDown : scanPageUp;
    } else if (inputEvent.buttons == ClickButtons::right) {
      kind = KeyKind::plain;
      code = 27;
    }
    if (kind == KeyKind::plain && code == 27) return;
    if (kind != KeyKind::extended) continue;
    int next = code == scanPageUp ? page - 1 : code == scanPageDown ? page + 1 : page;
    if (next == page || next < 0 || next > last) continue;
    page = next;
    ClearWindow();
    ShowPage(topic, page);
  }
}

}  // namespace

void ShowHelp(HelpTopicId topic) {
  // F1 inside help arrives here through the input routine again.
  if (helpActive) return;
  TopicPages pages = FindTopic(topic);
  if (pages.pageCount == 0) return;
  helpActive = true;
  SavedScreen saved;
  SaveScreen(saved);
  if (saved.lost && !redrawHandler) {
    helpActive = false;
    return;
  }
  bool savedPolling = mousePolling, savedMenuMode = menuMouseMode;
  mousePolling = menuMouseMode = true;
  int mouseColumn = inputEvent.mouseColumn, mouseRow = inputEvent.mouseRow;
  int driverColumn = mouseState.column, driverRow = mouseState.row;
  ConsoleState state = ReadConsoleState();
  CursorShape shape = CurrentCursorShape();
  SetWindow(fullScreen);
  SelectRegularText();
  ClearWindow();
  HideCursor();

  TurnPages(pages, mouseColumn, mouseRow);

  // The driver's pointer goes back too: where the caller ignores the mouse
  // it need not be at the mouse cell.
  MoveDriverPointer(driverColumn, driverRow);
  RestoreScreen(saved);
  RestoreConsoleState(state);
  SetCursorShape(shape);
  mousePolling = savedPolling;
  menuMouseMode = savedMenuMode;
  helpActive = false;
}

void SetHelpRedrawHandler(void (*redraw)()) { redrawHandler = redraw; }

void ForceHelpSwapFile(bool force) { swapForced = force; }

void ResetHelpState() {
  helpActive = false;
  redrawHandler = nullptr;
  swapForced = false;
}
QV_RESET_ENTRY constexpr ModuleReset helpReset{4, ResetHelpState};
