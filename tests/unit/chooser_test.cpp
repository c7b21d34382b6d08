// SPDX-License-Identifier: GPL-3.0-or-later
// The Title chooser: listing, paging and its counters, choosing, the mouse,
// the no-files message and the Title directory prompt.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/screen.h"
#include "headless.h"
#include "platform/files.h"
#include "console/input.h"
#include "dialogs/chooser.h"
#include "title/expander.h"
#include "title/title_store.h"
#include "title/title_source.h"
#include "title_support.h"

namespace {

// Drives the Title chooser with scripted keys and mouse events and checks the screen it leaves and
// the globals it sets. A test makes Title files in a scratch folder, queues its mouse events, then
// calls Run, which queues the keys behind them and calls ChooseTitle. Whenever the queue runs dry,
// a handler stores a Capture of the screen in waits and answers with Esc, so a script need not end
// the chooser itself. The results are read from waits, titleFileName and titleDirectory. Those
// globals outlast a Run, so a test that loops over cases resets what a case may have changed.
struct Step {
  int code;
  bool extended = false;
};
// Arrows, paging and Delete are sent as extended scan codes, Enter and Esc as plain character
// codes. The flag matters: a 'c' marked extended is not taken for the letter.
const Step up{scanUp, true}, down{scanDown, true}, pageUp{scanPageUp, true}, pageDown{scanPageDown, true},
    del{scanDelete, true}, enter{13}, escape{27};

std::vector<Step> Typed(const std::string& text) {
  std::vector<Step> steps;
  // The cast keeps bytes above 127 positive where char is signed: "\x82" becomes code 130, not
  // -126.
  for (char c : text) steps.push_back({static_cast<unsigned char>(c)});
  return steps;
}

std::vector<Step> Times(Step step, int count) { return std::vector<Step>(static_cast<size_t>(count), step); }

// The left list is taken by value, so it can be extended and returned without changing the
// caller's list.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The chooser's screen when the script ran dry.
struct Shown {
  std::vector<std::string> rows;  // rows[r] is screen row r (1-based)
  int highlightedRow = 0;         // the list row in primaryHighlight, 0 for none
  std::string Row(int r) const { return rows.at(static_cast<size_t>(r)); }
  // Screen column 69 is index 68 in the string. With no highlighted row this reads the empty
  // rows[0], and substr throws instead of giving a false name.
  std::string HighlightedName() const { return Row(highlightedRow).substr(68, 7); }
};

// The empty string pushed first makes the index equal the 1-based screen row. The highlight is
// looked for in column 2 of rows 5 to 22, the 18 list rows; if several rows had that attribute,
// the lowest would be kept. CellAttribute takes the column first, ScreenText the row.
Shown Capture() {
  Shown shown;
  shown.rows.push_back("");
  for (int row = 1; row <= screenRows; ++row) shown.rows.push_back(ScreenText(row, 1, screenColumns));
  for (int row = 5; row <= 22; ++row) {
    if (CellAttribute(2, row) == displayAttributes.primaryHighlight) shown.highlightedRow = row;
  }
  return shown;
}

class ChooserTest : public TitleTest {
 protected:
  std::filesystem::path dir = folder.path;
  // One screen for each time the queue ran dry in the last Run. Empty means that the script's own
  // events ended the chooser.
  std::vector<Shown> waits;

  void SetUp() override {
    TitleTest::SetUp();
    ChooseTestInput();
    titleDirectory = dir.string();
    // A name left from before, so that a test expecting "" proves that the chooser cleared it.
    titleFileName = "OLD.QV1";
  }
  void TearDown() override {
    // The handler may hold references to the fixture or to a test's locals, so it is dropped
    // before either could be used again.
    SetHeadlessExhaustedHandler(nullptr);
    TitleTest::TearDown();
  }

  // A failed ASSERT returns from this helper only; the calling test goes on with the failure
  // recorded. The first three info texts are the title and the two languages shown in the list.
  static void WriteTitle(const std::filesystem::path& path, const std::array<std::string, 7>& info) {
    TitleSource source;
    source.info = info;
    source.paragraphs = {{MakeSegment("Hola=Hello", "Hello.")}};
    std::string problem;
    ASSERT_TRUE(WriteTitleFile(path.string(), source, problem)) << problem;
  }

