// SPDX-License-Identifier: GPL-3.0-or-later
// The menu: drawing of the bar and boxes, the rules of its event loop as a
// table of (box, keys or clicks) -> (open heading, current entry, result),
// the screen put back, help topics and the entries' effects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/chooser.h"
#include "dialogs/menu.h"
#include "console/reader_state.h"
#include "console/screen.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "scripted_events.h"
#include "console/input.h"
#include "shell/reading_loop.h"
#include "title/title_store.h"

namespace {

// Where a heading and its entries are drawn. Columns count from 1; the entries start in the
// heading's column on row 3, and width is theirs, not the heading's. The frame lies just outside:
// GENERAL covers columns 10 to 25, with its sides in 9 and 26 and its bottom on row 5 + 3 = 8.
struct HeadingLayout {
  const char* text;
  int column, width, count;
};
const HeadingLayout layouts[] = {
    {"GENERAL", 10, 16, 5}, {"DISPLAY", 26, 28, 8}, {"FIND", 42, 20, 6}, {"HELP", 55, 9, 1}, {"QUIT", 68, 4, 1}};

std::vector<unsigned char> Screen() {
  std::vector<unsigned char> cells(screenBytes);
  ReadRect(fullScreen, cells.data());
  return cells;
}

std::string RowText(const std::vector<unsigned char>& screen, int row) {
  std::string text;
  for (int column = 1; column <= screenColumns; ++column)
    text += static_cast<char>(screen[((row - 1) * 80 + column - 1) * 2]);
  return text;
}

// A cell takes two bytes, the character and then its attribute, and columns and rows count from 1.
// Column 10 of row 1 is cell 9: its character is byte 18 and its attribute byte 19.
int Attribute(const std::vector<unsigned char>& screen, int column, int row) {
  return screen[((row - 1) * 80 + column - 1) * 2 + 1];
}
// The pointer replaces both the character and the attribute of a cell, so such a cell tells
// nothing of what is under it.
bool IsMouseCursor(const std::vector<unsigned char>& screen, int column, int row) {
  return screen[((row - 1) * 80 + column - 1) * 2] == 4 && Attribute(screen, column, row) == 7;
}

// What the screen shows while the menu waits.
struct Snapshot {
  std::vector<unsigned char> screen;
  int heading = -2;  // -2: no heading shown open
  int entry = -1;    // -1: no entry highlighted
};

Snapshot Take() {
  Snapshot shot{Screen()};
  int primary = displayAttributes.primaryHighlight;
  for (int h = 0; h < 5; ++h) {
    const HeadingLayout& layout = layouts[h];
    std::string text = RowText(shot.screen, 1).substr(layout.column - 1, std::strlen(layout.text));
    bool open = text == layout.text;
    // All letters have to be lit, because the first letter of a closed heading has the primary
    // attribute as well.
    for (size_t i = 0; i < text.size(); ++i) open = open && Attribute(shot.screen, layout.column + i, 1) == primary;
    if (!open) continue;
    shot.heading = h;
    for (int e = 0; e < layout.count; ++e) {
      bool lit = true;
      for (int column = layout.column; column < layout.column + layout.width; ++column) {
        // The whole width must be lit, since entries that are not current still have a lit first
        // letter. The pointer cell counts as lit because it hides the attribute beneath it;
        // otherwise the entry under the pointer would be missed.
        lit = lit && (Attribute(shot.screen, column, e + 3) == primary || IsMouseCursor(shot.screen, column, e + 3));
      }
      if (lit) shot.entry = e;
    }
  }
  return shot;
}

// A busy screen, so that putting it back is seen cell for cell.
void FillScreen() {
  std::vector<unsigned char> cells(screenBytes);
  // Characters repeat after 90 cells and attributes after 256, so no two of the 2000 cells hold
  // the same pair, and a cell put back in the wrong place is noticed. The characters run from ! to
  // z, so a space seen later was drawn by the menu.
  for (int i = 0; i < screenColumns * screenRows; ++i) {
    cells[i * 2] = static_cast<unsigned char>('!' + i % 90);
    cells[i * 2 + 1] = static_cast<unsigned char>(i * 7 % 256);
  }
  WriteRect(fullScreen, cells.data());
}

struct Outcome {
  int result = 0;
  std::vector<Snapshot> waits;  // one per wait after the script ran dry
  std::vector<unsigned char> before, after;
};

// Opens the menu on a busy screen, plays the events and answers every
// further wait with Esc.
Outcome RunScripted(const std::vector<Event>& events, MousePresence mouse = MousePresence::present) {
  InstallPresenter(CreateHeadlessPresenter());
  ResetConsole();
  FillScreen();
  mousePresent = mouse;
  mousePolling = true;
  menuMouseMode = false;
  // The menu must give back both of these positions; the expectations at the end look for exactly
  // these numbers, whatever the events did to the mouse.
  mouseState.column = 4;
  mouseState.row = 19;
  MouseSetPosition();
  inputEvent.mouseColumn = 5;
  inputEvent.mouseRow = 20;
  Outcome outcome;
  outcome.before = Screen();
  for (const Event& event : events) Push(event);
  // Called when the menu waits and no event is left. The picture is taken before Esc is queued, so
  // it shows what the script led to. A script that opens help gives one wait for the help and, if
  // the menu goes on, another for the menu.
  SetHeadlessExhaustedHandler([&] {
    outcome.waits.push_back(Take());
    HeadlessKey(27);
  });
  outcome.result = RunMenu();
  // The handler refers to the local outcome, so it is removed before this function returns.
  SetHeadlessExhaustedHandler(nullptr);
  outcome.after = Screen();
  EXPECT_EQ(inputEvent.mouseColumn, 5);
  EXPECT_EQ(inputEvent.mouseRow, 20);
  EXPECT_EQ(mouseState.column, 4);
  EXPECT_EQ(mouseState.row, 19);
  return outcome;
}

std::vector<Event> OpenBox(int box, std::vector<Event> then) {
  // The menu opens on GENERAL, so this many steps to the right open the heading wanted: 2 opens
  // FIND, 0 adds nothing. Arrows just open HELP and QUIT, while their letter or a click on them
  // would run them at once.
  std::vector<Event> events(static_cast<size_t>(box), X(scanRight));
  events.insert(events.end(), then.begin(), then.end());
  return events;
}

struct MenuTest : ::testing::Test {
  std::filesystem::path emptyFolder;
  void SetUp() override {
    readerState = ReaderState{};
    titleBarsOn = true;
    // An empty folder makes GET NEW TITLE end without a choice. mkdtemp writes the name it made
    // over the X's, hence the writable data().
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-menu-XXXXXX").string();
    emptyFolder = mkdtemp(pattern.data());
    titleDirectory = emptyFolder.string();
    titleLost = false;
  }
  void TearDown() override { std::filesystem::remove_all(emptyFolder); }
};

// Lies outside the headings 0 to 4 and the -2 of a Snapshot, so it cannot be taken for something
// seen on the screen.
constexpr int ended = -3;  // the events end the menu themselves

// The title of a help topic's first page, shown on row 1 while help is open.
std::string HelpTitle(int topic) {
  const char* titles[] = {"THE BASICS - page 1 of 4",
                          "GET NEW FILE",
                          "KEY REPEAT SPEED",
                          "MOUSE SPEED",
                          "THIS PROGRAM",
                          "CHANGE COLORS",
                          "RESET COLORS",
                          "TITLE NAMES ON/OFF",
                          "UNHIDE/HIDE",
                          "WORD-CURSOR ON/OFF",
                          "PHRASE / WORD-GROUP HIGHLIGHT ON/OFF",
                          "SET BOOKMARK",
                          "FIND BOOKMARK",
                          "WORD SEARCH",
                          "ROOT SEARCH",
                          "LOCATE A SEGMENT",
                          "HELP",
                          "QUIT",
                          "WELCOME TO QUORVANE(tm)",
                          "SEGMENT HIGHLIGHT",
                          "SPEECH SPEED",
                          "VIEW WORD STATUS",
                          "TITLE STATISTICS"};
  // Topics count from 1 to 23; another number would read outside the table.
  return titles[topic - 1];
}

}  // namespace

