// SPDX-License-Identifier: GPL-3.0-or-later
// GET NEW TITLE with real Title files: a Title chosen and loaded, a chooser
// left without a choice, and a load that fails and loses the old Title.
#include <gtest/gtest.h>

#include "dialogs/menu.h"
#include "platform/files.h"
#include "console/input.h"
#include "shell/reading_loop.h"
#include "title_support.h"

namespace {

class MenuTitle : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    mousePresent = MousePresence::notUsable;
    titleLost = false;
    TitleSource source = SmallTitleSource();
    PrepareTitle(folder, "A.QV1", source);
    source.info[0] = "Another Title";
    PrepareTitle(folder, "B.QV1", source);
    titleFileName.clear();
  }
  void TearDown() override {
    SetHeadlessExhaustedHandler(nullptr);
    TitleTest::TearDown();
  }
};

}  // namespace

TEST_F(MenuTitle, AChosenTitleIsLoaded) {
  HeadlessKey('g');
  HeadlessKey(scanDown, true);
  HeadlessKey(13);
  HeadlessKey(' ');  // the loading screen's key
  EXPECT_EQ(RunMenu(), 0);
  EXPECT_FALSE(titleLost);
  EXPECT_TRUE(titleOpen);
  EXPECT_EQ(titleFileName, "B.QV1");
  EXPECT_STREQ(titleStore.info.titleLine1, "Another Title");
}

TEST_F(MenuTitle, LeavingTheChooserKeepsTheLoadedTitle) {
  titleFileName = "A.QV1";
  ASSERT_EQ(LoadWithKey(), 1);
  HeadlessKey('g');
  HeadlessKey(27);
  EXPECT_EQ(RunMenu(), -1);
  EXPECT_FALSE(titleLost);
  ASSERT_TRUE(titleOpen);
  // The Title still reads its text.
  FetchLine(0);
  EXPECT_NE(std::string(currentLine).find("El"), std::string::npos);
  FetchSegment(2);
  EXPECT_EQ(segmentRecord.wordCount, 4);
}

TEST_F(MenuTitle, AFailedLoadReturnsToTheChooserAndLosesTheTitle) {
  titleFileName = "A.QV1";
  ASSERT_EQ(LoadWithKey(), 1);
  SetMemoryBudget(1000);
  int choosers = 0;
  HeadlessKey('g');
  HeadlessKey(13);
  SetHeadlessExhaustedHandler([&] {
    // The loader's message waits for a key; then the chooser is back.
    if (ScreenText(24, 1, 80).find("Not enough memory to load A.QV1") != std::string::npos) {
      HeadlessKey(' ');
      return;
    }
    if (ScreenText(1, 2, 31) == "CHOOSE TITLE USING ARROW KEYS.") ++choosers;
    HeadlessKey(27);
  });
  EXPECT_EQ(RunMenu(), -1);
  EXPECT_EQ(choosers, 1);
  EXPECT_TRUE(titleLost);
  EXPECT_FALSE(titleOpen);
}