  // Titles T00.QV1, T01.QV1, ... all alike.
  static void MakeFiles(int count, const std::filesystem::path& where) {
    // T00.QV1 is written even for a count of 0 or 1. The others are copies, and copy_file throws
    // when its target exists, so a second call for several files needs an emptied folder.
    WriteTitle(where / "T00.QV1", {"A Title", "Spanish", "English", "", "", "", ""});
    for (int i = 1; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "T%02d.QV1", i);
      std::filesystem::copy_file(where / "T00.QV1", where / name);
    }
  }

  // Runs the chooser with the steps; every later wait is noted and answered
  // with Esc.
  void Run(const std::vector<Step>& steps) {
    // The steps go in before the handler is set, behind any mouse events the test has queued, and
    // are used up before the first screen is noted.
    for (const Step& step : steps) HeadlessKey(step.code, step.extended);
    waits.clear();
    SetHeadlessExhaustedHandler([this] {
      // The screen is noted before Esc is queued, so it shows the state the script led to and not
      // what Esc makes of it.
      waits.push_back(Capture());
      HeadlessKey(27);
    });
    ChooseTitle();
    SetHeadlessExhaustedHandler(nullptr);
  }
};

}  // namespace

TEST_F(ChooserTest, DrawsTheHeadingsAndTheStatusLine) {
  MakeFiles(3, dir);
  Run({});
  ASSERT_EQ(waits.size(), 1u);
  const Shown& shown = waits[0];
  // Index 1 is screen column 2, where the heading starts.
  EXPECT_EQ(shown.Row(1).substr(1, 77),
            "CHOOSE TITLE USING ARROW KEYS.  PRESS ENTER TO SELECT OR 'C' TO CHG DIRECTORY");
  EXPECT_EQ(shown.Row(3).substr(9, 5), "Title");
  EXPECT_EQ(shown.Row(3).substr(50, 9), "Languages");
  EXPECT_EQ(shown.Row(3).substr(69, 9), "File Name");
  std::string status = "Current Program Directory:   Current Title Directory: " + titleDirectory;
  EXPECT_EQ(shown.Row(25).substr(0, status.size()), status.substr(0, 78));
  // The 67 characters are a 40-column title and a blank, 11 columns for the first language, the
  // three-character arrow, a blank and 11 columns for the second: 41 + 11 + 3 + 1 + 11.
  EXPECT_EQ(shown.Row(5).substr(1, 67),
            std::string("A Title") + std::string(34, ' ') + "Spanish    \xc4\xc4> English    ");
  EXPECT_EQ(shown.Row(5).substr(68, 7), "T00.QV1");
  EXPECT_EQ(shown.Row(7).substr(68, 7), "T02.QV1");
  EXPECT_EQ(shown.highlightedRow, 5);
  EXPECT_EQ(CurrentCursorShape(), CursorShape::Normal);
  EXPECT_EQ(titleFileName, "");
}

// A page holds 18 entries. With 19 files, 17 steps down put the highlight on T17 in the last row
// while T18 still lies below, so "More..." stays; the 18th step scrolls T01 to the top and clears
// it, and a 19th changes nothing.
TEST_F(ChooserTest, MoreIsShownWhileEntriesLieBelowThePage) {
  struct Case {
    int files;
    std::vector<Step> steps;
    bool more;
    std::string top, highlighted;
  } cases[] = {
      {18, {}, false, "T00.QV1", "T00.QV1"},
      {18, Times(down, 17), false, "T00.QV1", "T17.QV1"},
      {19, {}, true, "T00.QV1", "T00.QV1"},
      {19, Times(down, 17), true, "T00.QV1", "T17.QV1"},
      {19, Times(down, 18), false, "T01.QV1", "T18.QV1"},
      {19, Times(down, 19), false, "T01.QV1", "T18.QV1"},
  };
  for (const Case& c : cases) {
    // The folder is emptied for each case because MakeFiles cannot copy over the files of the case
    // before.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    MakeFiles(c.files, dir);
    Run(c.steps);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].Row(23).substr(70, 7), c.more ? "More..." : "       ") << c.files;
    EXPECT_EQ(waits[0].Row(5).substr(68, 7), c.top);
    EXPECT_EQ(waits[0].HighlightedName(), c.highlighted);
  }
}

