// SPDX-License-Identifier: GPL-3.0-or-later
// The UNHIDE/HIDE dialog over a reading screen: its items, the boxes hidden
// and shown while it stays open, ALL, the mouse, and the screen put back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_support.h"
#include "dialogs/hide_dialog.h"
#include "reading_fixture.h"

namespace {

// Runs the dialog over a small opened title and checks three things: the screens recorded at its
// waits, the pane flags, and the screen left behind. A ScriptRecorder plays one answer per wait,
// so a dialog still open after the last answer is recorded once more before it closes. A box
// counts as hidden when a cell inside it holds the shade character.
constexpr unsigned char shade = 0xB1;

// Twelve lines of twelve words, matching the twelve counts in segmentWords; change them together.
// The tests look for "first word" in row 14 to see that the word box is shown.
FixtureTitle HideTitle() {
  FixtureTitle title;
  for (int i = 0; i < 12; ++i)
    title.lines.push_back("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu");
  title.segmentWords = std::vector<int>(12, 12);
  title.words[{1, 1}] = {"first word", 1, {1, 2}, "root", 'R'};
  title.phrases = {"A phrase"};
  title.notes = {"Beside the root", "A note"};
  return title;
}

// Values in the tests follow this order. all is a flag of its own, not the sum of the other four:
// {1, 1, 1, 0, 1} and {1, 1, 1, 1, 0} both occur.
struct PaneFlags {
  int word, phrase, sentence, notes, all;
  bool operator==(const PaneFlags&) const = default;
};
PaneFlags Flags() {
  const PaneVisibility& v = paneVisibility;
  return {v.wordShown, v.phraseShown, v.sentenceShown, v.notesShown, v.allShown};
}

std::vector<unsigned char> WholeScreen() {
  std::vector<unsigned char> cells(screenBytes);
  ReadRect(fullScreen, cells.data());
  return cells;
}

// A click as the terminal reports it: the pointer's way there, press, release.
void ClickAt(int column, int row, int buttons = 1) {
  // Cells count from 1 here and from 0 in HeadlessMouse, so ClickAt(55, 7) sends 54 and 6.
  HeadlessMouse(column - 1, row - 1, 0);
  HeadlessMouse(column - 1, row - 1, buttons);
  HeadlessMouse(column - 1, row - 1, 0);
}

// Columns 28 to 54 are the inside of the box. The mouse cursor, character 4 in attribute 7, hides
// the highlight of the cell it stands on, so that cell is let through.
bool RowLit(const WaitShot& shot, int row) {
  for (int column = 28; column <= 54; ++column) {
    bool cursor = shot.Character(column, row) == 4 && shot.Attribute(column, row) == 7;
    if (!cursor && shot.Attribute(column, row) != displayAttributes.primaryHighlight) return false;
  }
  return true;
}

class HideDialogTest : public ReadingTest {
 protected:
  void SetUp() override {
    ReadingTest::SetUp();
    OpenFixtureTitle(HideTitle());
    loopState.firstPass = 0;
    // Draws the opened title, so that the screen a test saves beforehand is a real reading screen.
    RestartDisplay();
  }
};

}  // namespace

TEST_F(HideDialogTest, DrawsItsItemsOverTheScreenAndPutsItBackExactly) {
  mousePresent = MousePresence::present;
  std::vector<unsigned char> before = WholeScreen();
  ScriptRecorder recorder;
  EXPECT_EQ(RunHideDialog(), 0);
  ASSERT_EQ(recorder.waits.size(), 1u);
  const WaitShot& shot = recorder.waits[0];
  EXPECT_EQ(shot.Text(5, 35, 45), "UNHIDE/HIDE");
  // 218 and 217 are the upper left and lower right corners: the box spans columns 27 to 55 and
  // rows 5 to 11, with the items in rows 6 to 10.
  EXPECT_EQ(shot.Character(27, 5), 218);
  EXPECT_EQ(shot.Character(55, 11), 217);
  EXPECT_EQ(shot.Attribute(27, 5), displayAttributes.borderLines);
  const char* items[] = {"WORD TRANSLATION AREA [W]  ", "PHRASE TRANSLATION AREA [P]", "SENTENCE OR CLAUSE AREA [S]",
                         "NOTES AREAS [N]            ", "ALL [A]                    "};
  for (int k = 0; k < 5; ++k) {
    std::string shown = shot.Text(6 + k, 28, 54);
    if (k == 0) shown[41 - 28] = items[0][41 - 28];  // the mouse cursor
    EXPECT_EQ(shown, items[k]);
    EXPECT_EQ(shot.Attribute(28, 6 + k), displayAttributes.primaryHighlight);
    // Row 6 is the current item and lit throughout; in the others just the first letter is
    // highlighted.
    if (k > 0) {
      EXPECT_EQ(shot.Attribute(30, 6 + k), displayAttributes.regularText);
    }
  }
  EXPECT_TRUE(RowLit(shot, 6));
  EXPECT_EQ(shot.Character(41, 6), 4);
  EXPECT_TRUE(WholeScreen() == before);
}

