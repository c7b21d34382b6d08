// SPDX-License-Identifier: GPL-3.0-or-later
// Locating a segment: the location texts, the line-table search against a
// plain scan, and the dialog's refusals and cancels.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dialogs/locate.h"
#include "console/reader_state.h"
#include "headless.h"
#include "title/title_store.h"

namespace {

LineEntry Line(int segment, int word) { return {0, static_cast<int16_t>(segment), static_cast<int16_t>(word)}; }
LineEntry Blank() { return {noTextMark, -1, 0}; }

// The plain scan: the last line with text starting at or before the
// location; when it starts exactly there, the first of the lines in a row
// that start there (the word begins on that one). The first line with text
// when all start after the location.
int LinearScan(const std::vector<LineEntry>& table, int segment, int word) {
  // Folds segment and word into one comparable number: 3-4 becomes 3004. Word 0 counts as word 1,
  // so 3-0 and 3-1 both give 3001. The order holds while words stay below 1000; the generated
  // tables go up to 15.
  auto key = [](const LineEntry& e) { return e.lineSegment * 1000 + (e.lineWord == 0 ? 1 : e.lineWord); };
  int target = segment * 1000 + word, found = -1, first = -1;
  for (int i = 0; i < static_cast<int>(table.size()); ++i) {
    if (table[i].lineSegment < 0) continue;
    if (first < 0) first = i;
    // Relies on the entries with text being in ascending order. Lines with the same location
    // overwrite each other here, which leaves found on the last of them.
    if (key(table[i]) <= target) found = i;
  }
  if (found < 0) return first < 0 ? 0 : first;
  // Steps back just for an exact start. With two lines at 3-1, target 3-1 moves from the second to
  // the first, while target 3-3 stays on the second. A blank line ends the run.
  while (found > 0 && key(table[found]) == target && table[found - 1].lineSegment >= 0 &&
         key(table[found - 1]) == target) {
    --found;
  }
  return found;
}

// A line table as a Title would have it: words in order cut into lines, some
// lines without a word of their own (they repeat the location before), blank
// lines anywhere, one or several in a row.
std::vector<LineEntry> GenerateTable(std::mt19937& random, std::vector<int>& wordCounts) {
  std::uniform_int_distribution<int> percent(0, 99);
  int segments = std::uniform_int_distribution<int>(1, 12)(random);
  // Slot 0 is a filler, so that wordCounts can be indexed with the segment number, which starts at
  // 1.
  wordCounts.assign(1, 0);
  for (int s = 1; s <= segments; ++s) wordCounts.push_back(std::uniform_int_distribution<int>(1, 15)(random));
  std::vector<LineEntry> table;
  auto maybeBlanks = [&] {
    while (percent(random) < 15) table.push_back(Blank());
  };
  maybeBlanks();
  for (int s = 1; s <= segments; ++s) {
    for (int w = 1; w <= wordCounts[s]; ++w) {
      // The very first word starts a line in any case, so a table has at least one line with text
      // and no target lies before it. A later segment may get no line of its own; its words then
      // belong to an earlier line.
      bool lineStart = (s == 1 && w == 1) || percent(random) < 35;
      if (!lineStart) continue;
      // About half of the segment starts are stored as word 0, since both forms must be found
      // alike.
      table.push_back(Line(s, w == 1 && percent(random) < 50 ? 0 : w));
      if (percent(random) < 8) table.push_back(table.back());
      maybeBlanks();
    }
  }
  return table;
}

}  // namespace

