// SPDX-License-Identifier: GPL-3.0-or-later
// The highlights over the text pane: phrase words with and without the gaps
// between them, the whole segment with a two-blank gap, a segment running off
// the pane, the full-word cursor, clearing, and the mouse cursor's cell.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/locate.h"
#include "display/highlights.h"
#include "display/text_pane.h"
#include "reading_fixture.h"

namespace {

std::string FullLine() {
  std::string line = "Full";
  for (int i = 0; i < 18; ++i) line += " abc";
  return line;
}

FixtureTitle HighlightTitle() {
  FixtureTitle title;
  title.lines = {"One two three four five six seven.", "First part.  Second part.", FullLine(),
                 "Next line starts here."};
  for (int i = 0; i < 14; ++i) title.lines.push_back("Long segment words");
  title.lines.push_back("Last.");
  title.segmentWords = {7, 4, 19, 4, 42, 1};
  title.phrases = {"three four and six", "%full grouping"};
  for (int w : {3, 4, 6}) title.words[{1, w}].phrase = 1;
  title.words[{3, 19}].phrase = 2;
  title.words[{4, 1}].phrase = 2;
  return title;
}

class HighlightsTest : public ReadingTest {
 protected:
  void SetUp() override {
    ReadingTest::SetUp();
    OpenFixtureTitle(HighlightTitle());
    SelectRegularText();
    ClearWindow();
    DrawFrame();
    RedrawTextPane();
    RefreshInfoPanes(true);
  }

  void StepTo(int segment, int word) {
    while (readerState.currentSegment != segment || readerState.currentWord != word) NextWord(0);
    readerState.previousSegment = segment;
  }

  // The attributes of a row from a column on: ' ' regular text, 's' the
  // secondary and 'p' the primary highlight.
  void ExpectPaint(int row, int column, const std::string& mask) {
    std::string seen;
    for (size_t i = 0; i < mask.size(); ++i) {
      int attribute = CellAttribute(column + static_cast<int>(i), row);
      seen += attribute == displayAttributes.regularText          ? ' '
              : attribute == displayAttributes.secondaryHighlight ? 's'
              : attribute == displayAttributes.primaryHighlight   ? 'p'
                                                                  : '?';
    }
    EXPECT_EQ(seen, mask) << "row " << row << " from column " << column;
  }

