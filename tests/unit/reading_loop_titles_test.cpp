// SPDX-License-Identifier: GPL-3.0-or-later
// The reading loop around Title changes made through the menu: a new Title
// restarts the reading display on its first word, and a Title lost by a
// failed load leaves the reading display empty.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dialogs/menu.h"
#include "display/info_panes.h"
#include "console/reader_state.h"
#include "console/screen.h"
#include "headless.h"
#include "console/input.h"
#include "shell/reading_loop.h"
#include "console/settings.h"
#include "title/title_format.h"
#include "title_support.h"

namespace {

struct ScriptDone {};

class ReadingLoopTitles : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    ChooseTestInput();
    readerState = ReaderState{};
    loopState = LoopState{};
    settings.keyDelay = 1;
    paneVisibility = PaneVisibility{};
    mousePresent = MousePresence::notUsable;
    PrepareTitle(folder, "A.QV1", SmallTitleSource());
  }
  void TearDown() override {
    SetHeadlessExhaustedHandler(nullptr);
    TitleTest::TearDown();
  }

  // Runs the loop; at every wait with nothing scripted, answer may push the
  // next keys and return true, or return false when the reader is back at
  // the reading screen, which ends the run.
  void Run(std::function<bool()> answer) {
    SetHeadlessExhaustedHandler([answer] {
      if (!answer()) throw ScriptDone{};
    });
    try {
      RunReadingLoop(false);
    } catch (const ScriptDone&) {
    }
  }

  static bool Showing(int row, const std::string& text) {
    return ScreenText(row, 1, 80).find(text) != std::string::npos;
  }
};

TEST_F(ReadingLoopTitles, ANewTitleRestartsTheReadingDisplayOnIt) {
  titleFileName.clear();
  for (int key : {27, int{'g'}, 13, int{' '}}) HeadlessKey(key);
  Run([] { return false; });
  ASSERT_TRUE(titleOpen);
  EXPECT_EQ(ScreenText(25, 71, 78), "1-1     ");
  EXPECT_EQ(ScreenText(7, 3, 28), "     El gato negro duerme.");
  EXPECT_EQ(ScreenText(14, 3, 5), "The");
  EXPECT_EQ(ScreenText(1, 30, 51), "Original-Language Text");
  EXPECT_EQ(readerState.cursorColumn, 8);
}

// End reaches the last word of a Title as long as the format allows.
TEST_F(ReadingLoopTitles, EndReachesTheLastWordOfTheLongestTitle) {
  TitleSource source;
  source.info = {"Largo", "Spanish", "English", "", "", "", ""};
  std::vector<SegmentSource> segments;
  for (int i = 1; i < maxCount; ++i) segments.push_back(MakeSegment("s=s", "S."));
  segments.push_back(MakeSegment("el=the fin=end", "The end."));
  source.paragraphs = {segments};
  PrepareTitle(folder, "LARGO.QV1", source);
  ASSERT_EQ(LoadWithKey(), 1);
  ASSERT_EQ(titleStore.segmentCount, maxCount);
  HeadlessKey(scanEnd, true);
  Run([] { return false; });
  EXPECT_EQ(readerState.currentSegment, maxCount);
  EXPECT_EQ(readerState.currentWord, 2);
  EXPECT_EQ(ScreenText(25, 71, 80), "32767-2   ");
}

TEST_F(ReadingLoopTitles, ALostTitleLeavesTheReadingDisplayEmpty) {
  ASSERT_EQ(LoadWithKey(), 1);
  SetMemoryBudget(1000);
  for (int key : {27, int{'g'}, 13}) HeadlessKey(key);
  Run([] {
    // The loader's message waits for a key; the chooser then comes back and is left.
    if (Showing(24, "Not enough memory to load A.QV1")) {
      HeadlessKey(' ');
      return true;
    }
    if (Showing(1, "CHOOSE TITLE USING ARROW KEYS.")) {
      HeadlessKey(27);
      return true;
    }
    return false;
  });
  EXPECT_FALSE(titleOpen);
  EXPECT_EQ(titleFileName, "");
  EXPECT_EQ(titleStore.displayLineCount, 0);
  EXPECT_FALSE(titleLost);
  EXPECT_EQ(ScreenText(25, 71, 78), "NA      ");
  for (int row = 2; row <= 12; ++row) EXPECT_EQ(ScreenText(row, 2, 79), std::string(78, ' ')) << row;
  EXPECT_EQ(ScreenText(14, 3, 34), std::string(32, ' '));
  EXPECT_EQ(ScreenText(1, 30, 51), "Original-Language Text");
}

}  // namespace
