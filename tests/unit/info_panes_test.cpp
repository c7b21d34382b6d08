// SPDX-License-Identifier: GPL-3.0-or-later
// The information panes: word translations on one and two rows, phrases and
// word groupings, the sentence layout, the root forms, the notes list with
// its paging, hidden panes, and which moves redraw which pane.
#include <gtest/gtest.h>

#include <string>

#include "display/info_panes.h"
#include "reading_fixture.h"

namespace {

const std::string mark(1, '\x14');

FixtureTitle PanesTitle() {
  FixtureTitle title;
  title.lines = {"w1 w2 w3 w4 w5 x1 x2 x3 y1 y2 y3"};
  title.segmentWords = {5, 3, 3};
  title.phrases = {"The phrase in words", "%Grouped words here", "A phrase whose words run well past one row and more"};
  title.notes = {"Beside the root" + mark,
                 "First note line." + mark,
                 "Second note" + mark + " and third" + mark,
                 "Fourth" + mark,
                 "one two three four five six seven eight nine ten eleven",
                 std::string(45, 'z') + mark,
                 std::string(33, 'n') + mark,
                 std::string(41, 'f') + mark,
                 std::string(40, 'g') + " h" + mark};
  title.words[{1, 1}] = {"abcdefghijklmnopqrstuvwxyz012345", 1, {1, 2}, "abcdefghijklmnopqrstu", 'Y'};
  title.words[{1, 2}] = {"abcdefghijklmnopqrstuvwxyz0123456789ABCD", 1, {}, "abcdefghijklmnopqrstuv", 'Y'};
  title.words[{1, 3}] = {"third", 0, {}, "abcdefghijklmnopqrstuvw", 'R'};
  title.words[{1, 4}] = {"fourth", 2, {}, "abcdefghijklmnopqrstuvwx", 'R'};
  title.words[{1, 5}] = {"fifth", 2, {}, "", 'R'};
  title.words[{2, 1}] = {"", 3, {0, 2, 3}, "", 'R'};
  title.words[{2, 2}] = {"", 3, {0, 2, 3, 4}, "", 'R'};
  title.words[{2, 3}] = {"", 0, {0, 5, 6}, "", 'R'};
  title.words[{3, 1}].notes = {7};
  title.words[{3, 2}].notes = {0, 8, 9};
  title.sentences[1] = std::string(75, 'x') + " yy " + std::string(40, 'q') + " " + std::string(40, 'r') + " end";
  title.sentences[2] = "ab " + std::string(76, 'L') + " cd";
  title.sentences[3] = "Short sentence.";
  return title;
}

std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

class InfoPanesTest : public ReadingTest {
 protected:
  void SetUp() override {
    ReadingTest::SetUp();
    OpenFixtureTitle(PanesTitle());
    SelectRegularText();
    ClearWindow();
    DrawFrame();
    RefreshInfoPanes(true);
  }

  void GoTo(int segment, int word, bool clearHidden = false) {
    if (readerState.currentSegment != segment) FetchSegment(segment);
    readerState.currentSegment = segment;
    readerState.currentWord = word;
    RefreshInfoPanes(clearHidden);
  }

