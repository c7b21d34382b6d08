// SPDX-License-Identifier: GPL-3.0-or-later
// The Title chooser: lists the Title files with their titles and languages,
// pages through them with keys and mouse, and changes the Title directory.
#include "dialogs/chooser.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/module_reset.h"
#include "console/screen.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "console/edit_field.h"
#include "console/input.h"
#include "title/title_store.h"

std::string titleDirectory;
std::string titleFileName;
std::string programDirectory;

namespace {

constexpr const char* titleSuffix = ".QV1";
constexpr int pageRows = 18;
constexpr int firstListRow = 5;
constexpr int lastListRow = firstListRow + pageRows - 1;
constexpr int directoryFieldWidth = 30;

struct ChooserEntry {
  std::string entryTitle;
  std::string entryFromLanguage;
  std::string entryToLanguage;
  std::string entryFileName;
};

// Cut to width, or blank-padded to it.
std::string Fitted(const std::string& text, size_t width) {
  std::string fitted = text.substr(0, width);
  fitted.resize(width, ' ');
  return fitted;
}

// File names and paths are UTF-8, the screen is code page 437: a name shows
// in code page 437 when that can hold it, else byte for byte.
bool ScreenForm(const std::string& name, std::string& shown) {
  int dropped = 0;
  shown = Utf8ToCp437(name, &dropped);
  if (dropped == 0) return true;
  shown = name;
  return false;
}

std::string Shown(const std::string& name) {
  std::string shown;
  ScreenForm(name, shown);
  return shown;
}

void WriteEntry(const ChooserEntry& entry, int row) {
  std::string line = Fitted(entry.entryTitle, 40) + " " + Fitted(entry.entryFromLanguage, 11) + "\xc4\xc4> " +
                     Fitted(entry.entryToLanguage, 10) + " " + Shown(entry.entryFileName);
  SelectRegularText();
  WriteLiteral(2, row, line);
}

// The Title files of the Title directory with their texts; a file that is
// not a readable Title is left out.
std::vector<ChooserEntry> BuildList() {
  std::vector<ChooserEntry> list;
  std::vector<std::string> names;
  if (!ListFiles(titleDirectory, titleSuffix, names)) return list;
  // A damaged file is left out like any other unreadable one: one bad file
  // in a folder must not end the program.
  for (const std::string& name : names) {
    TitleInfo info;
    if (ReadTitleInfo(JoinPath(titleDirectory, name), info) != ReadStatus::ok) continue;
    list.push_back({info.titleLine1, info.fromLanguage, info.toLanguage, name});
  }
  return list;
}

// The end of a path, which names the folder, in width characters: a longer
// one loses its start to "...".
std::string PathEnd(const std::string& path, size_t width) {
  if (path.size() <= width) return path;
  if (width < 3) return path.substr(path.size() - width);
  return "..." + path.substr(path.size() - (width - 3));
}

// Both directories on the status row: a short one leaves its room to the other.
std::string DirectoriesRow() {
  static const std::string programLabel = "Current Program Directory: ";
  static const std::string titleLabel = "  Current Title Directory: ";
  std::string program = Shown(programDirectory), title = Shown(titleDirectory);
  size_t room = 78 - programLabel.size() - titleLabel.size();
  size_t programRoom = std::min(program.size(), std::max(room / 2, room - std::min(title.size(), room)));
  return programLabel + PathEnd(program, programRoom) + titleLabel + PathEnd(title, room - programRoom);
}

void DrawChooserScreen() {
  SelectRegularText();
  ClearWindow();
  SetAttribute(displayAttributes.titleBars);
  GotoXY(2, 1);
  WriteText("CHOOSE TITLE USING ARROW KEYS.  PRESS ENTER TO SELECT OR 'C' TO CHG DIRECTORY");
  HideCursor();
  GotoXY(10, 3);
  WriteText("Title");
  GotoXY(51, 3);
  WriteText("Languages");
  GotoXY(70, 3);
  WriteText("File Name");
  SelectRegularText();
  WriteLiteral(1, 25, Fitted(DirectoriesRow(), 78));
}

bool IsPlainC() {
  return inputEvent.keyKind == KeyKind::plain && inputEvent.buttons == ClickButtons::none &&
         (inputEvent.keyCode == 'c' || inputEvent.keyCode == 'C');
}

enum class Move { none, up, down, enter, escape, changeDirectory };

Move Translate() {
  if (inputEvent.buttons == ClickButtons::right) return Move::escape;
  if (inputEvent.buttons == ClickButtons::left) return Move::enter;
  if (inputEvent.buttons != ClickButtons::none) return Move::none;
  int code = inputEvent.keyCode;
  switch (inputEvent.keyKind) {
    case KeyKind::mouseMovement:
      // A click chooses the highlighted row wherever it is made, so the
      // pointer's move to a press is no step.
      if (MousePressAhead()) return Move::none;
      return code == 1 || code == 3 ? Move::up : Move::down;
    case KeyKind::extended:
      if (code == scanUp || code == scanPageUp) return Move::up;
      if (code == scanDown || code == scanPageDown) return Move::down;
      return Move::none;
    case KeyKind::plain:
      if (code == 13) return Move::enter;
      if (code == 27) return Move::escape;
      return IsPlainC() ? Move::changeDirectory : Move::none;
    default:
      return Move::none;
  }
}

// The list loop; the chosen entry, -1 on Esc, -2 when the directory is to
// be changed.
int PickEntry(const std::vector<ChooserEntry>& list) {
  int count = static_cast<int>(list.size());
  for (int i = 0; i < std::min(pageRows, count); ++i) WriteEntry(list[i], firstListRow + i);
  int listTop = 0, listRow = 0, upCounter = 0, downCounter = 0;
  Move move = Move::none;
  for (;;) {
    GotoXY(71, 23);
    if (listTop + pageRows < count) {
      SetAttribute(displayAttributes.titleBars);
      WriteText("More...");
    } else {
      SelectRegularText();
      WriteText("       ");
    }
    WriteEntry(list[listTop + listRow], firstListRow + listRow);
    RecolourRow(firstListRow + listRow, displayAttributes.primaryHighlight);
    for (;;) {
      if (mousePresent == MousePresence::present) PlaceMousePointer(2, firstListRow + listRow + 1);
      if (upCounter == 0 && downCounter == 0) {
        ReadInput();
        move = Translate();
        if (inputEvent.keyKind == KeyKind::extended && inputEvent.keyCode == scanPageUp) upCounter = pageRows;
        if (inputEvent.keyKind == KeyKind::extended && inputEvent.keyCode == scanPageDown) downCounter = pageRows;
      }
      bool atFirst = listTop == 0 && listRow == 0, atLast = listTop + listRow == count - 1;
      if ((move == Move::up && atFirst) || (move == Move::down && atLast)) {
        upCounter = downCounter = 0;
        continue;
      }
      break;
    }
    RecolourRow(firstListRow + listRow, displayAttributes.regularText);
    if (move == Move::changeDirectory) return -2;
    if (move == Move::up) {
      if (upCounter > 0) --upCounter;
      if (listRow > 0) {
        --listRow;
      } else {
        --listTop;
        SetWindow({1, firstListRow, screenColumns, lastListRow});
        GotoXY(1, 1);
        InsertRow();
        SetWindow(fullScreen);
      }
    }
    if (move == Move::down) {
      if (downCounter > 0) --downCounter;
      if (listRow < pageRows - 1) {
        ++listRow;
      } else {
        ++listTop;
        SetWindow({1, firstListRow, screenColumns, lastListRow});
        GotoXY(1, 1);
        DeleteRow();
        SetWindow(fullScreen);
        SelectRegularText();
        ClearRow(lastListRow);
        WriteEntry(list[listTop + pageRows - 1], lastListRow);
      }
    }
    if (move == Move::enter) return listTop + listRow;
    if (move == Move::escape) return -1;
  }
}

}  // namespace