  void ExpectRowPlain(int row) { ExpectPaint(row, 3, std::string(77, ' ')); }
};

TEST_F(HighlightsTest, PhraseWordsAreHighlightedWithGapsOnlyBetweenNeighbours) {
  //                       "One two three four five six seven."
  const std::string phrase = "        ssssssssss      sss        ";
  for (int word : {3, 4, 6}) {
    SCOPED_TRACE(word);
    SetUp();
    StepTo(1, word);
    PaintPhraseHighlight();
    ExpectPaint(7, 2, " " + phrase);
    EXPECT_EQ(readerState.highlightedPhrase, 1);
  }
  // The full-word cursor goes over the phrase highlight of its word.
  PaintWordCursor(displayAttributes.primaryHighlight);
  ExpectPaint(7, 3, "        ssssssssss      ppp        ");
  PaintWordCursor(displayAttributes.regularText);
  ExpectPaint(7, 3, "        ssssssssss                 ");
}

TEST_F(HighlightsTest, APhraseIsRepaintedOnlyWhenSomethingChanged) {
  StepTo(1, 4);
  PaintPhraseHighlight();
  // With the full-word cursor off and nothing changed the phrase is left as is.
  readerState.wordCursorOn = 0;
  ClearPhraseHighlight();
  readerState.highlightedPhrase = 1;
  PaintPhraseHighlight();
  ExpectPaint(7, 3, std::string(34, ' '));
  // The full-word cursor just turned off, or a new segment: painted again.
  readerState.wordCursorJustOff = 1;
  PaintPhraseHighlight();
  ExpectPaint(7, 3, "        ssssssssss      sss        ");
  readerState.wordCursorJustOff = 0;
  // A word outside every phrase clears the highlight.
  NextWord(0);
  PaintPhraseHighlight();
  ExpectPaint(7, 3, std::string(34, ' '));
  EXPECT_EQ(readerState.highlightedPhrase, -1);
}

TEST_F(HighlightsTest, ASegmentIsHighlightedWithTheBlanksBetweenItsWords) {
  StepTo(2, 3);
  PaintSegmentHighlight();
  EXPECT_EQ(readerState.segmentHighlightShown, 1);
  // "First part.  Second part." with nothing before or after it.
  ExpectPaint(7, 2, " " + std::string(25, 's') + " ");
  ExpectRowPlain(6);
  ExpectRowPlain(8);
  ClearSegmentHighlight();
  EXPECT_EQ(readerState.segmentHighlightShown, 0);
  ExpectRowPlain(7);
}

TEST_F(HighlightsTest, AWordReachingColumn78EndsAtTheRowEnd) {
  StepTo(3, 19);
  PaintSegmentHighlight();
  ExpectPaint(7, 3, std::string(76, 's') + " ");
  ExpectRowPlain(8);  // "Next" begins the next segment
  ClearSegmentHighlight();
  // A word grouping holds only the words of the current segment, though the
  // next line's first word has the same phrase number.
  PaintPhraseHighlight();
  ExpectPaint(7, 3, std::string(73, ' ') + "sss ");
  ExpectRowPlain(8);
}

TEST_F(HighlightsTest, ASegmentLongerThanThePaneIsPaintedToItsEdges) {
  StepTo(5, 1);  // the first line of the long segment on row 7
  PaintSegmentHighlight();
  for (int row = 2; row <= 6; ++row) ExpectRowPlain(row);
  for (int row = 7; row <= 12; ++row) ExpectPaint(row, 3, std::string(18, 's') + std::string(59, ' '));
  // Nothing beyond the pane is touched.
  EXPECT_EQ(CellAttribute(3, 13), displayAttributes.borderLines);
  ClearSegmentHighlight();
  StepTo(5, 22);  // the middle of the segment: the whole pane is in it
  PaintSegmentHighlight();
  for (int row = 2; row <= 12; ++row) ExpectPaint(row, 2, " " + std::string(18, 's') + std::string(59, ' '));
  EXPECT_EQ(CellAttribute(3, 1), displayAttributes.borderLines);
  EXPECT_EQ(CellAttribute(3, 13), displayAttributes.borderLines);
}

TEST_F(HighlightsTest, APhraseClearedWithTheSegmentIsPaintedAgain) {
  // With the full-word cursor off nothing else repaints the phrase of the
  // same word, so clearing the segment highlight must not leave it lost.
  StepTo(1, 4);
  readerState.wordCursorOn = 0;
  PaintPhraseHighlight();
  PaintSegmentHighlight();
  ClearSegmentHighlight();
  PaintPhraseHighlight();
  ExpectPaint(7, 3, "        ssssssssss      sss        ");
}

TEST_F(HighlightsTest, AJumpWithinTheSegmentPaintsThePhraseAgain) {
  // The jump writes the pane afresh, which takes the phrase's colours away.
  StepTo(1, 4);
  readerState.wordCursorOn = 0;
  PaintPhraseHighlight();
  GoToLocation(1, 6);
  PaintPhraseHighlight();
  ExpectPaint(7, 3, "        ssssssssss      sss        ");
}

TEST_F(HighlightsTest, ClearingTakesEveryHighlightAway) {
  StepTo(1, 4);
  PaintPhraseHighlight();
  PaintSegmentHighlight();
  PaintWordCursor(displayAttributes.primaryHighlight);
  ClearPhraseHighlight();
  EXPECT_EQ(readerState.highlightedPhrase, -1);
  for (int row = 2; row <= 12; ++row) ExpectRowPlain(row);
}

TEST_F(HighlightsTest, UnderTheMouseCursorTheSavedCellTakesTheColour) {
  StepTo(1, 4);
  mousePresent = MousePresence::present;
  inputEvent.mouseColumn = 18;
  inputEvent.mouseRow = 7;
  ReadRect(CellRect(18, 7), mouseCursor.savedCell);
  unsigned char diamond[2] = {mouseCursorCharacter, mouseCursorAttribute};
  WriteRect(CellRect(18, 7), diamond);
  mouseCursor.shown = 1;
  PaintPhraseHighlight();
  EXPECT_EQ(CellAttribute(18, 7), mouseCursorAttribute);
  EXPECT_EQ(mouseCursor.savedCell[1], displayAttributes.secondaryHighlight);
  ExpectPaint(7, 19, "ss      sss ");
  ClearPhraseHighlight();
  EXPECT_EQ(CellCharacter(18, 7), mouseCursorCharacter);
  EXPECT_EQ(mouseCursor.savedCell[1], displayAttributes.regularText);
}

TEST_F(HighlightsTest, NothingIsPaintedWithoutATitle) {
  titleOpen = false;
  ClearWindow();
  DrawFrame();
  RedrawTextPane();
  PaintPhraseHighlight();
  PaintSegmentHighlight();
  PaintWordCursor(displayAttributes.primaryHighlight);
  EXPECT_EQ(readerState.segmentHighlightShown, 0);
  for (int row = 2; row <= 12; ++row) ExpectRowPlain(row);
}

}  // namespace
