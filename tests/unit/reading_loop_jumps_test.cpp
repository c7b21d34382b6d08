// The reading loop with the menu and the locate operation: Home, End, Tab
// and Shift-Tab, the L key with its dialog, and what the loop does with the
// results of the menu's entries.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "reading_fixture.h"

namespace {

// Plays scripted keys into the real reading loop, then compares the reader's position, screen text
// and cell attributes with tables of expected results. Run queues the keys and gets out of the
// loop by throwing ScriptDone once they are used up. Reader state and screen are shared and keep
// their last contents, so the checks can follow after Run returns. The tables repeat SetUp for
// each row, which puts the reader back on word 1-1.
struct ScriptDone {};

FixtureTitle JumpTitle() {
  FixtureTitle title;
  title.lines = {"Alpha beta gamma delta epsilon.", "     Zeta eta theta iota.", ""};
  for (int n = 3; n <= 16; ++n) title.lines.push_back("Line " + std::to_string(n) + " has words.");
  title.lines.push_back("The end.");
  title.segmentWords = {5, 4};
  for (int n = 3; n <= 16; ++n) title.segmentWords.push_back(4);
  title.segmentWords.push_back(2);
  title.phrases = {"beta gamma"};
  title.words[{1, 2}].phrase = 1;
  title.words[{1, 3}].phrase = 1;
  return title;
}

class ReadingJumpsTest : public ReadingTest {
 protected:
  void SetUp() override {
    ReadingTest::SetUp();
    OpenFixtureTitle(JumpTitle());
  }

  // Runs the loop over the keys (extended when given as negative scan codes)
  // until the reader waits with nothing left to read.
  void Run(const std::vector<int>& keys) {
    for (int key : keys) HeadlessKey(key < 0 ? -key : key, key < 0);
    SetHeadlessExhaustedHandler([] { throw ScriptDone{}; });
    try {
      RunReadingLoop(false);
    } catch (const ScriptDone&) {
    }
  }

  void ExpectAt(int segment, int word, int line, const std::string& rowText) {
    EXPECT_EQ(readerState.currentSegment, segment);
    EXPECT_EQ(readerState.currentWord, word);
    EXPECT_EQ(readerState.cursorLine, line);
    // The cursor line is drawn on row 7 from column 3, and the last column is inclusive: "Alpha"
    // is read from columns 3 to 7.
    EXPECT_EQ(ScreenText(7, 3, 2 + static_cast<int>(rowText.size())), rowText);
    std::string location = std::to_string(segment) + "-" + std::to_string(word);
    EXPECT_EQ(ScreenText(25, 71, 70 + static_cast<int>(location.size())), location);
  }
};

TEST_F(ReadingJumpsTest, HomeEndTabAndShiftTab) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int segment, word, line;
    std::string rowText;
  };
  // Shift-Tab from 3-2 goes to 2-1, not to the start of segment 3. With no segment to jump to, Tab
  // from 17-2 falls back to 17-1.
  const std::vector<Case> cases = {
      {"End", {-scanEnd}, 17, 2, 17, "The end."},
      {"Home after End", {-scanEnd, -scanHome}, 1, 1, 0, "Alpha"},
      {"Tab from a segment's middle", {-scanRight, '\t'}, 2, 1, 1, "     Zeta"},
      {"Tab across a blank line", {'\t', '\t'}, 3, 1, 3, "Line 3"},
      {"Shift-Tab", {'\t', '\t', -scanRight, -scanShiftTab}, 2, 1, 1, "     Zeta"},
      {"Shift-Tab on segment 1", {-scanRight, -scanShiftTab}, 1, 1, 0, "Alpha"},
      {"Tab on the last segment", {-scanEnd, '\t'}, 17, 1, 17, "The end."},
      {"the L key and a location", {'l', '1', '2', '-', '3', 13}, 12, 3, 12, "Line 12 has"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Run(c.keys);
    ExpectAt(c.segment, c.word, c.line, c.rowText);
  }
}

TEST_F(ReadingJumpsTest, TheLoopActsOnTheMenusResults) {
  const int regular = displayAttributes.regularText, secondary = displayAttributes.secondaryHighlight;
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::function<void()> check;
  };
  // CellAttribute takes the column first, ScreenText the row. On row 7, column 14 is the g of
  // "gamma" and column 20 the d of "delta"; column 8 of row 8 is the Z of segment 2.
  const std::vector<Case> cases = {
      {"PHRASE HIGHLIGHT turned off clears it", {-scanRight, 27, 'D', 'P'},
       [&] {
         EXPECT_EQ(readerState.phraseHighlightOn, 0);
         EXPECT_EQ(CellAttribute(14, 7), regular);
       }},
      {"SEGMENT HIGHLIGHT is drawn on the next pass", {27, 'D', 'S'},
       [&] {
         EXPECT_EQ(CellAttribute(20, 7), secondary);
         EXPECT_EQ(CellAttribute(8, 8), regular);
       }},
      {"TITLE NAMES redraws the frame", {27, 'D', 'T'},
       [] { EXPECT_EQ(ScreenText(1, 2, 79), std::string(78, '\xC4')); }},
      {"left with Esc", {-scanRight, 27, 27},
       [this] {
         EXPECT_EQ(ScreenText(1, 30, 51), "Original-Language Text");
         ExpectAt(1, 2, 0, "Alpha");
       }},
      {"LOCATE A SEGMENT", {27, 'F', 'L', '5', 13}, [this] { ExpectAt(5, 1, 5, "Line 5"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Run(c.keys);
    c.check();
  }
}

}  // namespace