  void Mark(int column, int row) {
    unsigned char cell[2] = {'#', 7};
    WriteRect(CellRect(column, row), cell);
  }
};

TEST_F(InfoPanesTest, TranslationsOfUpTo32CharactersTakeOneRow) {
  EXPECT_EQ(ScreenText(14, 3, 34), "abcdefghijklmnopqrstuvwxyz012345");
  EXPECT_EQ(ScreenText(15, 3, 34), std::string(32, ' '));
  GoTo(1, 2);
  EXPECT_EQ(ScreenText(14, 3, 34), "abcdefghijklmnopqrstuvwxyz012345");
  EXPECT_EQ(ScreenText(15, 3, 34), Padded("6789ABCD", 32));
  EXPECT_EQ(CellAttribute(3, 15), displayAttributes.regularText);
  GoTo(1, 3);
  EXPECT_EQ(ScreenText(14, 3, 34), Padded("third", 32));
  EXPECT_EQ(ScreenText(15, 3, 34), std::string(32, ' '));
}

TEST_F(InfoPanesTest, PhrasesAndWordGroupingsNameTheirBox) {
  EXPECT_EQ(ScreenText(13, 50, 67), "Phrase Translation");
  EXPECT_EQ(ScreenText(14, 37, 78), Padded("The phrase in words", 42));
  EXPECT_EQ(CellAttribute(50, 13), displayAttributes.titleBars);
  GoTo(1, 4);
  EXPECT_EQ(ScreenText(13, 50, 67), "  Word Grouping   ");
  EXPECT_EQ(ScreenText(14, 37, 78), Padded("Grouped words here", 42));
  // Phrase 0: the pane is emptied and the box keeps its last title.
  GoTo(1, 3);
  EXPECT_EQ(ScreenText(13, 50, 67), "  Word Grouping   ");
  EXPECT_EQ(ScreenText(14, 37, 78), std::string(42, ' '));
  EXPECT_EQ(ScreenText(15, 37, 78), std::string(42, ' '));
  // The phrase text is cut at 45 characters and its words wrap whole.
  GoTo(2, 1);
  EXPECT_EQ(ScreenText(13, 50, 67), "Phrase Translation");
  EXPECT_EQ(ScreenText(14, 37, 78), Padded("A phrase whose words run well past one", 42));
  EXPECT_EQ(ScreenText(15, 37, 78), Padded("row an", 42));
}

TEST_F(InfoPanesTest, OnlyANewPhraseOrSegmentRedrawsThosePanes) {
  Mark(70, 15);  // in the phrase area
  Mark(70, 20);  // in the sentence area
  GoTo(1, 2);    // same phrase, same segment
  EXPECT_EQ(CellCharacter(70, 15), '#');
  EXPECT_EQ(CellCharacter(70, 20), '#');
  EXPECT_EQ(ScreenText(14, 3, 10), "abcdefgh");
  GoTo(1, 4);  // another phrase, same segment
  EXPECT_EQ(CellCharacter(70, 15), ' ');
  EXPECT_EQ(CellCharacter(70, 20), '#');
  GoTo(1, 4, true);  // a full refresh redraws both
  EXPECT_EQ(CellCharacter(70, 20), ' ');
  Mark(70, 20);
  GoTo(2, 1);
  EXPECT_EQ(CellCharacter(70, 20), ' ');
}

TEST_F(InfoPanesTest, TheSentenceIsLaidOutInRunsOnRows17To20) {
  // A blank that would start a row is dropped; what is past row 20 is lost.
  EXPECT_EQ(ScreenText(17, 3, 78), std::string(75, 'x') + " ");
  EXPECT_EQ(ScreenText(18, 3, 78), Padded("yy " + std::string(40, 'q') + " ", 76));
  EXPECT_EQ(ScreenText(19, 3, 78), Padded(std::string(40, 'r') + " end", 76));
  EXPECT_EQ(ScreenText(20, 3, 78), std::string(76, ' '));
  // A run of 76 characters never fits: it is not written and uses up the rows.
  GoTo(2, 1);
  EXPECT_EQ(ScreenText(17, 3, 78), Padded("ab ", 76));
  for (int row = 18; row <= 20; ++row) EXPECT_EQ(ScreenText(row, 3, 78), std::string(76, ' ')) << row;
  GoTo(3, 1);
  EXPECT_EQ(ScreenText(17, 3, 78), Padded("Short sentence.", 76));
  EXPECT_EQ(CellAttribute(3, 17), displayAttributes.regularText);
}

TEST_F(InfoPanesTest, TheRootLineTakesItsFormFromKindAndLength) {
  struct Case {
    int word;
    std::string line;
  };
  const Case cases[] = {
      {1, "Infinitive: abcdefghijklmnopqrstu"},
      {2, "Infn:      abcdefghijklmnopqrstuv"},
      {3, "Rootword: abcdefghijklmnopqrstuvw"},
      {4, "Root:    abcdefghijklmnopqrstuvwx"},
      {5, ""},
  };
  for (const Case& c : cases) {
    GoTo(1, c.word);
    EXPECT_EQ(ScreenText(22, 47, 79), Padded(c.line, 33)) << "word " << c.word;
    EXPECT_EQ(CellCharacter(80, 22), 179);
  }
}

TEST_F(InfoPanesTest, TheNoteBesideTheRootLosesItsLineEndMark) {
  EXPECT_EQ(ScreenText(23, 47, 79), Padded("Beside the root", 33));
  EXPECT_EQ(ScreenText(22, 3, 44), Padded("First note line.", 42));
  GoTo(1, 2);
  EXPECT_EQ(ScreenText(23, 47, 79), std::string(33, ' '));
  EXPECT_EQ(ScreenText(22, 3, 44), std::string(42, ' '));
  // A note of 33 characters reaches column 79; the next word's note leaves
  // nothing of it there.
  GoTo(3, 1);
  EXPECT_EQ(ScreenText(23, 47, 80), std::string(33, 'n') + "\xB3");
  GoTo(1, 1);
  EXPECT_EQ(ScreenText(23, 47, 79), Padded("Beside the root", 33));
}

TEST_F(InfoPanesTest, ThreeLineEndsFitOnePageFourAddMore) {
  GoTo(2, 1);
  EXPECT_EQ(notesLineCount, 3);
  EXPECT_EQ(ScreenText(22, 3, 44), Padded("First note line.", 42));
  EXPECT_EQ(ScreenText(23, 3, 44), Padded("Second note", 42));
  EXPECT_EQ(ScreenText(24, 3, 44), Padded("and third", 42));
  EXPECT_EQ(ScreenText(25, 29, 43), std::string(15, '\xC4'));

  GoTo(2, 2);
  EXPECT_EQ(notesLineCount, 4);
  EXPECT_EQ(ScreenText(25, 29, 43), "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4[More]");
  EXPECT_EQ(CellAttribute(38, 25), displayAttributes.borderLines);
  EXPECT_EQ(CellAttribute(39, 25), displayAttributes.primaryHighlight);
  NotesPageDown();
  EXPECT_EQ(ScreenText(22, 3, 44), Padded("Fourth", 42));
  EXPECT_EQ(ScreenText(23, 3, 44), std::string(42, ' '));
  EXPECT_EQ(ScreenText(25, 29, 43), "[Up]\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4");
  EXPECT_EQ(CellAttribute(30, 25), displayAttributes.primaryHighlight);
  NotesPageDown();  // nothing further down
  EXPECT_EQ(ScreenText(22, 3, 44), Padded("Fourth", 42));
  NotesPageUp();
  EXPECT_EQ(ScreenText(22, 3, 44), Padded("First note line.", 42));
  EXPECT_EQ(ScreenText(25, 29, 43), "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4[More]");
  // Another word takes the indicators away.
  GoTo(2, 1);
  EXPECT_EQ(ScreenText(25, 29, 43), std::string(15, '\xC4'));
}

TEST_F(InfoPanesTest, NotesLinesHoldAtMost41Characters) {
  GoTo(2, 3);
  EXPECT_EQ(ScreenText(22, 3, 44), Padded("one two three four five six seven eight ", 42));
  // The next note goes on where the last one stopped; its 45-character run
  // fits no line and is cut at 41.
  EXPECT_EQ(ScreenText(23, 3, 44), Padded("nine ten eleven", 42));
  EXPECT_EQ(ScreenText(24, 3, 44), Padded(std::string(41, 'z'), 42));
  EXPECT_EQ(notesLineCount, 4);
  NotesPageDown();
  EXPECT_EQ(ScreenText(22, 3, 44), Padded("zzzz", 42));
}

// The record's sentence length decides how much of its text is shown.
TEST_F(InfoPanesTest, TheSentenceLengthCutsTheText) {
  const struct {
    int length;
    const char* shown;
  } cases[] = {{5, "Short"}, {6, "Short "}, {0, ""}, {-3, ""}, {15, "Short sentence."}, {400, "Short sentence."}};
  GoTo(3, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    segmentRecord.sentenceLength = c.length;
    ShowSentencePane(true);
    EXPECT_EQ(ScreenText(17, 3, 78), Padded(c.shown, 76));
  }
}

// A run of exactly 41 characters fills its line; one of 40 and a space and
// a letter breaks before the letter.
TEST_F(InfoPanesTest, ANotesLineOfExactly41CharactersIsWhole) {
  GoTo(3, 2);
  EXPECT_EQ(ScreenText(22, 3, 44), Padded(std::string(41, 'f'), 42));
  EXPECT_EQ(ScreenText(23, 3, 44), Padded(std::string(40, 'g'), 42));
  EXPECT_EQ(ScreenText(24, 3, 44), Padded("h", 42));
  EXPECT_EQ(notesLineCount, 3);
}

// With exactly three lines M has no page to go to: the page and the
// indicators stay as they are.
TEST_F(InfoPanesTest, MoreWithExactlyThreeNoteLinesStays) {
  GoTo(2, 1);
  ASSERT_EQ(notesLineCount, 3);
  NotesPageDown();
  EXPECT_EQ(ScreenText(22, 3, 44), Padded("First note line.", 42));
  EXPECT_EQ(ScreenText(24, 3, 44), Padded("and third", 42));
  EXPECT_EQ(ScreenText(25, 29, 43), std::string(15, '\xC4'));
  NotesPageUp();
  EXPECT_EQ(ScreenText(22, 3, 44), Padded("First note line.", 42));
}

TEST_F(InfoPanesTest, HiddenPanesAreShadedAndComeBackAtOnce) {
  const std::string shade(1, '\xB1');
  paneVisibility.wordShown = paneVisibility.phraseShown = false;
  paneVisibility.sentenceShown = paneVisibility.notesShown = false;
  RefreshInfoPanes(true);
  EXPECT_EQ(ScreenText(14, 3, 34), std::string(31, '\xB1') + " ");
  EXPECT_EQ(ScreenText(15, 37, 78), std::string(42, '\xB1'));
  for (int row = 17; row <= 20; ++row) EXPECT_EQ(ScreenText(row, 3, 78), std::string(76, '\xB1'));
  for (int row = 22; row <= 24; ++row) EXPECT_EQ(ScreenText(row, 3, 44), std::string(41, '\xB1') + " ");
  EXPECT_EQ(ScreenText(22, 47, 79), std::string(32, '\xB1') + " ");
  EXPECT_EQ(ScreenText(23, 47, 79), std::string(32, '\xB1') + " ");
  EXPECT_EQ(ScreenText(24, 47, 79), std::string(33, '\xC4'));
  EXPECT_EQ(CellAttribute(3, 17), displayAttributes.regularText);
  // Nothing of the hidden texts is left beside the shade.
  EXPECT_EQ(ScreenText(14, 34, 34), " ");
  // A move leaves the shade alone; showing a pane again redraws it at once,
  // even for the same phrase or segment.
  GoTo(1, 2);
  EXPECT_EQ(ScreenText(14, 3, 5), shade + shade + shade);
  paneVisibility.sentenceShown = true;
  ShowSentencePane(true);
  EXPECT_EQ(ScreenText(17, 3, 5), "xxx");
  paneVisibility.phraseShown = true;
  ShowPhrasePane(true);
  EXPECT_EQ(ScreenText(14, 37, 78), Padded("The phrase in words", 42));
}

TEST_F(InfoPanesTest, ToggleAllPanesHidesAllOrShowsAll) {
  ToggleAllPanes();
  EXPECT_EQ(paneVisibility.wordShown + paneVisibility.phraseShown + paneVisibility.sentenceShown +
                paneVisibility.notesShown + paneVisibility.allShown,
            0);
  EXPECT_EQ(CellCharacter(3, 17), 177);
  // One pane shown again: the next toggle shows all four.
  paneVisibility.wordShown = true;
  ShowWordPane(true);
  ToggleAllPanes();
  EXPECT_EQ(paneVisibility.phraseShown + paneVisibility.sentenceShown + paneVisibility.notesShown, 3);
  EXPECT_TRUE(paneVisibility.allShown);
  EXPECT_EQ(ScreenText(17, 3, 5), "xxx");
  // With one hidden, the toggle shows all rather than hiding.
  paneVisibility.notesShown = false;
  ToggleAllPanes();
  EXPECT_TRUE(paneVisibility.notesShown);
  EXPECT_TRUE(paneVisibility.allShown);
}

TEST_F(InfoPanesTest, WithoutATitleThePanesStayEmpty) {
  titleOpen = false;
  ClearWindow();
  DrawFrame();
  RefreshInfoPanes(true);
  for (int row : {14, 15, 17, 18, 19, 20, 22, 23, 24}) EXPECT_EQ(ScreenText(row, 3, 34), std::string(32, ' ')) << row;
  for (int row : {14, 15, 17, 18, 19, 20, 22, 23}) EXPECT_EQ(ScreenText(row, 47, 78), std::string(32, ' ')) << row;
  EXPECT_EQ(ScreenText(13, 50, 67), "Phrase Translation");
}

}  // namespace
