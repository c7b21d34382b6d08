// SPDX-License-Identifier: GPL-3.0-or-later
// The reading loop against the headless console: the key tables, the click
// areas with every button, key pacing, the highlights on each pass and the
// mouse cursor. Each test runs the real loop until its script runs dry and
// then reads the screen as the reader waits for the next input.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/highlights.h"
#include "display/text_pane.h"
#include "help/help.h"
#include "platform/files.h"
#include "reading_fixture.h"
#include "shell/speech_keys.h"
#include "speech/speech.h"
#include "speech_support.h"

namespace {

// Thrown by the exhausted-input handler inside Run once the last check has passed. The reading
// loop has no scripted end of its own, so the exception unwinds it from the point where it waits
// for input, and the screen stays as the reader would see it.
struct ScriptDone {};

// Splits one note line into the rows the notes box shows. The box has rows 22 to 24, so the
// fixture's note of four pieces fills it and leaves "Four" for a second page.
const std::string mark(1, '\x14');

FixtureTitle LoopTitle() {
  FixtureTitle title;
  title.lines = {"Alpha beta gamma delta epsilon.", "     Zeta eta theta iota.", ""};
  for (int n = 3; n <= 16; ++n) title.lines.push_back("Line " + std::to_string(n) + " has words.");
  title.lines.push_back("The end.");
  title.segmentWords = {5, 4};
  for (int n = 3; n <= 16; ++n) title.segmentWords.push_back(4);
  title.segmentWords.push_back(2);
  title.notes = {"One" + mark + " Two" + mark + " Three" + mark + " Four" + mark};
  title.phrases = {"beta gamma"};
  title.words[{1, 1}].notes = {0, 1};
  title.words[{1, 2}].phrase = 1;
  title.words[{1, 3}].phrase = 1;
  return title;
}

// One scripted input: a key, or a mouse report at a 1-based cell.
struct Input {
  enum Kind { key, extended, shiftedKey, pointer } kind;
  // The fields a kind does not use stay 0. The buttons add up as a mask: 1 is left, 2 right, 4
  // middle, and 3 is left and right together.
  int code = 0, column = 0, row = 0, buttons = 0;
};

Input Key(int code) { return {Input::key, code}; }
Input Ext(int scanCode) { return {Input::extended, scanCode}; }
Input ShiftEnter() { return {Input::shiftedKey, 13}; }
Input Pointer(int column, int row, int buttons) { return {Input::pointer, 0, column, row, buttons}; }

// A click as a terminal reports it: the pointer moves there, presses, releases.
std::vector<Input> Click(int column, int row, int buttons) {
  return {Pointer(column, row, 0), Pointer(column, row, buttons), Pointer(column, row, 0)};
}

// Scripts input for the real loop and reads the result off the headless screen. SetUp opens the
// fixture Title at segment 1, word 1, Run feeds steps of input and calls their checks while the
// loop waits, and ExpectAt and Location compare the reader's state and the status line. Tests with
// a table of cases call SetUp again for each case, so that no position, pane setting or bell count
// carries over.
class ReadingLoopTest : public ReadingTest {
 protected:
  // The base set-up closes the Title, resets the reader's state and marks the mouse as not usable,
  // so the mouse and the Title have to be set after it.
  void SetUp() override {
    ReadingTest::SetUp();
    mousePresent = MousePresence::present;
    OpenFixtureTitle(LoopTitle());
  }

  static void Push(const std::vector<Input>& inputs) {
    for (const Input& input : inputs) {
      switch (input.kind) {
        case Input::key:
          HeadlessKey(input.code);
          break;
        case Input::extended:
          HeadlessKey(input.code, true);
          break;
        case Input::shiftedKey:
          HeadlessKey(input.code, false, true);
          break;
        case Input::pointer:
          // The tests count cells from 1, as ScreenText does, while HeadlessMouse takes them from
          // 0.
          HeadlessMouse(input.column - 1, input.row - 1, input.buttons);
          break;
      }
    }
  }

  // One stretch of the user's actions and what the screen must show once
  // the reader waits again after them.
  struct Step {
    std::vector<Input> inputs;
    // The empty default lets a step carry input without a check, as the one-argument Run does. A
    // check may also queue input of its own, which the loop then reads ahead of the next wait.
    std::function<void()> check = [] {};
  };