TEST_F(MenuTest, EscPutsBackRowOneAndTheRestCellForCell) {
  Outcome outcome = RunScripted({K(27)});
  EXPECT_EQ(outcome.result, -1);
  EXPECT_TRUE(outcome.after == outcome.before);
}

TEST_F(MenuTest, WithoutAMouseNoPointerIsDrawn) {
  Outcome outcome = RunScripted({X(scanDown)}, MousePresence::notUsable);
  ASSERT_EQ(outcome.waits.size(), 1u);
  EXPECT_EQ(outcome.waits[0].entry, 1);
  EXPECT_EQ(RowText(outcome.waits[0].screen, 4).substr(9, 16), "KEY REPEAT SPEED");
  EXPECT_TRUE(outcome.after == outcome.before);
}

TEST_F(MenuTest, DrawsTheBarAndEachBox) {
  for (int box = 0; box < 5; ++box) {
    Outcome outcome = RunScripted(OpenBox(box, {}));
    ASSERT_EQ(outcome.waits.size(), 1u);
    const Snapshot& shot = outcome.waits[0];
    const HeadingLayout& open = layouts[box];
    EXPECT_EQ(shot.heading, box);
    EXPECT_EQ(shot.entry, 0);
    std::string bar = RowText(shot.screen, 1);
    for (const HeadingLayout& layout : layouts) {
      EXPECT_EQ(bar.substr(layout.column - 1, std::strlen(layout.text)), layout.text);
      EXPECT_EQ(Attribute(shot.screen, layout.column, 1), displayAttributes.primaryHighlight);
      if (&layout != &open) {
        // Looks at the second letter, since the first one is lit in open and closed headings
        // alike.
        EXPECT_EQ(Attribute(shot.screen, layout.column + 1, 1), displayAttributes.secondaryHighlight);
      }
    }
    EXPECT_EQ(Attribute(shot.screen, 2, 1), displayAttributes.regularText);
    EXPECT_EQ(bar[0], ' ');
    // For DISPLAY this gives 25, 54 and 11. These are screen positions from 1, hence the - 1 in
    // the string indexes that follow.
    int left = open.column - 1, right = open.column + open.width, bottom = open.count + 3;
    EXPECT_EQ(RowText(shot.screen, 2)[left - 1], '\xda');
    EXPECT_EQ(RowText(shot.screen, 2)[right - 1], '\xbf');
    EXPECT_EQ(RowText(shot.screen, bottom)[left - 1], '\xc0');
    EXPECT_EQ(RowText(shot.screen, bottom)[right - 1], '\xd9');
    EXPECT_EQ(Attribute(shot.screen, left, 2), displayAttributes.borderLines);
    // Below and beside the box the screen is the one the menu opened on.
    EXPECT_EQ(RowText(shot.screen, bottom + 1), RowText(outcome.before, bottom + 1));
    // Starts at 1 because entry 0 is current and lit across its width. The others have a lit first
    // letter and regular text in their last column.
    for (int e = 1; e < open.count; ++e) {
      std::string text = RowText(shot.screen, e + 3).substr(open.column - 1, open.width);
      EXPECT_EQ(text.find_last_not_of(' ') + 1 <= static_cast<size_t>(open.width), true);
      EXPECT_EQ(Attribute(shot.screen, open.column, e + 3), displayAttributes.primaryHighlight);
      EXPECT_EQ(Attribute(shot.screen, open.column + open.width - 1, e + 3), displayAttributes.regularText);
    }
  }
}