TEST(LocateText, FieldTexts) {
  // In these cases whatever is not a digit separates, a third number is dropped, a missing segment
  // is 0, and a missing or zero word is 1.
  struct Case {
    const char* text;
    long segment, word;
  } cases[] = {
      {"21-5", 21, 5},   {"21 5", 21, 5},        {"21,5", 21, 5}, {"21:5", 21, 5},
      {"21--5", 21, 5},  {"21", 21, 1},          {"21-0", 21, 1}, {"0", 0, 1},
      {"", 0, 1},        {"abc", 0, 1},          {"0-7", 0, 7},   {"32767", 32767, 1},
      {"21-5-9", 21, 5}, {"  21 , 5   ", 21, 5}, {"-21", 21, 1},  {"21x-5y", 21, 5},
      {"+3-+2", 3, 2},   {"3-x", 3, 1},
  };
  for (const Case& c : cases) {
    ParsedLocation location = ParseLocation(c.text);
    EXPECT_EQ(location.segment, c.segment) << c.text;
    EXPECT_EQ(location.word, c.word) << c.text;
  }
  // Numbers over the 16-bit limit must come back still above 32767, not cut to it or wrapped, so
  // that the dialog can refuse them. The exact value is left open.
  EXPECT_GT(ParseLocation("32768").segment, 32767);
  EXPECT_GT(ParseLocation("1-32768").word, 32767);
  EXPECT_GT(ParseLocation("999999999").segment, 32767);
}

TEST(FindLocationLine, SmallTables) {
  std::vector<LineEntry> table = {Line(1, 1), Line(1, 6), Line(2, 3), Blank(),
                                  Blank(),    Line(3, 1), Line(3, 1), Line(3, 4)};
  struct Case {
    int segment, word, line;
  } cases[] = {
      {1, 1, 0}, {1, 5, 0}, {1, 6, 1}, {2, 1, 1}, {2, 9, 2}, {3, 1, 5}, {3, 3, 6}, {3, 9, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindLocationLine(table, c.segment, c.word), c.line) << c.segment << "-" << c.word;
  }
  // Without a line with text the answer is 0, even for the empty table below, where 0 is no valid
  // index.
  EXPECT_EQ(FindLocationLine({Blank()}, 1, 1), 0);
  EXPECT_EQ(FindLocationLine({Blank(), Blank(), Line(1, 1)}, 1, 1), 2);
  EXPECT_EQ(FindLocationLine({Line(1, 1), Blank(), Blank()}, 1, 4), 0);
  EXPECT_EQ(FindLocationLine({}, 1, 1), 0);
}

TEST(FindLocationLine, AgreesWithALinearScan) {
  // The fixed seed makes a failing round come again on the next run with the same standard
  // library.
  std::mt19937 random(20261222);
  for (int round = 0; round < 3000; ++round) {
    std::vector<int> wordCounts;
    std::vector<LineEntry> table = GenerateTable(random, wordCounts);
    for (int s = 1; s < static_cast<int>(wordCounts.size()); ++s) {
      for (int w = 1; w <= wordCounts[s]; ++w) {
        int found = FindLocationLine(table, s, w);
        if (found != LinearScan(table, s, w)) {
          std::string dump;
          for (const LineEntry& e : table)
            dump += std::to_string(e.lineSegment) + ":" + std::to_string(e.lineWord) + " ";
          FAIL() << "round " << round << " target " << s << "-" << w << ": " << found << " in " << dump;
        }
        ASSERT_GE(table[found].lineSegment, 0);
      }
    }
  }
}

class LocateDialog : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // A Title of one line and one segment, set straight into the globals without loading a file.
    // TearDown has to put them back for the next test.
    titleOpen = true;
    titleStore.displayLineCount = 1;
    titleStore.lineTable = {Line(1, 1)};
    titleStore.segmentCount = 1;
  }
  void TearDown() override {
    titleOpen = false;
    titleStore = TitleStore{};
    SetHeadlessExhaustedHandler(nullptr);
  }
};