TEST_F(HideDialogTest, EachChoiceRedrawsItsBoxWhileTheDialogStaysOpen) {
  std::vector<unsigned char> before = WholeScreen();
  ScriptRecorder recorder;
  recorder.answers = {[] { HeadlessKey('w'); }, [] { HeadlessKey('w'); }, [] { HeadlessKey('n'); }};
  RunHideDialog();
  ASSERT_EQ(recorder.waits.size(), 4u);
  EXPECT_EQ(recorder.waits[1].Character(3, 14), shade);
  EXPECT_EQ(recorder.waits[1].Text(5, 35, 45), "UNHIDE/HIDE");
  EXPECT_EQ(recorder.waits[2].Text(14, 3, 12), "first word");
  EXPECT_EQ(recorder.waits[3].Character(3, 22), shade);
  EXPECT_TRUE(RowLit(recorder.waits[3], 9));  // N made NOTES current
  EXPECT_EQ(Flags(), (PaneFlags{1, 1, 1, 0, 1}));
  // The text pane is as it was; the boxes follow the flags.
  std::vector<unsigned char> after = WholeScreen();
  // A row takes 160 bytes, so this compares rows 1 to 12.
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 12 * 160, after.begin()));
  EXPECT_EQ(CellCharacter(3, 22), shade);
  EXPECT_EQ(ScreenText(14, 3, 12), "first word");
}

TEST_F(HideDialogTest, AllShowsEveryBoxWhenOneIsHiddenAndHidesThemAllWhenNone) {
  std::vector<PaneFlags> seen;
  ScriptRecorder recorder;
  for (const char* keys : {"w", "p", "a", "a", "w", "p", "s", "n", "a", "a"}) {
    // keys is captured by value because it changes with each turn of the loop. Flags are noted
    // before the key goes in, so seen[i] is the state after i keys.
    recorder.answers.push_back([&seen, keys] {
      seen.push_back(Flags());
      HeadlessText(keys);
    });
  }
  RunHideDialog();
  seen.push_back(Flags());
  ASSERT_EQ(seen.size(), 11u);
  EXPECT_EQ(seen[3], (PaneFlags{1, 1, 1, 1, 1}));  // after w, p, a
  EXPECT_EQ(seen[4], (PaneFlags{0, 0, 0, 0, 0}));
  // Showing the four boxes singly leaves the ALL flag at 0. The next A therefore just sets it, and
  // the one after that hides everything.
  EXPECT_EQ(seen[8], (PaneFlags{1, 1, 1, 1, 0}));  // shown one by one
  EXPECT_EQ(seen[9], (PaneFlags{1, 1, 1, 1, 1}));
  EXPECT_EQ(seen[10], (PaneFlags{0, 0, 0, 0, 0}));
  EXPECT_EQ(CellCharacter(3, 17), shade);
}

TEST_F(HideDialogTest, AClickOnTheRightBorderChoosesThatRowAndAClickOutsideCloses) {
  mousePresent = MousePresence::present;
  ScriptRecorder recorder;
  // Column 55 is the border itself and still chooses row 7; column 56 is outside and closes the
  // dialog.
  recorder.answers = {[] { ClickAt(55, 7); }, [] { ClickAt(56, 7); }};
  RunHideDialog();
  ASSERT_EQ(recorder.waits.size(), 2u);
  EXPECT_EQ(recorder.waits[1].Character(37, 14), shade);
  EXPECT_EQ(recorder.waits[1].Text(5, 35, 45), "UNHIDE/HIDE");
  EXPECT_FALSE(paneVisibility.phraseShown);

  // The bottom border, the right button and Esc each close. The plus signs turn the lambdas into
  // plain function pointers, giving the list one type.
  for (auto close : {+[] { ClickAt(40, 11); }, +[] { ClickAt(40, 6, 2); }, +[] { HeadlessKey(27); }}) {
    ScriptRecorder again;
    // Played just if the dialog is still open, when it would hide the word box and fail both
    // checks below.
    again.answers = {close, [] { HeadlessKey('w'); }};
    RunHideDialog();
    EXPECT_EQ(again.waits.size(), 1u);
    EXPECT_TRUE(paneVisibility.wordShown);
  }
}

TEST_F(HideDialogTest, ArrowsWrapAndEnterOrAMovementChoosesTheCurrentItem) {
  mousePresent = MousePresence::present;
  ScriptRecorder recorder;
  // Up wraps from row 6 to 10, Down goes back to 6 and then to 7, where Enter hides PHRASE. The
  // pointer then moves to column 30, row 8, and Enter hides SENTENCE.
  recorder.answers = {[] { HeadlessKey(scanUp, true); },   [] { HeadlessKey(scanDown, true); },
                      [] { HeadlessKey(scanDown, true); }, [] { HeadlessKey(13); },
                      [] { HeadlessMouse(29, 7, 0); },     [] { HeadlessKey(13); }};
  RunHideDialog();
  ASSERT_EQ(recorder.waits.size(), 7u);
  EXPECT_TRUE(RowLit(recorder.waits[1], 10));
  EXPECT_EQ(recorder.waits[1].Character(41, 10), 4);
  EXPECT_TRUE(RowLit(recorder.waits[2], 6));
  EXPECT_TRUE(RowLit(recorder.waits[3], 7));
  EXPECT_TRUE(RowLit(recorder.waits[5], 8));  // the pointer moved onto SENTENCE
  EXPECT_EQ(Flags(), (PaneFlags{1, 0, 0, 1, 1}));
}
