// SPDX-License-Identifier: GPL-3.0-or-later
// The menu: the heading bar on row 1, the box of the open heading, its event
// loop for keys and mouse, and the running of the entries.
#include "dialogs/menu.h"

#include <cstring>
#include <iterator>
#include <span>
#include <string>

#include "platform/module_reset.h"
#include "dialogs/colors.h"
#include "dialogs/hide_dialog.h"
#include "dialogs/speed_dialogs.h"
#include "display/highlights.h"
#include "display/info_panes.h"
#include "console/reader_state.h"
#include "console/screen.h"
#include "help/help.h"
#include "platform/cp437.h"
#include "console/input.h"
#include "console/settings.h"
#include "speech/speech_settings.h"
#include "dialogs/bookmarks.h"
#include "dialogs/chooser.h"
#include "title/title_store.h"
#include "dialogs/title_loading.h"
#include "console/word_status_settings.h"
#include "dialogs/word_statistics.h"

bool titleLost = false;

void ResetMenuState() { titleLost = false; }
QV_RESET_ENTRY constexpr ModuleReset menuReset{4, ResetMenuState};

namespace {

struct MenuRun;

// Where an entry runs and what the menu leaves on the screen after it.
enum class EntryScreen {
  overMenu,      // runs with the menu showing; the saved screen comes back on leaving
  overReading,   // runs on the reading screen; the saved screen comes back on leaving
  keepsDrawing,  // runs on the reading screen and leaves what it drew there
  staysOpen,     // runs with the menu showing, and the menu goes on afterwards
};

// One entry of a heading's box. Its first letter is its quick letter.
struct MenuEntry {
  const char* text;
  HelpTopicId helpTopic;
  void (*action)(MenuRun&);  // nullptr: the reading loop acts on the result
  EntryScreen screen;
  AfterMenu after;
};

struct MenuHeading {
  const char* text;
  int column;  // of the heading on row 1 and of the entries in its box
  int boxWidth;
  std::span<const MenuEntry> entries;
};

struct MenuRun {
  int heading = 0;
  int entry = 0;
  bool highlightVisible = false;
  int pendingKey = 0;
  int entryRun = 0;
  bool mouseSpeedRun = false;
  unsigned char savedBar[screenColumns * 2];
  unsigned char savedBody[screenColumns * (screenRows - 1) * 2];
  int cursorColumn = 1, cursorRow = 1;
  int mouseColumn = 1, mouseRow = 1;
  int horizontalSpeed = 0, verticalSpeed = 0;
};

void PutBackBody(const MenuRun& run) { WriteRect({1, 2, screenColumns, screenRows}, run.savedBody); }

void PutBackScreen(const MenuRun& run) {
  WriteRect({1, 1, screenColumns, 1}, run.savedBar);
  PutBackBody(run);
}

void GetNewTitle(MenuRun& run) {
  titleLost = false;
  for (;;) {
    ChooseTitle();
    if (titleFileName.empty()) {
      run.entryRun = 0;
      return;
    }
    if (LoadTitle()) {
      titleLost = false;
      return;
    }
    titleLost = true;
  }
}

void KeyRepeatSpeed(MenuRun&) {
  AskKeyRepeatSpeed();
  WriteSettings();
}

// The speeds are applied and saved when the menu closes.
void MouseSpeed(MenuRun& run) {
  AskMouseSpeed(run.horizontalSpeed, run.verticalSpeed);
  run.mouseSpeedRun = true;
}

void SpeechSpeed(MenuRun&) {
  AskSpeechSpeed();
  int error = SaveSpeechSettings();
  if (error != 0) ReportSettingsWriteError(error, speechFileName);
}

void WordStatusEntry(MenuRun&) {
  wordStatusSettings.statusShown = !wordStatusSettings.statusShown;
  int error = SaveWordStatusSettings();
  if (error != 0) ReportSettingsWriteError(error, wordStatusFileName);
}

void WordStatisticsEntry(MenuRun&) { ShowWordStatistics(); }

void ThisProgram(MenuRun&) {
  HelpTopic = HelpTopicId::welcome;
  ShowHelp(HelpTopic);
}

// The whole screen in the new regularText, characters unchanged.
void RecolourScreen() {
  unsigned char screen[screenBytes];
  ReadRect(fullScreen, screen);
  for (int i = 1; i < screenBytes; i += 2) screen[i] = static_cast<unsigned char>(displayAttributes.regularText);
  WriteRect(fullScreen, screen);
}

void ResetColorsEntry(MenuRun& run) {
  // A scheme exists from start-up on, so Esc here only keeps it.
  ResetColors();
  PutBackScreen(run);
  RecolourScreen();
  DrawFrame();
  if (titleOpen) RefreshInfoPanes(false);
}

void ChangeColorsEntry(MenuRun& run) {
  CustomizeColors();
  PutBackScreen(run);
}

void TitleNames(MenuRun&) { titleBarsOn = !titleBarsOn; }

void UnhideHide(MenuRun&) { RunHideDialog(); }

void WordCursor(MenuRun&) { ToggleWordCursor(); }

void PhraseHighlight(MenuRun&) { readerState.phraseHighlightOn = !readerState.phraseHighlightOn; }

// Drawing it is left to the reading loop.
void SegmentHighlight(MenuRun&) { readerState.segmentHighlightShown = 1; }

void SetBookmarkEntry(MenuRun&) { SetBookmark(); }

// The search itself runs from the reading loop, from the cursor as it was.
void SearchEntry(MenuRun& run) { GotoXY(run.cursorColumn, run.cursorRow); }

void HelpEntry(MenuRun&) {
  HelpTopic = HelpTopicId::basics;
  ShowHelp(HelpTopic);
}

void QuitEntry(MenuRun& run) { run.entryRun = ConfirmExit(1); }

using enum EntryScreen;
using enum AfterMenu;

const MenuEntry generalEntries[] = {
    {"GET NEW TITLE", HelpTopicId::getNewFile, GetNewTitle, overReading, restartDisplay},
    {"KEY REPEAT SPEED", HelpTopicId::keyRepeatSpeed, KeyRepeatSpeed, overReading, refreshPanes},
    {"MOUSE SPEED", HelpTopicId::mouseSpeed, MouseSpeed, overReading, refreshPanes},
    {"THIS PROGRAM", HelpTopicId::thisProgram, ThisProgram, overMenu, refreshPanes},
    {"SPEECH SPEED", HelpTopicId::speechSpeed, SpeechSpeed, overReading, refreshPanes},
};

const MenuEntry displayEntries[] = {
    {"RESET COLORS", HelpTopicId::resetColors, ResetColorsEntry, keepsDrawing, refreshPanes},
    {"CHANGE COLORS", HelpTopicId::changeColors, ChangeColorsEntry, keepsDrawing, colorsChanged},
    {"TITLE NAMES ON/OFF", HelpTopicId::titleNames, TitleNames, overMenu, redrawFrame},
    {"UNHIDE/HIDE", HelpTopicId::unhideHide, UnhideHide, staysOpen, refreshPanes},
    {"WORD-CURSOR ON/OFF [F5]", HelpTopicId::wordCursor, WordCursor, overMenu, refreshPanes},
    {"PHRASE HIGHLIGHT ON/OFF [F6]", HelpTopicId::phraseHighlight, PhraseHighlight, overMenu, clearPhraseHighlight},
    {"SEGMENT HIGHLIGHT [F7]", HelpTopicId::segmentHighlight, SegmentHighlight, overMenu, paintSegmentHighlight},
    {"VIEW WORD STATUS ON/OFF", HelpTopicId::viewWordStatus, WordStatusEntry, overMenu, repaintText},
};

const MenuEntry findEntries[] = {
    {"SET BOOKMARK [B]", HelpTopicId::setBookmark, SetBookmarkEntry, keepsDrawing, refreshPanes},
    {"FIND BOOKMARK [F]", HelpTopicId::findBookmark, nullptr, keepsDrawing, findBookmark},
    {"WORD SEARCH [F3]", HelpTopicId::wordSearch, SearchEntry, keepsDrawing, wordSearch},
    {"ROOT SEARCH [F4]", HelpTopicId::rootSearch, SearchEntry, keepsDrawing, rootSearch},
    {"LOCATE A SEGMENT [L]", HelpTopicId::locateSegment, nullptr, keepsDrawing, locate},
    {"TITLE STATISTICS", HelpTopicId::titleStatistics, WordStatisticsEntry, overReading, refreshPanes},
};

const MenuEntry helpEntries[] = {
    {"HELP [F1]", HelpTopicId::help, HelpEntry, overReading, refreshPanes},
};

const MenuEntry quitEntries[] = {
    {"QUIT", HelpTopicId::quit, QuitEntry, overReading, shutdown},
};

const MenuHeading menuHeadings[] = {
    {"GENERAL", 10, 16, generalEntries}, {"DISPLAY", 26, 28, displayEntries}, {"FIND", 42, 20, findEntries},
    {"HELP", 55, 9, helpEntries},        {"QUIT", 68, 4, quitEntries},
};

constexpr int headingCount = static_cast<int>(std::size(menuHeadings));
constexpr int generalHeading = 0;

// Result codes are heading * 16 + entry.
constexpr int resultsPerHeading = 16;

const MenuHeading& Open(const MenuRun& run) { return menuHeadings[run.heading]; }

const MenuEntry& Current(const MenuRun& run) { return Open(run).entries[static_cast<size_t>(run.entry)]; }

int EntryCount(const MenuHeading& heading) { return static_cast<int>(heading.entries.size()); }

// The heading's text on row 1.
Rect HeadingCells(const MenuHeading& heading) {
  return {heading.column, 1, heading.column + static_cast<int>(std::strlen(heading.text)) - 1, 1};
}

// The entries of the heading's box, one row each from row 3.
Rect EntryCells(const MenuHeading& heading) {
  return {heading.column, 3, heading.column + heading.boxWidth - 1, EntryCount(heading) + 2};
}

// The box round the entries.
Rect BoxCells(const MenuHeading& heading) {
  return {heading.column - 1, 2, heading.column + heading.boxWidth, EntryCount(heading) + 3};
}

// Writes text at (column, row): its first character in primaryHighlight,
// the rest in rest.
void WriteWithQuickLetter(int column, int row, const std::string& text, int rest) {
  SetAttribute(displayAttributes.primaryHighlight);
  GotoXY(column, row);
  WriteChar(static_cast<unsigned char>(text[0]));
  SetAttribute(rest);
  WriteText(text.substr(1));
}

std::string EntryText(const MenuHeading& heading, int entry) {
  std::string text = heading.entries[static_cast<size_t>(entry)].text;
  text.resize(static_cast<size_t>(heading.boxWidth), ' ');
  return text;
}

// The attributes of the entry's row: wholly highlighted, or as drawn.
void ColourEntry(const MenuRun& run, bool highlighted) {
  const MenuHeading& heading = Open(run);
  int row = run.entry + 3;
  unsigned char cells[screenColumns * 2];
  ReadRect({heading.column, row, heading.column + heading.boxWidth - 1, row}, cells);
  for (int i = 0; i < heading.boxWidth; ++i) {
    bool quickLetter = i == 0;
    cells[i * 2 + 1] = static_cast<unsigned char>(highlighted || quickLetter ? displayAttributes.primaryHighlight
                                                                             : displayAttributes.regularText);
  }
  WriteRect({heading.column, row, heading.column + heading.boxWidth - 1, row}, cells);
}

void PlacePointer(MenuRun& run) {
  const MenuHeading& heading = Open(run);
  PlaceMousePointer(heading.column + heading.boxWidth / 2 - (run.heading == generalHeading ? 1 : 0), run.entry + 3);
  run.highlightVisible = true;
}

void DrawBarAndBox(MenuRun& run) {
  for (const MenuHeading& heading : menuHeadings) {
    WriteWithQuickLetter(heading.column, 1, heading.text, displayAttributes.secondaryHighlight);
  }
  const MenuHeading& heading = Open(run);
  SetAttribute(displayAttributes.primaryHighlight);
  GotoXY(heading.column, 1);
  WriteText(heading.text);
  OpenDialogBox(BoxCells(heading), nullptr);
  for (int entry = 0; entry < EntryCount(heading); ++entry) {
    WriteWithQuickLetter(heading.column, entry + 3, EntryText(heading, entry), displayAttributes.regularText);
  }
  run.entry = 0;
  PlacePointer(run);
}

void OpenHeading(MenuRun& run, int heading) {
  run.heading = heading;
  PutBackBody(run);
  DrawBarAndBox(run);
}

// Opening by click or letter runs the only entry of a heading (HELP, QUIT)
// at once.
void ChooseHeading(MenuRun& run, int heading) {
  OpenHeading(run, heading);
  const MenuHeading& opened = Open(run);
  if (EntryCount(opened) == 1) run.pendingKey = opened.entries[0].text[0];
}

bool PointerInBox(const MenuRun& run) {
  return Contains(EntryCells(Open(run)), inputEvent.mouseColumn, inputEvent.mouseRow);
}

// The heading whose text covers the cell; -1 for none.
int HeadingAt(int column, int row) {
  for (int i = 0; i < headingCount; ++i) {
    if (Contains(HeadingCells(menuHeadings[i]), column, row)) return i;
  }
  return -1;
}

// Runs the current entry; true when the menu stays open afterwards.
bool RunEntry(MenuRun& run) {
  const MenuEntry& entry = Current(run);
  run.entryRun = 1;
  if (entry.screen == overReading || entry.screen == keepsDrawing) PutBackScreen(run);
  if (entry.action) entry.action(run);
  if (entry.screen != staysOpen) return false;
  run.entryRun = 0;
  PlacePointer(run);
  return true;
}

// What one event does; false when the menu is to be left.
bool HandleEvent(MenuRun& run) {
  const MenuHeading& heading = Open(run);
  bool inBox = PointerInBox(run);
  int code = inputEvent.keyCode;
  ClickButtons buttons = inputEvent.buttons;
  KeyKind kind = inputEvent.keyKind;
  if (kind == KeyKind::mouseMovement) {
    if (inBox) run.entry = inputEvent.mouseRow - 3;
    return true;
  }
  if (buttons == ClickButtons::right) return false;
  if (buttons == ClickButtons::left && !inBox) {
    int clicked = HeadingAt(inputEvent.mouseColumn, inputEvent.mouseRow);
    if (clicked < 0) return false;
    ChooseHeading(run, clicked);
    return true;
  }
  if (kind == KeyKind::extended && (code == scanDown || code == scanUp)) {
    run.entry = (run.entry + (code == scanDown ? 1 : EntryCount(heading) - 1)) % EntryCount(heading);
    PlacePointer(run);
    return true;
  }
  if (kind == KeyKind::extended && (code == scanRight || code == scanLeft)) {
    OpenHeading(run, (run.heading + (code == scanRight ? 1 : headingCount - 1)) % headingCount);
    return true;
  }
  if (buttons == ClickButtons::left || (kind == KeyKind::plain && code == 13)) return RunEntry(run);
  if (kind != KeyKind::plain || code == 27) return false;
  int letter = UpperCaseCp437(code);
  for (int entry = 0; entry < EntryCount(heading) && buttons == ClickButtons::none; ++entry) {
    if (heading.entries[static_cast<size_t>(entry)].text[0] == letter) {
      run.entry = entry;
      return RunEntry(run);
    }
  }
  for (int other = 0; other < headingCount && buttons == ClickButtons::none; ++other) {
    if (other != run.heading && menuHeadings[other].text[0] == letter) {
      ChooseHeading(run, other);
      return true;
    }
  }
  PlacePointer(run);
  return true;
}

void Leave(MenuRun& run) {
  mouseState.horizontalSpeedToApply = run.horizontalSpeed;
  mouseState.verticalSpeedToApply = run.verticalSpeed;
  if (mousePresent == MousePresence::present) MouseApplySpeed();
  if (run.mouseSpeedRun) {
    mouseState.horizontalSpeedRead = run.horizontalSpeed;
    mouseState.verticalSpeedRead = run.verticalSpeed;
    WriteSettings();
  }
  PlaceMousePointer(run.mouseColumn, run.mouseRow);
  if (!(run.entryRun && Current(run).screen == keepsDrawing)) PutBackScreen(run);
}

}  // namespace