// PgDn moves 18 entries: from T00 it goes 17 rows down and scrolls once, to T18 with T01 on top.
// The second reaches T36, and the third stops at T39 with T22 on top, since 39 - 17 = 22. PgUp
// from there lands on T21. The moves left over at a stop are dropped, so an Up after it goes to
// T38 at once.
TEST_F(ChooserTest, PagingAndTheEndsOfTheList) {
  MakeFiles(40, dir);
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string top, highlighted;
  } cases[] = {
      {"PgDn from the top: 17 rows and one scroll", {pageDown}, "T01.QV1", "T18.QV1"},
      {"PgUp at the top does nothing", {pageUp}, "T00.QV1", "T00.QV1"},
      {"Up at the top does nothing", {up, down}, "T00.QV1", "T01.QV1"},
      {"PgDn twice", {pageDown, pageDown}, "T19.QV1", "T36.QV1"},
      {"PgDn stops at the last entry", {pageDown, pageDown, pageDown}, "T22.QV1", "T39.QV1"},
      {"Down at the last does nothing", {pageDown, pageDown, pageDown, down}, "T22.QV1", "T39.QV1"},
      {"PgUp from the bottom", {pageDown, pageDown, pageDown, pageUp}, "T21.QV1", "T21.QV1"},
      {"the stop cancels the counter", {pageDown, pageDown, pageDown, up}, "T22.QV1", "T38.QV1"},
      {"Up scrolls at the page top", Times(down, 18) + std::vector<Step>{Times(up, 18)}, "T00.QV1", "T00.QV1"},
  };
  for (const Case& c : cases) {
    Run(c.steps);
    ASSERT_EQ(waits.size(), 1u) << c.name;
    EXPECT_EQ(waits[0].Row(5).substr(68, 7), c.top) << c.name;
    EXPECT_EQ(waits[0].HighlightedName(), c.highlighted) << c.name;
    // Every list row shows the entry that belongs there.
    int top = std::stoi(waits[0].Row(5).substr(69, 2));
    // Checks the whole page, as scrolling could leave a stale or doubled row between a right top
    // and a right highlight. With T22 on top, rows 5 to 22 must show T22 to T39.
    for (int row = 5; row <= 22; ++row) {
      char expected[24];
      std::snprintf(expected, sizeof expected, "T%02d.QV1", top + row - 5);
      EXPECT_EQ(waits[0].Row(row).substr(68, 7), expected) << c.name << " row " << row;
    }
  }
}

TEST_F(ChooserTest, EnterChoosesEscLeavesEmpty) {
  MakeFiles(5, dir);
  Run({down, down, enter});
  EXPECT_TRUE(waits.empty());
  EXPECT_EQ(titleFileName, "T02.QV1");
  // The second run starts at the top again, and Esc must empty the name that the first run left.
  Run({down, escape});
  EXPECT_EQ(titleFileName, "");
}

TEST_F(ChooserTest, MouseMovesAndClicks) {
  MakeFiles(5, dir);
  // The pointer waits at column 2 of the highlighted row.
  HeadlessMouse(1, 6, 0);
  // The pointer goes down, up and down again, and the highlight follows it one entry each time,
  // ending on T01 in row 6.
  HeadlessMouse(1, 5, 0);
  HeadlessMouse(1, 6, 0);
  Run({});
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].HighlightedName(), "T01.QV1");
  EXPECT_EQ(mouseState.column, 1);
  EXPECT_EQ(mouseState.row, 6);

  // Button 1, pressed on the highlighted row without a movement, chooses its entry as Enter does.
  HeadlessMouse(1, 5, 1);
  HeadlessMouse(1, 5, 0);
  Run({});
  EXPECT_EQ(titleFileName, "T00.QV1");

  // Moving up at the first entry changes nothing. Button 2 then leaves as Esc does, emptying the
  // name chosen in the run before.
  HeadlessMouse(1, 4, 0);
  HeadlessMouse(1, 5, 2);
  HeadlessMouse(1, 5, 0);
  Run({});
  EXPECT_TRUE(waits.empty());
  EXPECT_EQ(titleFileName, "");
}

// A terminal's pointer stays where the user left it, whatever the chooser
// sets: a click made without moving on is a click, not a movement.
TEST_F(ChooserTest, AClickWhereThePointerRestsChooses) {
  MakeFiles(5, dir);
  // The jump to row 9 lowers the highlight by one entry only, to T01. The press at the same place
  // must then choose T01 and not move on.
  HeadlessMouse(30, 9, 0);
  HeadlessMouse(30, 9, 1);
  HeadlessMouse(30, 9, 0);
  Run({});
  EXPECT_TRUE(waits.empty());
  EXPECT_EQ(titleFileName, "T01.QV1");
}

