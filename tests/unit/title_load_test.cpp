// Loading a Title: the store, the loading screen, cache sizing and the
// failures that give everything back.
#include <gtest/gtest.h>

#include "display/reader_state.h"
#include "display/screen.h"
#include "shell/input.h"
#include "platform/files.h"
#include "title_support.h"

namespace {

using TitleLoad = TitleTest;

TEST_F(TitleLoad, BuiltFixtureFillsTheStoreAndShowsTheLoadingScreen) {
  TitleSource source = SmallTitleSource();
  source.linesPerBlock = 1;
  source.segmentsPerBlock = 1;
  PrepareTitle(folder, "GATO.QV1", source);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_EQ(titleOpen, 1);
  const TitleStore& t = titleStore;
  EXPECT_STREQ(t.info.titleLine1, "El gato negro");
  EXPECT_STREQ(t.info.presenter, "Quorvane Press");
  EXPECT_EQ(t.bookmarkSegment, 0);
  EXPECT_EQ(t.bookmarkWord, 0);
  EXPECT_EQ(t.segmentCount, 3);
  EXPECT_EQ(t.noteLineCount, 3);
  EXPECT_STREQ(NoteLine(2), "First note of the list.\x14");
  EXPECT_STREQ(PhraseLine(2), "%a word grouping");
  EXPECT_STREQ(PhraseLine(3), "");
  // Every block fits: all slots filled, each with its own block.
  EXPECT_EQ(t.lineCache.slotCount, t.lineBlockCount);
  EXPECT_EQ(t.segmentCache.slotCount, t.segmentBlockCount);
  for (int i = 0; i < t.lineCache.slotCount; ++i) EXPECT_EQ(t.lineCache.blockNumbers[static_cast<size_t>(i)], i);
  EXPECT_EQ(readerState.currentSegment, 1);
  EXPECT_EQ(segmentRecord.wordCount, 4);
  EXPECT_STREQ(segmentRecord.translation[2], "cat");

  EXPECT_EQ(ScreenText(5, 18, 23), "Title:");
  EXPECT_EQ(ScreenText(5, 32, 44), "El gato negro");
  EXPECT_EQ(ScreenText(6, 32, 44), "A short story");
  EXPECT_EQ(ScreenText(8, 32, 41), "Ana Autora");
  EXPECT_EQ(ScreenText(9, 18, 28), "Translator:");
  EXPECT_EQ(ScreenText(9, 32, 45), "Tom Translator");
  EXPECT_EQ(ScreenText(11, 18, 41), "Presented in Quorvane by");
  EXPECT_EQ(ScreenText(12, 32, 45), "Quorvane Press");
  EXPECT_EQ(ScreenText(24, 27, 52), "Press any key to continue.");
  EXPECT_EQ(ScreenText(24, 1, 26), std::string(26, ' '));
  EXPECT_EQ(CellCharacter(7, 2), 0xDA);  // the box's corner
  EXPECT_EQ(CellAttribute(7, 2), displayAttributes.borderLines);
}

TEST_F(TitleLoad, EmptyInformationTextsLoad) {
  TitleSource source = SmallTitleSource();
  source.info = {};
  PrepareTitle(folder, "EMPTY.QV1", source);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_STREQ(titleStore.info.titleLine1, "");
  EXPECT_STREQ(titleStore.info.presenter, "");
  EXPECT_EQ(ScreenText(5, 32, 60), std::string(29, ' '));
}

TEST_F(TitleLoad, BookmarkIsReadFromTheHeader) {
  TitleSource source = SmallTitleSource();
  source.bookmarkSegment = 2;
  source.bookmarkWord = 3;
  PrepareTitle(folder, "MARK.QV1", source);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_EQ(titleStore.bookmarkSegment, 2);
  EXPECT_EQ(titleStore.bookmarkWord, 3);
}

TEST_F(TitleLoad, SpinnerCarriesOverBetweenLoads) {
  // Five steps for the tables and texts, one for every slot filled.
  TitleSource source = SmallTitleSource();
  source.linesPerBlock = 1;
  int expected = loadingSpinnerStep;
  for (int perBlock : {3, 1, 2}) {
    source.segmentsPerBlock = perBlock;
    PrepareTitle(folder, "A.QV1", source);
    ASSERT_EQ(LoadWithKey(), 1);
    expected = (expected + 5 + titleStore.lineCache.slotCount + titleStore.segmentCache.slotCount) % 4;
    EXPECT_EQ(loadingSpinnerStep, expected);
  }
  // A load that stops before the loading screen takes no step.
  WriteRawFile(folder.File("BAD.QV1"), {});
  titleFileName = "BAD.QV1";
  ASSERT_EQ(LoadWithKey(), 0);
  EXPECT_EQ(loadingSpinnerStep, expected);
}

TEST_F(TitleLoad, BudgetBelowOneOfEachBlockIsOutOfMemory) {
  PrepareTitle(folder, "GATO.QV1", SmallTitleSource());
  ASSERT_EQ(LoadWithKey(), 1);
  int needed = titleStore.lineBlockSize + titleStore.segmentBlockSize + 20000;
  SetMemoryBudget(needed);
  EXPECT_EQ(LoadWithKey(), 0);
  EXPECT_EQ(titleOpen, 0);
  EXPECT_TRUE(titleStore.lineTable.empty());
  EXPECT_TRUE(titleStore.noteText.empty());
  EXPECT_TRUE(titleStore.lineCache.slots.empty());
  EXPECT_EQ(titleStore.segmentCache.slotCount, 0);
  std::string message = "Not enough memory to load GATO.QV1 - press any key";
  EXPECT_EQ(ScreenText(24, 12, 11 + static_cast<int>(message.size())), message);
  EXPECT_EQ(mousePolling, 1);
  SetMemoryBudget(needed + 1);
  EXPECT_EQ(LoadWithKey(), 1);
}

TEST_F(TitleLoad, OneSegmentBlockLeavesTheRestToLineSlots) {
  TitleSource source = SmallTitleSource();
  source.linesPerBlock = 1;
  source.segmentsPerBlock = 8;
  PrepareTitle(folder, "ONE.QV1", source);
  ASSERT_EQ(LoadWithKey(), 1);
  ASSERT_EQ(titleStore.segmentBlockCount, 1);
  int zl = titleStore.lineBlockSize, zs = titleStore.segmentBlockSize;
  // Room for the first pass alone, then for one more line slot.
  SetMemoryBudget(20000 + zl + zs + 1);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_EQ(titleStore.segmentCache.slotCount, 1);
  EXPECT_EQ(titleStore.lineCache.slotCount, 2);
  SetMemoryBudget(20000 + 2 * zl + zs + 1);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_EQ(titleStore.segmentCache.slotCount, 1);
  EXPECT_EQ(titleStore.lineCache.slotCount, 3);
}

TEST_F(TitleLoad, SecondLoadGivesBackTheFirst) {
  PrepareTitle(folder, "GATO.QV1", SmallTitleSource());
  ASSERT_EQ(LoadWithKey(), 1);
  TitleSource other = SmallTitleSource();
  other.info[0] = "Otro";
  other.paragraphs.resize(1);
  PrepareTitle(folder, "OTRO.QV1", other);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_STREQ(titleStore.info.titleLine1, "Otro");
  EXPECT_EQ(titleStore.segmentCount, 2);
  CloseTitle();
  EXPECT_EQ(titleOpen, 0);
  EXPECT_EQ(readerState.currentSegment, 0);
  EXPECT_TRUE(titleStore.segmentBlockOffsets.empty());
  CloseTitle();  // nothing to do twice
}

TEST_F(TitleLoad, TitleInfoOfAFileForTheChooser) {
  PrepareTitle(folder, "GATO.QV1", SmallTitleSource());
  TitleInfo info;
  ASSERT_TRUE(ReadTitleInfo(folder.File("GATO.QV1"), info));
  EXPECT_STREQ(info.fromLanguage, "Spanish");
  EXPECT_STREQ(info.toLanguage, "English");
  WriteRawFile(folder.File("SHORT.QV1"), {1, 2, 3});
  EXPECT_FALSE(ReadTitleInfo(folder.File("SHORT.QV1"), info));
  EXPECT_STREQ(info.titleLine1, "");
}

}  // namespace