int RunMenu() {
  MenuRun run;
  run.cursorColumn = WhereX();
  run.cursorRow = WhereY();
  run.mouseColumn = inputEvent.mouseColumn;
  run.mouseRow = inputEvent.mouseRow;
  if (mousePresent == MousePresence::present) MouseReadSpeed();
  run.horizontalSpeed = mouseState.horizontalSpeedRead;
  run.verticalSpeed = mouseState.verticalSpeedRead;
  ReadRect({1, 1, screenColumns, 1}, run.savedBar);
  ReadRect({1, 2, screenColumns, screenRows}, run.savedBody);
  SelectRegularText();
  ClearRow(1);
  DrawBarAndBox(run);
  for (;;) {
    bool highlighted = run.highlightVisible;
    if (highlighted) ColourEntry(run, true);
    DrawMouseCursor();
    HelpTopic = Current(run).helpTopic;
    if (run.pendingKey) {
      inputEvent.keyCode = run.pendingKey;
      inputEvent.keyKind = KeyKind::plain;
      inputEvent.buttons = ClickButtons::none;
      run.pendingKey = 0;
    } else {
      ReadInput();
    }
    PutBackMouseCell();
    if (highlighted) ColourEntry(run, false);
    if (inputEvent.keyKind == KeyKind::mouseMovement) {
      FollowDriverPointer();
    }
    run.highlightVisible = PointerInBox(run);
    if (!HandleEvent(run)) break;
  }
  Leave(run);
  return run.entryRun ? run.heading * resultsPerHeading + run.entry : -1;
}

AfterMenu MenuFollowUp(int result) {
  int heading = result / resultsPerHeading, entry = result % resultsPerHeading;
  if (result < 0 || heading >= headingCount || entry >= EntryCount(menuHeadings[heading])) return refreshPanes;
  return menuHeadings[heading].entries[static_cast<size_t>(entry)].after;
}