TEST_F(ChooserTest, MouseSpeedsAreLoweredWhileItRuns) {
  mouseState.horizontalSpeedToApply = 90;
  mouseState.verticalSpeedToApply = 60;
  MouseApplySpeed();
  MakeFiles(1, dir);
  int horizontal = 0, vertical = 0;
  // This test calls ChooseTitle itself because Run would install its own handler. The speeds have
  // to be read while the chooser waits: lowered to 30 and 30 there, they are 90 and 60 again once
  // it returns.
  SetHeadlessExhaustedHandler([&] {
    MouseReadSpeed();
    horizontal = mouseState.horizontalSpeedRead;
    vertical = mouseState.verticalSpeedRead;
    HeadlessKey(27);
  });
  ChooseTitle();
  EXPECT_EQ(horizontal, 30);
  EXPECT_EQ(vertical, 30);
  MouseReadSpeed();
  EXPECT_EQ(mouseState.horizontalSpeedRead, 90);
  EXPECT_EQ(mouseState.verticalSpeedRead, 60);
}

TEST_F(ChooserTest, NamesAreWrittenLiterallyAndCutAtTheEdge) {
  MakeFiles(1, dir);
  // Renaming the first file frees the name T00.QV1 for the next MakeFiles. The mixed case of the
  // endings also shows that ".qv1" and ".Qv1" count as Title files.
  std::filesystem::rename(dir / "T00.QV1", dir / "a-name-far-too-long-for-its-column.qv1");
  MakeFiles(1, dir);
  std::filesystem::rename(dir / "T00.QV1", dir / "b\nline%s\xff.Qv1");
  Run({});
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].Row(5).substr(68, 12), "a-name-far-t");
  // The newline, the "%s" and the byte 0xff each fill their own cells: nothing is taken as a line
  // break or a format. Columns 69 to 80 have room for 12 characters, so the final "1" is cut.
  EXPECT_EQ(waits[0].Row(6).substr(68, 12), "b\nline%s\xff.Qv");
  // The row below the last entry stays blank, so a name cut at the edge does not run on into the
  // next line.
  EXPECT_EQ(waits[0].Row(7).substr(0, 40), std::string(40, ' '));
}

TEST_F(ChooserTest, TextsAreCutToTheirColumns) {
  WriteTitle(dir / "LONG.QV1", {std::string(39, 't') + "T", "FromLanguage123", "ToLanguage12345", "", "", "", ""});
  WriteTitle(dir / "PCT.QV1", {"100% %s %d", "%n", "%x", "", "", "", ""});
  Run({});
  ASSERT_EQ(waits.size(), 1u);
  // The first language is cut to 11 characters and touches the arrow; the second is cut to 10 and
  // followed by a blank.
  EXPECT_EQ(waits[0].Row(5).substr(1, 67), std::string(39, 't') + "T FromLanguag\xc4\xc4> ToLanguage ");
  EXPECT_EQ(waits[0].Row(6).substr(1, 67), "100% %s %d" + std::string(31, ' ') + "%n         \xc4\xc4> %x         ");
}

TEST_F(ChooserTest, FilesThatAreNotTitlesAreLeftOut) {
  MakeFiles(2, dir);
  std::ofstream(dir / "EMPTY.QV1");
  // One byte less than the 74 that the damaged files below put before their information block.
  std::ofstream(dir / "SHORT.QV1") << std::string(73, 'x');
  // A header and then an information block that breaks off.
  std::ofstream(dir / "CUT.QV1") << std::string(74, '\0') << "\x41\x04";
  std::ofstream(dir / "NOISE.QV1") << std::string(74, '\0') << std::string(400, '\xff');
  // Codes that tie two dictionary entries into a loop: a chain that never ends.
  std::vector<int> loop = {65, 300, 301};
  // Adds the code 66 forty-one times; with three codes before and four after, the list holds 48.
  loop.insert(loop.end(), 41, 66);
  loop.insert(loop.end(), {257, 66, 257, 4095});
  std::vector<uint8_t> codes = PackCodes(loop);
  std::ofstream(dir / "LOOP.QV1") << std::string(74, '\0') << std::string(codes.begin(), codes.end());
  std::filesystem::create_directory(dir / "DIR.QV1");
  Run({});
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].Row(5).substr(68, 7), "T00.QV1");
  EXPECT_EQ(waits[0].Row(6).substr(68, 7), "T01.QV1");
  // A wholly blank third row proves that none of the damaged files, nor the folder with a Title
  // file's ending, got into the list.
  EXPECT_EQ(waits[0].Row(7), std::string(80, ' '));
  // The loop is told apart as damage, which the reader ends on anywhere
  // but in the list.
  TitleInfo info;
  EXPECT_EQ(ReadTitleInfo((dir / "LOOP.QV1").string(), info), ReadStatus::damaged);
  EXPECT_EQ(ReadTitleInfo((dir / "CUT.QV1").string(), info), ReadStatus::unreadable);
}