TEST_F(MenuTest, EntryTexts) {
  // The short rows are filled up with null pointers, and the entry counts in layouts keep the loop
  // away from them.
  const char* expected[5][8] = {
      {"GET NEW TITLE", "KEY REPEAT SPEED", "MOUSE SPEED", "THIS PROGRAM", "SPEECH SPEED"},
      {"RESET COLORS", "CHANGE COLORS", "TITLE NAMES ON/OFF", "UNHIDE/HIDE", "WORD-CURSOR ON/OFF [F5]",
       "PHRASE HIGHLIGHT ON/OFF [F6]", "SEGMENT HIGHLIGHT [F7]", "VIEW WORD STATUS ON/OFF"},
      {"SET BOOKMARK [B]", "FIND BOOKMARK [F]", "WORD SEARCH [F3]", "ROOT SEARCH [F4]", "LOCATE A SEGMENT [L]",
       "TITLE STATISTICS"},
      {"HELP [F1]"},
      {"QUIT"}};
  for (int box = 0; box < 5; ++box) {
    // Down to the last entry, so that the first one shows without highlight.
    Outcome outcome = RunScripted(OpenBox(box, {X(scanUp)}));
    const HeadingLayout& open = layouts[box];
    for (int e = 0; e < open.count; ++e) {
      std::string text = expected[box][e];
      text.resize(static_cast<size_t>(open.width), ' ');
      std::string shown = RowText(outcome.waits.at(0).screen, e + 3).substr(open.column - 1, open.width);
      if (e == open.count - 1) {
        // The pointer sits on the current entry.
        size_t pointer = open.width / 2 - (box == 0 ? 1 : 0);
        // The pointer hides one letter, which cannot be read back, so it is taken from the
        // expected text. In GENERAL this is index 16 / 2 - 1 = 7, in DISPLAY 28 / 2 = 14.
        shown[pointer] = text[pointer];
      }
      EXPECT_EQ(shown, text);
    }
  }
}