void ChooseTitle() {
  titleFileName.clear();
  titleStore.info = TitleInfo{};
  int horizontalSpeed = 0, verticalSpeed = 0;
  if (mousePresent == MousePresence::present) {
    MouseReadSpeed();
    horizontalSpeed = mouseState.horizontalSpeedRead;
    verticalSpeed = mouseState.verticalSpeedRead;
    mouseState.horizontalSpeedToApply = horizontalSpeed / 3;
    mouseState.verticalSpeedToApply = verticalSpeed / 2;
    MouseApplySpeed();
  }
  for (;;) {
    DrawChooserScreen();
    std::vector<ChooserEntry> list = BuildList();
    if (list.empty()) {
      SetAttribute(displayAttributes.secondaryHighlight);
      ClearRow(25);
      CentreText(25, "No title files found. Press ESC to EXIT or 'C' to Change Directory");
      ReadInput();
      if (!IsPlainC()) break;
      PromptTitleDirectory();
      continue;
    }
    int chosen = PickEntry(list);
    if (chosen == -2) {
      PromptTitleDirectory();
      continue;
    }
    if (chosen >= 0) titleFileName = list[static_cast<size_t>(chosen)].entryFileName;
    break;
  }
  if (mousePresent == MousePresence::present) {
    mouseState.horizontalSpeedToApply = horizontalSpeed;
    mouseState.verticalSpeedToApply = verticalSpeed;
    MouseApplySpeed();
  }
  SetNormalCursor();
}

void PromptTitleDirectory() {
  for (;;) {
    OpenDialogBox({10, 5, 70, 11}, "SELECT TITLE DIRECTORY");
    GotoXY(12, 7);
    WriteText("Enter New Directory: ");
    SetNormalCursor();
    std::string text;
    bool converted = ScreenForm(titleDirectory, text);
    std::string proposal = text;
    EditField(text, 7, 33, directoryFieldWidth);
    TrimTrailingSpaces(text);
    // A directory longer than the field shows cut; left as shown, it stays.
    if (proposal.size() > size_t{directoryFieldWidth} && text == proposal.substr(0, directoryFieldWidth)) return;
    if (converted) text = Cp437ToUtf8(text);
    // A relative directory is taken from the Title directory, the one the
    // user is looking at.
    if (!text.empty() && text[0] != '/' && text[0] != '~') text = JoinPath(titleDirectory, text);
    if (!text.empty() && IsReadableDirectory(ResolvePath(text))) {
      titleDirectory = ResolvePath(text);
      return;
    }
    SelectRegularText();
    GotoXY(25, 9);
    WriteText("Invalid Directory - Press a Key");
    ReadInput();
    if (inputEvent.keyKind == KeyKind::plain && inputEvent.buttons == ClickButtons::none && inputEvent.keyCode == 27)
      return;
  }
}

void ResetChooserState() {
  titleDirectory.clear();
  titleFileName.clear();
  programDirectory.clear();
}
QV_RESET_ENTRY constexpr ModuleReset chooserReset{4, ResetChooserState};