// A long directory loses its start, so that the ends of both, which name
// the folders, stay on the status row.
TEST_F(ChooserTest, TheStatusRowKeepsTheEndsOfBothDirectories) {
  std::filesystem::path deep = dir / "a-folder-with-a-rather-long-name" / "titles-of-the-reader";
  std::filesystem::create_directories(deep);
  MakeFiles(1, deep);
  std::string title = deep.string();
  // Keeps the last width - 3 characters after "...", so width 12 keeps nine. The path must be at
  // least that long, or the subtraction wraps round and substr throws.
  auto tail = [](const std::string& path, size_t width) { return "..." + path.substr(path.size() - (width - 3)); };
  struct Case {
    std::string program, shownProgram, shownTitle;
  } cases[] = {
      {"", "", tail(title, 24)},
      {"/opt/", "/opt/", tail(title, 19)},
      {"/usr/local/lib/quorvane/bin", tail("/usr/local/lib/quorvane/bin", 12), tail(title, 12)},
  };
  for (const Case& c : cases) {
    programDirectory = c.program;
    titleDirectory = title;
    Run({});
    ASSERT_EQ(waits.size(), 1u);
    std::string row = "Current Program Directory: " + c.shownProgram + "  Current Title Directory: " + c.shownTitle;
    EXPECT_EQ(waits[0].Row(25), row + std::string(80 - row.size(), ' ')) << c.program;
  }
  // SetUp does not set this global, so it is emptied here for the tests that expect no program
  // directory.
  programDirectory.clear();
}

// A file named ".QV1" alone is a Title file like any other.
TEST_F(ChooserTest, AFileNamedJustTheExtensionIsListed) {
  // std::filesystem sees a name like ".QV1" as a stem without an extension, so a check through
  // extension() would miss these files. They are listed before T00.QV1.
  MakeFiles(1, dir);
  std::filesystem::copy_file(dir / "T00.QV1", dir / ".QV1");
  std::filesystem::copy_file(dir / "T00.QV1", dir / ".qv1");
  Run({});
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].Row(5).substr(68, 12), ".QV1        ");
  EXPECT_EQ(waits[0].Row(6).substr(68, 12), ".qv1        ");
  EXPECT_EQ(waits[0].Row(7).substr(68, 12), "T00.QV1     ");
}

TEST_F(ChooserTest, OnlyUnreadableFilesCountAsNone) {
  std::ofstream(dir / "SHORT.QV1") << "x";
  Run({});
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_NE(waits[0].Row(25).find("No title files found."), std::string::npos);
}

// Esc and other keys leave at once, so the queue never runs dry. 'c' or 'C' opens the prompt,
// where it does: the first wait is the prompt, and the Esc given there brings the message back for
// the second.
TEST_F(ChooserTest, NoFilesMessage) {
  struct Case {
    Step key;
    bool prompts;
  } cases[] = {{{27}, false}, {{'x'}, false}, {{'c'}, true}, {{'C'}, true}, {{'c', true}, false}};
  for (const Case& c : cases) {
    Run({c.key});
    ASSERT_GE(waits.size(), 0u);
    if (c.prompts) {
      ASSERT_EQ(waits.size(), 2u);
      EXPECT_NE(waits[0].Row(5).find("SELECT TITLE DIRECTORY"), std::string::npos);
      // Esc in the prompt keeps the directory, and the message comes back.
      EXPECT_EQ(waits[1].Row(25).substr(7, 66), "No title files found. Press ESC to EXIT or 'C' to Change Directory");
    } else {
      EXPECT_TRUE(waits.empty());
    }
    EXPECT_EQ(titleFileName, "");
    EXPECT_EQ(titleDirectory, dir.string());
  }
  Run({});
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].Row(25).substr(7, 66), "No title files found. Press ESC to EXIT or 'C' to Change Directory");
  EXPECT_EQ(CellAttribute(8, 25), displayAttributes.secondaryHighlight);
}