TEST_F(MenuTest, EventRules) {
  // A result is 16 times the heading plus the entry: SEGMENT HIGHLIGHT, entry 6 of heading 1,
  // gives 22, and QUIT gives 64. -1 means that the menu was left without an entry to follow up,
  // which also covers GET NEW TITLE without files and a declined quit.
  struct Case {
    const char* name;
    // Click and Move take a column and a row: row 5 is entry 5 - 3 = 2. Moving out of the box
    // hides the highlight but keeps the current entry, so Enter after Down and a move outside
    // still runs entry 1. In the unhide cases the scripted Esc is used up by the entry, and the
    // menu is seen again on entry 3.
    std::vector<Event> events;
    int heading, entry, result;  // heading ended: the menu ended by itself
  } cases[] = {
      {"down", {X(scanDown)}, 0, 1, -1},
      {"up wraps to the last", {X(scanUp)}, 0, 4, -1},
      {"down wraps to the first", std::vector<Event>(5, X(scanDown)), 0, 0, -1},
      {"display up", OpenBox(1, {X(scanUp)}), 1, 7, -1},
      {"display down past the last", OpenBox(1, std::vector<Event>(8, X(scanDown))), 1, 0, -1},
      {"help up and down", OpenBox(3, {X(scanUp), X(scanDown)}), 3, 0, -1},
      {"right", {X(scanRight)}, 1, 0, -1},
      {"left from general", {X(scanLeft)}, 4, 0, -1},
      {"right from quit", OpenBox(4, {X(scanRight)}), 0, 0, -1},
      {"another heading makes entry 0 current", {X(scanDown), X(scanRight)}, 1, 0, -1},
      {"d opens display", {K('d')}, 1, 0, -1},
      {"F opens find", {K('F')}, 2, 0, -1},
      {"g in display opens general", OpenBox(1, {K('g')}), 0, 0, -1},
      {"d in display is ignored", OpenBox(1, {X(scanDown), K('d')}), 1, 1, -1},
      {"g in find opens general", OpenBox(2, {K('g')}), 0, 0, -1},
      {"d in find opens display", OpenBox(2, {K('D')}), 1, 0, -1},
      {"f in help opens find", OpenBox(3, {K('f')}), 2, 0, -1},
      {"g in quit opens general", OpenBox(4, {K('g')}), 0, 0, -1},
      {"h in quit runs help", OpenBox(4, {K('h')}), ended, 0, 48},
      {"q in help asks", OpenBox(3, {K('q'), K('y')}), ended, 0, 64},
      {"h in display runs help", OpenBox(1, {K('H')}), ended, 0, 48},
      {"other letters are ignored", {X(scanDown), K('x')}, 0, 1, -1},
      {"ctrl s is ignored", {X(scanDown), K(19)}, 0, 1, -1},
      {"ctrl s in find", OpenBox(2, {K(19)}), 2, 0, -1},
      {"escape", {X(scanDown), K(27)}, ended, 0, -1},
      {"shift enter", {ShiftEnter()}, ended, 0, -1},
      {"another extended key", {X(scanF5)}, ended, 0, -1},
      {"enter runs the current entry", {X(scanDown), K(13)}, ended, 0, 1},
      {"g runs get new title (no files: left)", {K('g')}, ended, 0, -1},
      {"k", {K('k')}, ended, 0, 1},
      {"m", {K('M')}, ended, 0, 2},
      {"t in general", {K('t')}, ended, 0, 3},
      {"r in display", OpenBox(1, {K('r')}), ended, 0, 16},
      {"c in display", OpenBox(1, {K('c')}), ended, 0, 17},
      {"t in display", OpenBox(1, {K('t')}), ended, 0, 18},
      {"u stays in display", OpenBox(1, {K('u'), K(27)}), 1, 3, -1},
      {"enter on unhide stays too", OpenBox(1, {X(scanDown), X(scanDown), X(scanDown), K(13), K(27)}), 1, 3, -1},
      {"w in display", OpenBox(1, {K('w')}), ended, 0, 20},
      {"p in display", OpenBox(1, {K('p')}), ended, 0, 21},
      {"s in display", OpenBox(1, {K('s')}), ended, 0, 22},
      {"s in find", OpenBox(2, {K('s')}), ended, 0, 32},
      {"f in find", OpenBox(2, {K('f')}), ended, 0, 33},
      {"w in find", OpenBox(2, {K('w')}), ended, 0, 34},
      {"r in find", OpenBox(2, {K('r')}), ended, 0, 35},
      {"l in find", OpenBox(2, {K('l')}), ended, 0, 36},
      {"h runs help at once", {K('h')}, ended, 0, 48},
      {"q asks at once, n", {K('q'), K('n')}, ended, 0, -1},
      {"q asks at once, y", OpenBox(2, {K('q'), K('y')}), ended, 0, 64},
      {"quit: Y", OpenBox(4, {K(13), K('Y')}), ended, 0, 64},
      {"quit: enter", OpenBox(4, {K(13), K(13)}), ended, 0, 64},
      {"quit: click", OpenBox(4, {K(13), Click(30, 20)}), ended, 0, 64},
      {"quit: esc", OpenBox(4, {K(13), K(27)}), ended, 0, -1},
      {"click on a heading", {Click(43, 1)}, 2, 0, -1},
      {"click on the open heading", {X(scanDown), Click(16, 1)}, 0, 0, -1},
      {"click on HELP runs it", {Click(58, 1)}, ended, 0, 48},
      {"click on QUIT asks", {Click(71, 1), K('y')}, ended, 0, 64},
      {"click on row 1 between headings", {Click(20, 1)}, ended, 0, -1},
      {"click elsewhere", {Click(60, 20)}, ended, 0, -1},
      {"click on an entry runs it", {Click(12, 5)}, ended, 0, 2},
      {"right click", {Click(12, 5, 2)}, ended, 0, -1},
      {"both buttons are ignored", {X(scanDown), Click(60, 20, 3)}, 0, 1, -1},
      {"middle button is ignored", {Click(60, 20, 4)}, 0, 0, -1},
      {"moving into the box", {Move(11, 5)}, 0, 2, -1},
      {"moving along the row", {Move(11, 5), Move(20, 5)}, 0, 2, -1},
      {"moving out hides the highlight", {Move(11, 5), Move(60, 20)}, 0, -1, -1},
      {"enter after moving out", {X(scanDown), Move(60, 20), K(13)}, ended, 0, 1},
      {"a click after moving out leaves", {X(scanDown), Move(60, 20), Click(60, 20)}, ended, 0, -1},
      {"a key after moving out shows the entry again", {X(scanDown), Move(60, 20), K('x')}, 0, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Some cases run entries that switch these flags, so they are set again for each case.
    titleBarsOn = true;
    readerState = ReaderState{};
    Outcome outcome = RunScripted(c.events);
    EXPECT_EQ(outcome.result, c.result);
    // A case that ends by itself may still have waits, from the help it ran, so its snapshots are
    // not compared and its entry number does not count.
    if (c.heading != ended) {
      ASSERT_FALSE(outcome.waits.empty());
      EXPECT_EQ(outcome.waits[0].heading, c.heading);
      EXPECT_EQ(outcome.waits[0].entry, c.entry);
    }
    // RESET COLORS, result 16, recolours the screen it leaves and has a test of its own.
    if (outcome.result != 16) {
      EXPECT_TRUE(outcome.after == outcome.before);
    }
  }
}

TEST_F(MenuTest, DisplayEntriesSwitchTheirFlags) {
  // The flags carry over from run to run here, so a second run of the same entry has to switch
  // back.
  RunScripted(OpenBox(1, {K('t')}));
  EXPECT_FALSE(titleBarsOn);
  RunScripted(OpenBox(1, {K('t')}));
  EXPECT_TRUE(titleBarsOn);
  RunScripted(OpenBox(1, {K('w')}));
  EXPECT_EQ(readerState.wordCursorOn, 0);
  EXPECT_EQ(readerState.wordCursorJustOff, 1);
  RunScripted(OpenBox(1, {K('w')}));
  EXPECT_EQ(readerState.wordCursorOn, 1);
  RunScripted(OpenBox(1, {K('p')}));
  EXPECT_EQ(readerState.phraseHighlightOn, 0);
  RunScripted(OpenBox(1, {K('s')}));
  EXPECT_EQ(readerState.segmentHighlightShown, 1);
}

TEST_F(MenuTest, ResetColorsRecoloursTheWholeScreen) {
  Outcome outcome = RunScripted(OpenBox(1, {K('r')}));
  ASSERT_EQ(outcome.result, 16);
  // Characters as before the menu (the frame drawn over them), every cell
  // off the frame in regularText.
  EXPECT_EQ(RowText(outcome.after, 3).substr(1, 78), RowText(outcome.before, 3).substr(1, 78));
  // Rows are compared above from column 2 to 79, as the frame takes the outer columns. This cell,
  // number 199, had attribute 199 * 7 % 256 = 113 before the menu.
  EXPECT_EQ(Attribute(outcome.after, 40, 3), displayAttributes.regularText);
  EXPECT_EQ(RowText(outcome.after, 1)[0], '\xda');
}

TEST_F(MenuTest, F1ShowsTheTopicOfTheCurrentEntryAndTheMenuGoesOn) {
  // One row per box in the order of its entries, with 0 filling the rest. Topics do not follow
  // that order: RESET COLORS, topic 7, stands before CHANGE COLORS, topic 6.
  const int topics[5][8] = {{2, 3, 4, 5, 21}, {7, 6, 8, 9, 10, 11, 20, 22}, {12, 13, 14, 15, 16, 23}, {17}, {18}};
  for (int box = 0; box < 5; ++box) {
    for (int e = 0; e < layouts[box].count; ++e) {
      std::vector<Event> events(static_cast<size_t>(e), X(scanDown));
      events.push_back(X(scanF1));
      Outcome outcome = RunScripted(OpenBox(box, events));
      // The first wait is the help page, which the handler's Esc closes; the second is the menu,
      // back on the same entry, and the Esc given there makes the result -1.
      ASSERT_EQ(outcome.waits.size(), 2u);
      std::string help = HelpTitle(topics[box][e]);
      EXPECT_NE(RowText(outcome.waits[0].screen, 1).find(help), std::string::npos) << help;
      EXPECT_EQ(outcome.waits[1].heading, box);
      EXPECT_EQ(outcome.waits[1].entry, e);
      EXPECT_EQ(outcome.result, -1);
    }
  }
}

TEST_F(MenuTest, HelpEntriesOpenTheirTopics) {
  // Running an entry shows another topic than F1 on it: THIS PROGRAM opens 19 instead of 5, and
  // HELP opens 1 instead of 17. The menu does not come back afterwards, so there is a single wait.
  struct Case {
    std::vector<Event> events;
    int topic;
  } cases[] = {{{K('t')}, 19}, {{K('h')}, 1}, {{Click(58, 1)}, 1}};
  for (const Case& c : cases) {
    Outcome outcome = RunScripted(c.events);
    ASSERT_EQ(outcome.waits.size(), 1u);
    std::string help = HelpTitle(c.topic);
    EXPECT_NE(RowText(outcome.waits[0].screen, 1).find(help), std::string::npos) << help;
  }
}

TEST_F(MenuTest, HelpFromTheMenuLeavesTheScreenAsBefore) {
  // The letter t means THIS PROGRAM here, as GENERAL is open at the start; in DISPLAY it would
  // switch the title names.
  for (int letter : {'t', 'h'}) {
    Outcome outcome = RunScripted({K(letter)});
    EXPECT_TRUE(outcome.after == outcome.before) << static_cast<char>(letter);
  }
}

TEST_F(MenuTest, GetNewTitleLeftWithoutAChoiceKeepsTheTitle) {
  // Enter runs entry 0, but the folder is empty, so the result is -1 and not 0, which would
  // restart the display.
  Outcome outcome = RunScripted({K(13)});
  EXPECT_EQ(outcome.result, -1);
  EXPECT_FALSE(titleLost);
  ASSERT_EQ(outcome.waits.size(), 1u);
  EXPECT_NE(RowText(outcome.waits[0].screen, 25).find("No title files found."), std::string::npos);
}

TEST_F(MenuTest, LeavingAppliesTheMouseSpeeds) {
  // Speed 1 is applied and read back, then 77 is left in the same fields. Opening and leaving the
  // menu must bring back 1.
  mouseState.horizontalSpeedToApply = mouseState.verticalSpeedToApply = 1;
  MouseApplySpeed();
  MouseReadSpeed();
  mouseState.horizontalSpeedToApply = mouseState.verticalSpeedToApply = 77;
  RunScripted({K(27)});
  EXPECT_EQ(mouseState.horizontalSpeedToApply, 1);
  EXPECT_EQ(mouseState.verticalSpeedToApply, 1);
}

// A code no entry has, whatever its cause, is followed like a menu left
// without an entry, never looked up past the tables.
TEST(MenuFollowUp, EveryCodeOutsideTheEntriesOnlyRefreshesThePanes) {
  // 15 and 31 lie past the last entries of GENERAL and DISPLAY, 49 past the single entry of HELP,
  // and 80 would be a sixth heading. 0, 17, 22, 36 and 64 belong to entries and have follow-ups of
  // their own.
  const std::pair<int, AfterMenu> cases[] = {
      {-1, AfterMenu::refreshPanes},  {15, AfterMenu::refreshPanes},          {31, AfterMenu::refreshPanes},
      {49, AfterMenu::refreshPanes},  {80, AfterMenu::refreshPanes},          {0, AfterMenu::restartDisplay},
      {17, AfterMenu::colorsChanged}, {22, AfterMenu::paintSegmentHighlight}, {36, AfterMenu::locate},
      {64, AfterMenu::shutdown},
  };
  for (const auto& [result, after] : cases) EXPECT_EQ(MenuFollowUp(result), after) << result;
}