// Each text is shown in the open box when Enter is pressed, and cancels: the
// screen is as it was and the cursor has not moved.
TEST_F(LocateDialog, CancelsLeaveTheScreenAsItWas) {
  const char* texts[] = {"0", "", "abc", "0-7", "  ,"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    for (int i = 0; i < 80 * 25; ++i) {
      GotoXY(i % 80 + 1, i / 80 + 1);
      WriteChar(static_cast<unsigned char>('a' + i % 26));
    }
    std::vector<unsigned char> before(screenBytes), after(screenBytes);
    ReadRect({1, 1, 80, 25}, before.data());
    // The field opens with 0 in it. Delete empties it, so that even the empty text is seen as nine
    // spaces.
    HeadlessKey(scanDelete, true);
    HeadlessText(text);
    std::vector<std::string> shown;
    // Runs when the scripted keys are used up, while the box is still open. Comparing the whole
    // list further down also proves that there was exactly one wait.
    SetHeadlessExhaustedHandler([&] {
      shown.push_back(ScreenText(7, 29, 54));
      EXPECT_NE(ScreenText(5, 25, 55).find("LOCATE A SEGMENT"), std::string::npos);
      HeadlessKey(13);
    });
    readerState.currentSegment = 1;
    readerState.currentWord = 1;
    // Segment 0 asks for the location through the dialog, while a call with a real segment number
    // goes there without asking.
    GoToLocation(0, 0);
    ReadRect({1, 1, 80, 25}, after.data());
    std::string field = text;
    field.resize(9, ' ');
    EXPECT_EQ(shown, std::vector<std::string>{"Enter Segment #: " + field});
    EXPECT_TRUE(before == after);
    EXPECT_EQ(readerState.cursorLine, 0);
    EXPECT_EQ(readerState.currentSegment, 1);
    EXPECT_EQ(readerState.currentWord, 1);
  }
}

TEST_F(LocateDialog, NumbersAboveTheLimitAreRefusedWithABeep) {
  std::vector<std::string> fields;
  HeadlessText("32768");
  SetHeadlessExhaustedHandler([&] {
    fields.push_back(ScreenText(7, 46, 54));
    // On the first wait the field holds 32768 and Enter is refused. On the second it is back to 0,
    // and Esc, which takes the field as it stands, cancels because of that 0.
    if (fields.size() == 1) {
      HeadlessKey(13);
      return;
    }
    HeadlessKey(27);
  });
  GoToLocation(0, 0);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0], "32768    ");
  EXPECT_EQ(fields[1], "0        ");
  EXPECT_EQ(HeadlessBellCount(), 1);
}

TEST_F(LocateDialog, DrawsTheBox) {
  std::string title, prompt, field;
  SetHeadlessExhaustedHandler([&] {
    title = ScreenText(5, 25, 55);
    prompt = ScreenText(7, 29, 44);
    field = ScreenText(7, 46, 54);
    HeadlessKey(27);
  });
  GoToLocation(0, 0);
  EXPECT_NE(title.find("LOCATE A SEGMENT"), std::string::npos);
  EXPECT_EQ(title.front(), '\xda');
  EXPECT_EQ(prompt, "Enter Segment #:");
  EXPECT_EQ(field, "0        ");
}

// Without a Title nothing is asked, drawn or moved.
TEST_F(LocateDialog, NothingWithoutATitle) {
  titleOpen = false;
  GotoXY(10, 10);
  WriteChar('x');
  std::vector<unsigned char> before(screenBytes), after(screenBytes);
  ReadRect({1, 1, 80, 25}, before.data());
  readerState.currentSegment = 4;
  readerState.currentWord = 2;
  int waits = 0;
  // Expected not to run at all. It still supplies Enter, so that a dialog opened by mistake fails
  // the count instead of being left without a key.
  SetHeadlessExhaustedHandler([&] {
    ++waits;
    HeadlessKey(13);
  });
  GoToLocation(0, 0);
  GoToLocation(1, 1);
  ReadRect({1, 1, 80, 25}, after.data());
  EXPECT_EQ(waits, 0);
  EXPECT_TRUE(before == after);
  EXPECT_EQ(readerState.currentSegment, 4);
  EXPECT_EQ(readerState.currentWord, 2);
}