TEST_F(ChooserTest, ChangingTheDirectory) {
  std::filesystem::create_directory(dir / "sub");
  MakeFiles(2, dir / "sub");
  std::ofstream(dir / "plain") << "x";
  // The prompt proposes the present directory, so it is deleted from the field before another is
  // typed.
  std::vector<Step> clear = Times(del, 30);
  struct Case {
    const char* name;
    std::vector<Step> typed;
    std::string directory;
    bool invalid;
  } cases[] = {
      {"absolute", clear + Typed((dir / "sub").string()), (dir / "sub").string(), false},
      {"relative to the Title directory", clear + Typed("sub"), (dir / "sub").string(), false},
      {"trailing blanks and slash", clear + Typed("sub/  "), (dir / "sub").string(), false},
      {"missing", clear + Typed("nowhere"), dir.string(), true},
      {"a file", clear + Typed("plain"), dir.string(), true},
      {"empty", clear, dir.string(), true},
      {"percent signs", clear + Typed("%s%d%n"), dir.string(), true},
  };
  for (const Case& c : cases) {
    // A valid case changes the directory, and the relative names of the next case are resolved
    // against it.
    titleDirectory = dir.string();
    std::vector<Step> steps = std::vector<Step>{{'c'}} + c.typed + std::vector<Step>{enter};
    Run(steps);
    EXPECT_EQ(titleDirectory, c.directory) << c.name;
    ASSERT_FALSE(waits.empty()) << c.name;
    // A refused directory leaves the prompt on the screen with the message below it and
    // titleDirectory as it was. An accepted one leads straight to the list of its files.
    if (c.invalid) {
      EXPECT_EQ(waits[0].Row(9).substr(24, 31), "Invalid Directory - Press a Key") << c.name;
      EXPECT_NE(waits[0].Row(7).find("Enter New Directory: "), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(waits[0].Row(5).substr(68, 7), "T00.QV1") << c.name;
      EXPECT_NE(waits[0].Row(25).find(c.directory), std::string::npos) << c.name;
    }
  }
}

TEST_F(ChooserTest, AnotherKeyAfterAnInvalidDirectoryAsksAgain) {
  MakeFiles(1, dir);
  // The 'x' only answers the message. The prompt then returns, proposing the directory still in
  // force and not the rejected "nowhere".
  std::vector<Step> steps =
      std::vector<Step>{{'c'}} + Times(del, 30) + Typed("nowhere") + std::vector<Step>{enter, {'x'}};
  Run(steps);
  ASSERT_GE(waits.size(), 1u);
  EXPECT_NE(waits[0].Row(7).find("Enter New Directory: " + titleDirectory), std::string::npos);
  EXPECT_EQ(titleDirectory, dir.string());
}

TEST_F(ChooserTest, UnicodeNamesShowInTheScreensCharacters) {
  std::filesystem::create_directory(dir / "jos\xc3\xa9");
  WriteTitle(dir / "jos\xc3\xa9" / "Espa\xc3\xb1ol.QV1", {"T", "a", "b", "", "", "", ""});
  // "é" arrives from the keyboard as its code page 437 byte.
  std::vector<Step> steps = std::vector<Step>{{'c'}} + Times(del, 30) + Typed("jos\x82") + std::vector<Step>{enter};
  Run(steps);
  EXPECT_EQ(titleDirectory, (dir / "jos\xc3\xa9").string());
  ASSERT_EQ(waits.size(), 1u);
  // The "ñ" is two bytes in the file name but one cell on the screen, 0xa4 in code page 437, so
  // the name takes 11 columns.
  EXPECT_EQ(waits[0].Row(5).substr(68, 11), "Espa\xa4ol.QV1");
  // The prompt proposes the new directory in the screen's characters.
  Run({{'c'}});
  ASSERT_GE(waits.size(), 1u);
  EXPECT_NE(waits[0].Row(7).find("Enter New Directory: " + dir.string() + "/jos\x82"), std::string::npos);
  Run({enter});
  // The choice gives the file's own UTF-8 name, not the characters shown, so it still names the
  // file on disk.
  EXPECT_EQ(titleFileName, "Espa\xc3\xb1ol.QV1");
}

TEST_F(ChooserTest, ADirectoryLongerThanTheFieldStaysWhenLeftAsShown) {
  std::filesystem::path deep = dir / "a-directory-name-longer-than-the-field";
  std::filesystem::create_directory(deep);
  MakeFiles(1, deep);
  titleDirectory = deep.string();
  // The field cannot show the whole path. Enter without an edit must keep the full directory and
  // not replace it with the shortened text.
  Run({{'c'}, enter});
  EXPECT_EQ(titleDirectory, deep.string());
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].Row(5).substr(68, 7), "T00.QV1");
}