  // Runs the real loop through the steps; it ends after the last check.
  void Run(std::vector<Step> steps) {
    // The handler runs each time the console has no more input, which means that the loop has
    // finished acting on the current step. It checks that step, then pushes the next one's input
    // or throws after the last. The steps must not be empty, since the first is pushed before the
    // loop starts. The handler refers to this call's locals, so each Run installs its own, and
    // TearDown clears the last.
    size_t next = 0;
    Push(steps[0].inputs);
    SetHeadlessExhaustedHandler([&steps, &next] {
      steps[next].check();
      if (++next == steps.size()) throw ScriptDone{};
      Push(steps[next].inputs);
    });
    // ScriptDone is swallowed as the normal end; an exception of another type passes through and
    // fails the test.
    try {
      RunReadingLoop(false);
    } catch (const ScriptDone&) {
    }
  }
  // Runs a single step and leaves the checking to the caller, which can still read the screen and
  // the reader's state after the loop has been unwound.
  void Run(const std::vector<Input>& inputs) { Run({Step{inputs}}); }

  void ExpectAt(int segment, int word) {
    EXPECT_EQ(readerState.currentSegment, segment);
    EXPECT_EQ(readerState.currentWord, word);
  }

  // The eight columns of the location on the status line, padded with blanks: "17-2    " for
  // segment 17, word 2.
  static std::string Location() { return ScreenText(25, 71, 78); }
};

TEST_F(ReadingLoopTest, MovementAndJumpKeys) {
  struct Case {
    const char* name;
    std::vector<Input> inputs;
    int segment, word, line;
    std::string rowText;  // the start of the cursor row
  };
  const std::vector<Case> cases = {
      {"Right", {Ext(scanRight)}, 1, 2, 0, "Alpha"},
      {"Space", {Key(' ')}, 1, 2, 0, "Alpha"},
      {"Left after Right", {Ext(scanRight), Ext(scanLeft)}, 1, 1, 0, "Alpha"},
      {"Right at a line end", std::vector<Input>(5, Ext(scanRight)), 2, 1, 1, "     Zeta"},
      {"Down", {Ext(scanDown)}, 2, 1, 1, "     Zeta"},
      {"Down over the blank line", {Ext(scanDown), Ext(scanDown)}, 3, 1, 3, "Line 3"},
      {"Up after Down", {Ext(scanDown), Ext(scanUp)}, 1, 1, 0, "Alpha"},
      {"Up at line 0", {Ext(scanRight), Ext(scanUp)}, 1, 2, 0, "Alpha"},
      {"PgDn", {Ext(scanPageDown)}, 7, 1, 7, "Line 7"},
      {"PgUp after PgDn", {Ext(scanPageDown), Ext(scanPageUp)}, 1, 1, 0, "Alpha"},
      {"End", {Ext(scanEnd)}, 17, 2, 17, "The end."},
      {"Home after End", {Ext(scanEnd), Ext(scanHome)}, 1, 1, 0, "Alpha"},
      {"Tab from a segment's middle", {Ext(scanRight), Key('\t')}, 2, 1, 1, "     Zeta"},
      {"Tab across a blank line", {Key('\t'), Key('\t')}, 3, 1, 3, "Line 3"},
      {"Shift-Tab", {Key('\t'), Key('\t'), Ext(scanRight), Ext(scanShiftTab)}, 2, 1, 1, "     Zeta"},
      {"Shift-Tab on segment 1", {Ext(scanRight), Ext(scanShiftTab)}, 1, 1, 0, "Alpha"},
      {"Tab on the last segment", {Ext(scanEnd), Key('\t')}, 17, 1, 17, "The end."},
      {"the L key and a location",
       {Key('l'), Key('1'), Key('2'), Key('-'), Key('3'), Key(13)},
       12,
       3,
       12,
       "Line 12 has"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Run(c.inputs);
    ExpectAt(c.segment, c.word);
    EXPECT_EQ(readerState.cursorLine, c.line);
    EXPECT_EQ(ScreenText(7, 3, 2 + static_cast<int>(c.rowText.size())), c.rowText);
    // Eight blanks are added and the result is cut to eight characters, which gives "1-2     " for
    // 1-2 and also checks that a longer location left nothing behind.
    EXPECT_EQ(Location(), (std::to_string(c.segment) + "-" + std::to_string(c.word)).append(8, ' ').substr(0, 8));
    EXPECT_EQ(HeadlessBellCount(), 0);
  }
}

TEST_F(ReadingLoopTest, TheTitleIsReadToItsLastWordAndBackWithTheArrows) {
  // The sum is 67 words, so 66 moves reach the far end. The 69 keys sent each way leave three to
  // spare, which must hold the reader on the last word, and on the first one on the way back.
  int words = 5 + 4 + 14 * 4 + 2;
  Run({{std::vector<Input>(words + 2, Ext(scanRight)),
        [this] {
          ExpectAt(17, 2);
          EXPECT_EQ(Location(), "17-2    ");
          EXPECT_EQ(ScreenText(7, 3, 10), "The end.");
          EXPECT_EQ(ScreenText(14, 3, 10), "tend.   ");
        }},
       {std::vector<Input>(words + 2, Ext(scanLeft)), [this] {
          ExpectAt(1, 1);
          EXPECT_EQ(Location(), "1-1     ");
          EXPECT_EQ(ScreenText(7, 3, 7), "Alpha");
          EXPECT_EQ(ScreenText(14, 3, 10), "tAlpha  ");
        }}});
}

TEST_F(ReadingLoopTest, PaneKeysHideAndShowTheirBoxes) {
  const unsigned char shade = 177;
  // The mixed case of the letters shows that either case works. A and a act on all four boxes
  // together: with some hidden they show all, and with all shown they hide all.
  Run({{{Key('w'), Key('P'), Key('s'), Key('N')},
        [&] {
          EXPECT_EQ(paneVisibility.wordShown + paneVisibility.phraseShown + paneVisibility.sentenceShown +
                        paneVisibility.notesShown,
                    0);
          for (auto [column, row] : {std::pair{3, 14}, {37, 15}, {3, 20}, {3, 24}, {47, 23}})
            EXPECT_EQ(CellCharacter(column, row), shade) << column << "," << row;
        }},
       {{Key('a')},  // some hidden: all shown
        [] {
          EXPECT_EQ(ScreenText(14, 3, 8), "tAlpha");
          EXPECT_EQ(ScreenText(17, 3, 12), "Sentence 1");
        }},
       {{Key('A')},  // all shown: all hidden
        [&] {
          EXPECT_EQ(CellCharacter(3, 14), shade);
          EXPECT_EQ(CellCharacter(3, 17), shade);
        }}});
}

TEST_F(ReadingLoopTest, NotesPageWithMAndU) {
  // The note has one row more than the box, so M turns to a page that begins with "Four" and the
  // label changes from [More] to [Up]. The blanks in the expected text prove that the longer or
  // older text of the row was cleared.
  Run({{{},
        [] {
          EXPECT_EQ(ScreenText(22, 3, 7), "One  ");
          EXPECT_EQ(ScreenText(25, 38, 43), "[More]");
        }},
       {{Key('m')},
        [] {
          EXPECT_EQ(ScreenText(22, 3, 7), "Four ");
          EXPECT_EQ(ScreenText(25, 29, 32), "[Up]");
        }},
       {{Key('u')}, [] { EXPECT_EQ(ScreenText(22, 3, 7), "One  "); }},
       // A word without notes: M and U do nothing.
       {{Ext(scanRight), Key('M'), Key('U')}, [] { EXPECT_EQ(ScreenText(22, 3, 7), "     "); }}});
  EXPECT_EQ(HeadlessBellCount(), 0);
}

TEST_F(ReadingLoopTest, HelpAndQuitKeysOpenTheirBoxesAndPutTheScreenBack) {
  std::vector<unsigned char> reading(screenBytes), shown(screenBytes);
  auto snapshot = [](std::vector<unsigned char>& cells) { ReadRect(fullScreen, cells.data()); };
  for (int key : {'h', '?', '/', 'q', 'Q'}) {
    SCOPED_TRACE(static_cast<char>(key));
    SetUp();
    // The first step has no input, so its check takes the untouched reading screen. The whole
    // screen is then compared with it twice: it must differ while the box is open and be equal
    // once the box is closed, with n for the quit question and Esc for help.
    Run({{{}, [&] { snapshot(reading); }},
         {{Key(key)},
          [&] {
            snapshot(shown);
            EXPECT_NE(shown, reading) << "no box over the reading screen";
            if (key == 'q' || key == 'Q') {
              EXPECT_NE(ScreenText(7, 25, 54).find("Are You Sure?"), std::string::npos);
            }
          }},
         {{Key(key == 'q' || key == 'Q' ? 'n' : 27)}, [&] {
            snapshot(shown);
            EXPECT_EQ(shown, reading) << "the reading screen was not put back";
          }}});
    EXPECT_EQ(HeadlessBellCount(), 0);
  }
}

TEST_F(ReadingLoopTest, HelpWhoseScreenCopyIsLostRedrawsTheReadingScreen) {
  std::vector<unsigned char> reading(screenBytes), shown(screenBytes);
  auto snapshot = [](std::vector<unsigned char>& cells) { ReadRect(fullScreen, cells.data()); };
  // Help is made to keep its copy of the screen in a file, and the write to that file is made to
  // fail, so closing help has nothing to put back and depends on the redraw handler. The Right and
  // Down sent first move the reader off its starting place, so a redraw from the initial state
  // would not pass.
  ForceHelpSwapFile(true);
  SetScratchFault(ScratchFault::Write);
  SetHelpRedrawHandler(RedrawReadingScreen);
  Run({{{Ext(scanRight), Ext(scanDown)}, [&] { snapshot(reading); }},
       {{Key('h')}, [&] { EXPECT_NE(ScreenText(1).find("THE BASICS"), std::string::npos); }},
       {{Key(27)}, [&] {
          snapshot(shown);
          EXPECT_EQ(shown, reading) << "the reading screen was not drawn again";
        }}});
  // These settings are global and outlast the test, so they are put back before another test opens
  // help.
  ForceHelpSwapFile(false);
  SetScratchFault(ScratchFault::None);
  SetHelpRedrawHandler(nullptr);
}

TEST_F(ReadingLoopTest, KeysWithoutAnActionBeep) {
  const std::vector<Input> keys = {Key('z'), Key(130), Key(13), ShiftEnter(), Ext(scanInsert), Ext(scanDelete)};
  Run(keys);
  EXPECT_EQ(HeadlessBellCount(), static_cast<int>(keys.size()));
  ExpectAt(1, 1);
}

TEST_F(ReadingLoopTest, TheClickAreas) {
  struct Case {
    const char* name;
    std::vector<Input> before;  // from the Title's first word
    std::vector<Input> click;
    std::function<void()> check;
    int beeps;
  };
  // Both helpers return a check to be run after the case. The flag in the second is held by
  // reference, because it must be read after the click; SetUp assigns to the same global object,
  // so the reference stays good from case to case.
  auto at = [this](int segment, int word, int line) {
    return [=, this] {
      ExpectAt(segment, word);
      EXPECT_EQ(readerState.cursorLine, line);
    };
  };
  auto shown = [](bool& flag, bool expected) { return [&flag, expected] { EXPECT_EQ(flag, expected); }; };
  const std::vector<Input> twoDown = {Ext(scanDown), Ext(scanDown)};
  // Columns follow from the text starting at column 3: on row 8, five blanks and "Zeta" put "eta"
  // at columns 13 to 15, so column 14 is word 2 of segment 2. In the second case the button goes
  // down at 40,20 and comes up on "delta", and the place of the release decides. Clicks outside
  // the areas, or with a button the text does not take, must beep and leave the place alone.
  const std::vector<Case> cases = {
      {"left click on a word", {}, Click(14, 8, 1), at(2, 2, 1), 0},
      {"left click released on a word",
       {},
       {Pointer(40, 20, 0), Pointer(40, 20, 1), Pointer(20, 7, 1), Pointer(20, 7, 0)},
       at(1, 4, 0),
       0},
      {"right click in the text", {}, Click(12, 8, 2), at(1, 1, 0), 1},
      {"middle click in the text", {}, Click(12, 8, 4), at(1, 1, 0), 1},
      {"left on the upper scroll zone", twoDown, Click(80, 4, 1), at(1, 1, 0), 0},
      {"right on the upper scroll zone", twoDown, Click(80, 3, 2), at(2, 1, 1), 0},
      {"left on the centre zone", {Ext(scanRight)}, Click(80, 7, 1), at(1, 1, 0), 0},
      {"right on the centre zone", {}, Click(80, 8, 2), at(1, 2, 0), 0},
      {"left on the lower scroll zone", {}, Click(80, 10, 1), at(7, 1, 7), 0},
      {"right on the lower scroll zone", {}, Click(80, 11, 2), at(2, 1, 1), 0},
      {"middle on column 80", {}, Click(80, 7, 4), at(1, 1, 0), 0},
      {"column 80 outside the zones", {}, Click(80, 12, 1), at(1, 1, 0), 1},
      {"top border, middle button", {}, Click(40, 1, 4), shown(paneVisibility.allShown, false), 0},
      {"word box title, middle button", {}, Click(2, 13, 4), shown(paneVisibility.wordShown, false), 0},
      {"phrase box title", {}, Click(79, 13, 2), shown(paneVisibility.phraseShown, false), 0},
      {"sentence box title", {}, Click(2, 16, 1), shown(paneVisibility.sentenceShown, false), 0},
      {"notes title, left part", {}, Click(44, 21, 1), shown(paneVisibility.notesShown, false), 0},
      {"notes title, right part", {}, Click(47, 21, 1), shown(paneVisibility.notesShown, false), 0},
      {"notes title, between the parts", {}, Click(45, 21, 1), shown(paneVisibility.notesShown, true), 1},
      {"[More]", {}, Click(43, 25, 1), [] { EXPECT_EQ(ScreenText(22, 3, 6), "Four"); }, 0},
      {"[Up]", {Key('M')}, Click(29, 25, 2), [] { EXPECT_EQ(ScreenText(22, 3, 5), "One"); }, 0},
      {"menu label", {}, Click(47, 25, 1), at(1, 1, 0), 0},
      {"location label", {}, Click(68, 25, 1), at(1, 1, 0), 0},
      {"both buttons on the top border open the menu", {}, Click(40, 1, 3), shown(paneVisibility.allShown, true), 0},
      {"both buttons on the centre zone", {}, Click(80, 7, 3), at(1, 1, 0), 0},
      {"left of the status line", {}, Click(46, 25, 1), at(1, 1, 0), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::vector<Input> inputs = c.before;
    inputs.insert(inputs.end(), c.click.begin(), c.click.end());
    Run(inputs);
    c.check();
    EXPECT_EQ(HeadlessBellCount(), c.beeps);
  }
}

TEST_F(ReadingLoopTest, TypedAheadKeysAreDiscardedAfterAHandledKey) {
  // The first Right leads to 1-2, and the five keys then queued together move the reader one word,
  // to 1-3. If each counted, it would end on 2-2. QueueKey makes the keys wait all at once, unlike
  // the scripted keys, each of which is acted on.
  Run({{{Ext(scanRight)},
        [] {
          // The repeats of a held key, all waiting at once.
          for (int i = 0; i < 5; ++i) QueueKey({scanRight, true, false});
        }},
       {{}, [this] { ExpectAt(1, 3); }}});
}

TEST_F(ReadingLoopTest, AMouseMoveEndsThePacingAndKeepsTheKeysAfterIt) {
  Run({{{Ext(scanRight)},
        [] {
          QueueKey({scanRight, true, false});
          // QueueMouse counts from 0, so this is cell 11,11 in the checks below. Of the two keys
          // around the move one counts, from 1-2 to 1-3; with both it would be 1-4.
          QueueMouse({10, 10, 0});
          QueueKey({scanRight, true, false});
        }},
       {{}, [this] {
          // The key before the move was discarded, the one after it read.
          ExpectAt(1, 3);
          EXPECT_EQ(CellCharacter(11, 11), mouseCursorCharacter);
          EXPECT_EQ(CellAttribute(11, 11), mouseCursorAttribute);
        }}});
}

TEST_F(ReadingLoopTest, HighlightsOnEachPass) {
  const int regular = displayAttributes.regularText, primary = displayAttributes.primaryHighlight;
  const int secondary = displayAttributes.secondaryHighlight;
  Run({{{Ext(scanRight)},
        [&] {
          // The full-word cursor over "beta", the rest of its phrase highlighted.
          EXPECT_EQ(CellAttribute(9, 7), primary);
          EXPECT_EQ(CellAttribute(12, 7), primary);
          EXPECT_EQ(CellAttribute(13, 7), secondary);
          EXPECT_EQ(CellAttribute(14, 7), secondary);
          EXPECT_EQ(CellAttribute(3, 7), regular);
          EXPECT_EQ(CellAttribute(19, 7), regular);
        }},
       {{Ext(scanF5)}, [&] { EXPECT_EQ(CellAttribute(9, 7), secondary); }},
       {{Ext(scanF5)}, [&] { EXPECT_EQ(CellAttribute(9, 7), primary); }},
       {{Ext(scanF6)},
        [&] {
          EXPECT_EQ(CellAttribute(9, 7), primary);
          EXPECT_EQ(CellAttribute(14, 7), regular);
        }},
       {{Ext(scanF7)},
        [&] {
          EXPECT_EQ(CellAttribute(3, 7), secondary);
          EXPECT_EQ(CellAttribute(9, 7), primary);
          // The segment ends at column 33, as its 31 characters start at column 3. The blanks
          // between words are highlighted too, and row 8 belongs to the next segment and stays
          // regular.
          for (int column = 13; column <= 33; ++column) EXPECT_EQ(CellAttribute(column, 7), secondary) << column;
          EXPECT_EQ(CellAttribute(8, 8), regular);
        }},
       {{Ext(scanF7)}, [&] { EXPECT_EQ(CellAttribute(3, 7), regular); }},
       // A mouse move takes the segment highlight from the cell it leaves too.
       {{Pointer(20, 7, 0), Ext(scanF7)}, [&] { EXPECT_EQ(CellCharacter(20, 7), mouseCursorCharacter); }},
       {{Pointer(40, 20, 0)},
        [&] {
          // The mouse cursor covered the "d" of "delta" while the segment was highlighted. On
          // leaving, the cell must come back with the regular attribute, not with the highlight
          // that was there when the cursor covered it.
          EXPECT_EQ(readerState.segmentHighlightShown, 0);
          EXPECT_EQ(CellCharacter(20, 7), 'd');
          EXPECT_EQ(CellAttribute(20, 7), regular);
        }},
       // The segment highlight goes with the next input, a mouse move too.
       {{Ext(scanF7), Pointer(30, 20, 0)}, [&] {
          EXPECT_EQ(readerState.segmentHighlightShown, 0);
          EXPECT_EQ(CellAttribute(3, 7), regular);
          EXPECT_EQ(CellCharacter(30, 20), mouseCursorCharacter);
        }}});
  EXPECT_EQ(HeadlessBellCount(), 0);
}

TEST_F(ReadingLoopTest, WithoutATitleTheReadingKeysChangeNothing) {
  // The set-up has opened the fixture Title, so the test closes it and resets the place that went
  // with it.
  titleOpen = false;
  readerState = ReaderState{};
  std::vector<Input> inputs = {Ext(scanRight),  Ext(scanLeft),     Ext(scanDown), Ext(scanUp), Ext(scanPageDown),
                               Ext(scanPageUp), Ext(scanF5),       Ext(scanF6),   Ext(scanF7), Key(' '),
                               Key('\t'),       Ext(scanShiftTab), Ext(scanHome), Ext(scanEnd)};
  for (const Input& click : Click(20, 7, 1)) inputs.push_back(click);
  // The click leaves the mouse cursor on row 7. Moving it to the corner takes its character out of
  // rows 2 to 12, which are compared with blanks.
  inputs.push_back(Pointer(80, 25, 0));
  Run({{inputs, [] {
          EXPECT_EQ(Location(), "NA      ");
          for (int row = 2; row <= 12; ++row) EXPECT_EQ(ScreenText(row, 2, 79), std::string(78, ' ')) << row;
        }}});
  EXPECT_EQ(HeadlessBellCount(), 0);
}

TEST_F(ReadingLoopTest, TheLoopActsOnTheMenusResults) {
  const int regular = displayAttributes.regularText, secondary = displayAttributes.secondaryHighlight;
  struct Case {
    const char* name;
    std::vector<Input> inputs;
    std::function<void()> check;
  };
  // Esc opens the menu and the letters choose from it. Each check runs while the loop waits again,
  // so it sees what the loop did with the menu's result: a highlight cleared or drawn, the top
  // border without its title, or the new place after a segment was located.
  const std::vector<Case> cases = {
      {"PHRASE HIGHLIGHT turned off clears it",
       {Ext(scanRight), Key(27), Key('D'), Key('P')},
       [&] {
         EXPECT_EQ(readerState.phraseHighlightOn, 0);
         EXPECT_EQ(CellAttribute(14, 7), regular);
       }},
      {"SEGMENT HIGHLIGHT is drawn on the next pass",
       {Key(27), Key('D'), Key('S')},
       [&] {
         EXPECT_EQ(CellAttribute(20, 7), secondary);
         EXPECT_EQ(CellAttribute(8, 8), regular);
       }},
      {"TITLE NAMES redraws the frame",
       {Key(27), Key('D'), Key('T')},
       [] { EXPECT_EQ(ScreenText(1, 2, 79), std::string(78, '\xC4')); }},
      {"left with Esc",
       {Ext(scanRight), Key(27), Key(27)},
       [this] {
         EXPECT_EQ(ScreenText(1, 30, 51), "Original-Language Text");
         ExpectAt(1, 2);
         EXPECT_EQ(ScreenText(14, 3, 7), "tbeta");
       }},
      {"LOCATE A SEGMENT",
       {Key(27), Key('F'), Key('L'), Key('5'), Key(13)},
       [this] {
         ExpectAt(5, 1);
         EXPECT_EQ(ScreenText(7, 3, 8), "Line 5");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Run({Step{c.inputs, c.check}});
  }
}

// R and V with a stand-in synthesiser first on PATH and a sound server
// named.
class ReadingSpeechTest : public ReadingLoopTest {
 protected:
  // The language is written after the base set-up, because opening the fixture replaces the whole
  // title store. The scratch runtime folder keeps the session's own one out of the test.
  void SetUp() override {
    ReadingLoopTest::SetUp();
    std::snprintf(titleStore.info.fromLanguage, sizeof titleStore.info.fromLanguage, "Spanish");
    ResetSpeechKeysState();
    setenv("PATH", standIn.Path().c_str(), 1);
    setenv("PULSE_SERVER", "unix:/nowhere", 1);
    setenv("XDG_RUNTIME_DIR", runtime.path.string().c_str(), 1);
  }
  void TearDown() override {
    StopSpeech();
    ReadingLoopTest::TearDown();
  }
  std::string Heard() const { return standIn.Heard().text; }
  // A fixture Title of these lines and segments, in Spanish.
  static void OpenSpanish(std::vector<std::string> lines, std::vector<int> segmentWords) {
    FixtureTitle title;
    title.lines = std::move(lines);
    title.segmentWords = std::move(segmentWords);
    OpenFixtureTitle(title);
    // Set after the Title is opened, since OpenFixtureTitle starts from an empty store. This is
    // the short form of the language, where SetUp uses its name.
    std::snprintf(titleStore.info.fromLanguage, sizeof titleStore.info.fromLanguage, "es");
  }
  // The part of the bottom border where a notice appears, left of the menu label at column 47.
  static std::string Notice() { return ScreenText(25, 3, 44); }
  // Members are destroyed in reverse order, so the variables below are dealt with before the
  // folder and the program they point to are removed.
  StandInSynthesiser standIn;
  ScratchFolder runtime;
  // Put back after the test; each set-up sets them anew.
  ScopedVariable path{"PATH", std::getenv("PATH") ? std::optional<std::string>(std::getenv("PATH")) : std::nullopt};
  ScopedVariable server{"PULSE_SERVER", std::nullopt};
  ScopedVariable runtimeFolder{"XDG_RUNTIME_DIR", std::nullopt};
};

TEST_F(ReadingSpeechTest, RReadsTheSegmentVTheWordAndMovingStopsIt) {
  // Keeps the process of the segment's speech, so that the later step can tell that V ended that
  // very process and did not leave it running beside the new one.
  int first = 0;
  Run({{{Ext(scanRight), Key('r')},
        [&] {
          EXPECT_EQ(Heard(), "Alpha beta gamma delta epsilon.");
          first = SpeechProcess();
          EXPECT_GT(first, 0);
        }},
       // Showing or hiding a box leaves the speech going; V starts the word
       // in place of the segment.
       {{Key('w'), Key('w'), Key('V')},
        [&] {
          // The process may take a moment to end, so the test waits up to five seconds for it.
          // Speaking is still true afterwards because the word has taken the segment's place.
          EXPECT_TRUE(AwaitChildEnd(first, std::chrono::seconds(5)));
          EXPECT_EQ(Heard(), "beta");
          EXPECT_TRUE(Speaking());
        }},
       {{Ext(scanRight)}, [] { EXPECT_FALSE(Speaking()); }},
       {{Key('R')}, [&] { EXPECT_EQ(Heard(), "Alpha beta gamma delta epsilon."); }},
       {{Key(27), Key(27)}, [] { EXPECT_FALSE(Speaking()); }},
       {{Ext(scanDown), Key('R')}, [&] { EXPECT_EQ(Heard(), "Zeta eta theta iota."); }},
       {{Key('\t')}, [] { EXPECT_FALSE(Speaking()); }}});
  EXPECT_EQ(HeadlessBellCount(), 0);
}

TEST_F(ReadingSpeechTest, WhyNothingIsSpokenIsSaidOnceOnRowTwentyFive) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char* notice;
  } cases[] = {
      {"no program", [] { setenv("PATH", "/nowhere", 1); }, " speech needs the espeak-ng package "},
      {"no voice",
       [] { std::snprintf(titleStore.info.fromLanguage, sizeof titleStore.info.fromLanguage, "  Klingon"); },
       " no voice for Klingon "},
      {"blank language", [] { titleStore.info.fromLanguage[0] = 0; }, " no voice for (none) "},
      {"no audio", [] { unsetenv("PULSE_SERVER"); }, " no audio output "},
  };
  // On a machine with a sound device of its own, unsetting PULSE_SERVER does not take the audio
  // away, so that case is skipped there.
  bool kernelSound = std::filesystem::exists("/dev/snd") || std::filesystem::exists("/dev/dsp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (kernelSound && std::string(c.name) == "no audio") continue;
    // Ends the previous case in full before the next starts. The case's own preparation has to
    // follow, as SetUp sets PATH, the language and the sound server anew.
    TearDown();
    SetUp();
    ResetSpeechKeysState();
    c.prepare();
    std::string border, told(c.notice);
    // Hiding and showing the word box gives a pass without a notice, from which the plain border
    // is taken. The notice must cover just its own length of it, with the rest of the border
    // intact.
    Run({{{Key('w'), Key('w')}, [&] { border = Notice(); }},
         {{Key('r')}, [&] { EXPECT_EQ(Notice(), told + border.substr(told.size())); }},
         // The next key takes the notice away; a second request beeps without one.
         {{Key('v')}, [&] { EXPECT_EQ(Notice(), border); }},
         {{Ext(scanRight), Key('r')}, [&] { EXPECT_EQ(Notice().find(told), std::string::npos); }}});
    // One beep for each of the three requests, r, v and r, though just the first brings a notice.
    EXPECT_EQ(HeadlessBellCount(), 3);
    EXPECT_FALSE(Speaking());
    ExpectAt(1, 2);
  }
}

// The last segment is read like any other, and so is its last word.
TEST_F(ReadingSpeechTest, RAndVSpeakOnTheLastSegment) {
  OpenSpanish({"Uno dos.", "Tres cuatro."}, {2, 2});
  // End leads to the last word of the last segment, so there is no following word or segment to
  // mark where the text stops.
  Run({{{Ext(scanEnd), Key('r')},
        [&] {
          ExpectAt(2, 2);
          EXPECT_EQ(Heard(), "Tres cuatro.");
        }},
       {{Key('v')}, [&] { EXPECT_EQ(Heard(), "cuatro."); }}});
  EXPECT_EQ(HeadlessBellCount(), 0);
}

TEST_F(ReadingSpeechTest, PunctuationAloneNoTitleOrAnEmptyTitleOnlyBeeps) {
  // Segment 1 holds two tokens without a letter, so neither the segment nor its word gives
  // anything to say. The request beeps and the border stays free of a notice.
  OpenSpanish({"... !", "Fin."}, {2, 1});
  std::string border;
  Run({{{Key('w'), Key('w')}, [&] { border = Notice(); }},
       {{Key('r'), Key('v')}, [&] { EXPECT_EQ(Notice(), border); }}});
  EXPECT_EQ(HeadlessBellCount(), 2);
  EXPECT_FALSE(Speaking());
  titleOpen = false;
  Run({{{Key('r'), Key('v')}, [] { EXPECT_EQ(Notice().find("voice"), std::string::npos); }}});
  // The console is not set up again between the runs, so the count goes on: two beeps for each of
  // the three runs, to six at the end.
  EXPECT_EQ(HeadlessBellCount(), 4);
  // A Title without a segment.
  OpenFixtureTitle(FixtureTitle{});
  // The new Title also has a blank language, yet no notice about a voice may appear, since there
  // is no text to speak.
  Run({{{Key('r'), Key('v')}, [] { EXPECT_EQ(Notice().find("voice"), std::string::npos); }}});
  EXPECT_EQ(HeadlessBellCount(), 6);
  EXPECT_FALSE(standIn.Started());
}

}  // namespace
