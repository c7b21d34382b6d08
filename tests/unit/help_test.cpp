// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer and the help text: the topics against their table, the
// pages drawn and turned by keys and clicks, a second showing refused, and
// the screen, window, attribute and cursor put back whether the screen was
// kept in memory or in the scratch file, or lost on the way.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "headless.h"
#include "help/help.h"
#include "help/help_text.h"
#include "platform/files.h"
#include "scripted_events.h"

namespace {

// Drives ShowHelp on the headless console and judges the screens it leaves. A handler that runs
// whenever the viewer waits for input copies the screen into waits, then pushes the next scripted
// event, or Esc once the script has run out. PageProblem compares such a copy with the page
// rebuilt from helpText, while topicTable fixes the titles, page counts and line counts that text
// must have. Fault settings, handlers and redrawCalls outlive a single showing, so tests that loop
// over cases call Fresh at the start of each one.
struct TopicRow {
  int topic;
  const char* title;  // of every page; topic 1 numbers its pages in the title
  int pages;
  int lines;  // body lines of every page
};

// Row finds a topic by position, so the rows must stay in topic order from 1 without gaps. The
// order is also the order of the pages in helpText, which FollowsTheTopicTable walks in step with
// this table.
const TopicRow topicTable[] = {
    {1, "THE BASICS", 4, 22},
    {2, "GET NEW FILE", 1, 6},
    {3, "KEY REPEAT SPEED", 1, 4},
    {4, "MOUSE SPEED", 1, 4},
    {5, "THIS PROGRAM", 1, 4},
    {6, "CHANGE COLORS", 1, 4},
    {7, "RESET COLORS", 1, 6},
    {8, "TITLE NAMES ON/OFF", 1, 3},
    {9, "UNHIDE/HIDE", 1, 5},
    {10, "WORD-CURSOR ON/OFF", 1, 4},
    {11, "PHRASE / WORD-GROUP HIGHLIGHT ON/OFF", 1, 4},
    {12, "SET BOOKMARK", 1, 4},
    {13, "FIND BOOKMARK", 1, 4},
    {14, "WORD SEARCH", 1, 18},
    {15, "ROOT SEARCH", 1, 12},
    {16, "LOCATE A SEGMENT", 1, 6},
    {17, "HELP", 1, 4},
    {18, "QUIT", 1, 3},
    {19, "WELCOME TO QUORVANE(tm)", 1, 20},
    {20, "SEGMENT HIGHLIGHT", 1, 4},
    {21, "SPEECH SPEED", 1, 4},
    {22, "VIEW WORD STATUS", 1, 11},
    {23, "TITLE STATISTICS", 1, 7},
};

// page counts from 0 but is printed from 1: page 0 of topic 1 gives "THE BASICS - page 1 of 4".
std::string PageTitle(const TopicRow& row, int page) {
  if (row.pages == 1) return row.title;
  return std::string(row.title) + " - page " + std::to_string(page + 1) + " of " + std::to_string(row.pages);
}

// The help text read independently of the viewer.
struct TextPage {
  // page is kept as the text writes it, from 1, while PageTitle, FindPage and the test cases count
  // from 0.
  int topic = 0, page = 0, pages = 0;
  std::string title;
  std::vector<std::string> body;
};

// A line such as ".1 2 4 TITLE" opens page 2 of 4 of topic 1, and the plain lines after it become
// its body. Lines before the first header are dropped.
std::vector<TextPage> ReadHelpText(bool& ended) {
  std::vector<TextPage> pages;
  ended = false;
  // The limit ends the scan when no ".." line turns up. ended then stays false, which
  // FollowsTheTopicTable reports.
  for (int i = 0; i < 2000 && !ended; ++i) {
    std::string line = helpText[i];
    // Tested before the single dot, because the end line begins with a dot too and would be taken
    // for a page header.
    if (line == "..") {
      ended = true;
    } else if (!line.empty() && line[0] == '.') {
      TextPage page;
      char title[100] = "";
      // Three conversions are enough: a header without a title leaves title empty, and the title
      // comparison then reports it. The width 99 leaves room for the closing zero.
      EXPECT_GE(std::sscanf(line.c_str(), ".%d %d %d %99[^\n]", &page.topic, &page.page, &page.pages, title), 3)
          << line;
      page.title = title;
      pages.push_back(page);
    } else if (!pages.empty()) {
      pages.back().body.push_back(line);
    }
  }
  return pages;
}

// Returns a pointer into text, so the vector must outlive it and stay unchanged. Null means the
// page is absent.
const TextPage* FindPage(const std::vector<TextPage>& text, int topic, int page) {
  for (const TextPage& p : text) {
    if (p.topic == topic && p.page == page + 1) return &p;
  }
  return nullptr;
}

const TopicRow& Row(int topic) { return topicTable[topic - 1]; }

using Screen = std::vector<unsigned char>;

Screen TakeScreen() {
  Screen cells(screenBytes);
  ReadRect(fullScreen, cells.data());
  return cells;
}

// A cell is two bytes, character then attribute, stored row by row. Columns and rows count from 1,
// so the last cell (80, 25) starts at byte (24 * 80 + 79) * 2 = 3998.
unsigned char Char(const Screen& s, int column, int row) { return s[((row - 1) * 80 + column - 1) * 2]; }
int Attr(const Screen& s, int column, int row) { return s[((row - 1) * 80 + column - 1) * 2 + 1]; }

std::string Text(const Screen& s, int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column) text += static_cast<char>(Char(s, column, row));
  return text;
}

// What is wrong with the screen as page (from 0) of topic; empty when nothing.
std::string PageProblem(const Screen& s, int topic, int page) {
  bool ended;
  std::vector<TextPage> text = ReadHelpText(ended);
  const TextPage* p = FindPage(text, topic, page);
  if (!p) return "no such page in the help text";
  const DisplayAttributes& a = displayAttributes;
  // The body starts in row 2, below the title, so 3 lines put the bottom border in row 5 and 22
  // lines put it in row 24.
  int bottom = static_cast<int>(p->body.size()) + 2;
  std::string title = PageTitle(Row(topic), page);
  // Centred with the odd column left on the right: "HELP" has 4 characters, 75 / 2 gives 37, and
  // the title stands in columns 38 to 41.
  int titleColumn = 1 + (79 - static_cast<int>(title.size())) / 2;
  if (Text(s, 1, titleColumn, titleColumn + static_cast<int>(title.size()) - 1) != title)
    return "title row: " + Text(s, 1, 1, 80);
  if (Attr(s, titleColumn, 1) != a.titleBars) return "title attribute";
  if (Char(s, 1, 1) != 0xda || Char(s, 80, 1) != 0xbf || Char(s, 1, bottom) != 0xc0 || Char(s, 80, bottom) != 0xd9)
    return "box corners, bottom row " + std::to_string(bottom);
  if (Attr(s, 1, bottom) != a.borderLines || Attr(s, 80, 2) != a.borderLines) return "border attribute";
  for (int k = 0; k < static_cast<int>(p->body.size()); ++k) {
    std::string line = p->body[static_cast<size_t>(k)];
    // Padding to 79 makes the comparison cover the blanks after a short line as well. The first
    // character is then dropped, since the left border stands in its column, which leaves 78
    // characters for columns 2 to 79.
    line.resize(79, ' ');
    if (Text(s, k + 2, 2, 79) != line.substr(1))
      return "body row " + std::to_string(k + 2) + ": " + Text(s, k + 2, 1, 80);
    if (Char(s, 1, k + 2) != 0xb3 || Char(s, 80, k + 2) != 0xb3) return "side border of row " + std::to_string(k + 2);
    // One cell in the middle stands for the whole row's attribute.
    if (Attr(s, 40, k + 2) != a.regularText) return "body attribute";
  }
  // Leftovers of the caller's screen or of a longer page would show here. A page of 22 lines ends
  // in row 24 and leaves no row to check.
  for (int row = bottom + 1; row < 25; ++row) {
    if (Text(s, row, 1, 80) != std::string(80, ' ')) return "row " + std::to_string(row) + " not blank";
  }
  std::string status(80, ' ');
  // Offsets count from 0, so the hint at 26 begins in column 27. The paging hints depend on the
  // page: the first of several has just PgDn, the last just PgUp, and a single page has neither.
  status.replace(0, 10, "Esc-Cancel");
  if (page < p->pages - 1) status.replace(26, 9, "PgDn-More");
  if (page > 0) status.replace(38, 13, "PgUp-Previous");
  status.replace(63, 12, "Version 1.03");
  if (Text(s, 25, 1, 80) != status) return "row 25: " + Text(s, 25, 1, 80);
  if (Attr(s, 1, 25) != a.regularText || Attr(s, 80, 25) != a.regularText) return "row 25 attribute";
  return "";
}

const Event pgDn = X(scanPageDown), pgUp = X(scanPageUp);
const Event leftClick = Click(40, 12);

// A busy screen, so that putting it back is seen cell for cell.
void FillScreen(unsigned char seed) {
  Screen cells(screenBytes);
  for (int i = 0; i < screenColumns * screenRows; ++i) {
    // Characters run from '!' to 'z' and so are never a space: a cell that was cleared and not put
    // back differs from the original.
    cells[static_cast<size_t>(i) * 2] = static_cast<unsigned char>('!' + (i + seed) % 90);
    cells[static_cast<size_t>(i) * 2 + 1] = static_cast<unsigned char>((i + seed) * 7 % 256);
  }
  WriteRect(fullScreen, cells.data());
}

int redrawCalls = 0;
void RedrawForTest() {
  ++redrawCalls;
  // The tests fill the caller's screen with seed 0; another seed here tells a redrawn screen from
  // one that was put back.
  FillScreen(5);
  // A redraw may leave the console anyhow; help puts its state back after.
  SetAttribute(0x70);
  GotoXY(3, 3);
}

class HelpTest : public HeadlessTest {
 protected:
  // TMPDIR points here during a test, so that a scratch file left behind, by name or by open
  // descriptor, can be noticed.
  std::filesystem::path scratchFolder;
  std::string oldTmpdir;
  bool hadTmpdir = false;
  std::vector<Screen> waits;  // the screen at each wait of the viewer
  // Runs after the screen copy and before the next event is pushed, so what it does to the screen
  // is not in that copy.
  std::function<void()> atWait;

  void SetUp() override {
    Fresh();
    const char* old = std::getenv("TMPDIR");
    hadTmpdir = old != nullptr;
    // Copied before setenv, which may make the pointer from getenv invalid. hadTmpdir tells an
    // unset variable from an empty one, so that TearDown can restore either.
    if (old) oldTmpdir = old;
    // mkdtemp writes the chosen name over the X's, so it needs a string it may change.
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-help-XXXXXX").string();
    scratchFolder = mkdtemp(pattern.data());
    setenv("TMPDIR", scratchFolder.c_str(), 1);
  }
  void TearDown() override {
    // Takes away the handlers and the fault before the folder goes, so nothing set by this test
    // reaches the next.
    Fresh();
    if (hadTmpdir) {
      setenv("TMPDIR", oldTmpdir.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    std::filesystem::remove_all(scratchFolder);
  }

  // A blank console, the shared state as a test starts, no faults.
  void Fresh() {
    // Named by its class on purpose: a plain SetUp() would call the override above, which calls
    // Fresh again without end.
    HeadlessTest::SetUp();
    ForceHelpSwapFile(false);
    SetScratchFault(ScratchFault::None);
    SetHelpRedrawHandler(nullptr);
    SetHeadlessExhaustedHandler(nullptr);
    atWait = nullptr;
    redrawCalls = 0;
  }

  // Shows topic, plays one event at each wait, then Esc.
  void Run(int topic, const std::vector<Event>& events) {
    waits.clear();
    size_t next = 0;
    int closeTries = 0;
    SetHeadlessExhaustedHandler([&] {
      // Copied before the event goes in: waits[0] is the page as opened, and waits[i] shows what
      // event i - 1 did. A showing that lasts until Esc leaves one copy more than there were
      // events, and a refused one leaves none.
      waits.push_back(TakeScreen());
      if (atWait) atWait();
      if (next < events.size()) {
        Push(events[next++]);
        return;
      }
      // Esc must close help; keep a broken viewer from waiting for ever.
      if (closeTries++ > 3) {
        ADD_FAILURE() << "help did not close on Esc";
        std::abort();
      }
      HeadlessKey(27);
    });
    ShowHelp(static_cast<HelpTopicId>(topic));
    // The handler refers to locals of this call, so it must be gone before Run returns.
    SetHeadlessExhaustedHandler(nullptr);
  }

  // Sees names alone. A file that was opened and then unlinked has none, and is found by
  // OpenScratchDescriptors instead.
  bool ScratchFolderEmpty() const { return std::filesystem::is_empty(scratchFolder); }

  // Descriptors of this process open on files in the scratch folder.
  int OpenScratchDescriptors() const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      char target[4096];
      ssize_t n = readlink(entry.path().c_str(), target, sizeof target - 1);
      // Covers descriptors whose link cannot be read. readlink adds no closing zero, hence the
      // byte held back above and set below.
      if (n <= 0) continue;
      target[n] = 0;
      // Compares just the beginning, because the link of an unlinked file carries extra text after
      // its path.
      if (std::strncmp(target, scratchFolder.c_str(), scratchFolder.string().size()) == 0) ++count;
    }
    return count;
  }
};

}  // namespace

TEST(HelpText, FollowsTheTopicTable) {
  bool ended;
  std::vector<TextPage> text = ReadHelpText(ended);
  ASSERT_TRUE(ended) << "no \"..\" end line";
  size_t index = 0;
  for (const TopicRow& row : topicTable) {
    for (int page = 0; page < row.pages; ++page, ++index) {
      // Stops the test before text[index] would read past the end when the text has fewer pages
      // than the table.
      ASSERT_LT(index, text.size()) << "topic " << row.topic;
      const TextPage& p = text[index];
      EXPECT_EQ(p.topic, row.topic);
      EXPECT_EQ(p.page, page + 1) << "topic " << row.topic;
      EXPECT_EQ(p.pages, row.pages) << "topic " << row.topic;
      EXPECT_EQ(p.title, PageTitle(row, page));
      EXPECT_EQ(p.body.size(), static_cast<size_t>(row.lines)) << p.title;
      for (const std::string& line : p.body) {
        EXPECT_LE(line.size(), 79u) << line;
        EXPECT_EQ(line.find('%'), std::string::npos) << line;
        // rfind from position 0 asks whether the line starts with three spaces. The first one
        // falls under the box's left border, so a letter there would be lost.
        EXPECT_TRUE(line.empty() || line.rfind("   ", 0) == 0) << "not indented: " << line;
      }
    }
  }
  EXPECT_EQ(index, text.size()) << "pages beyond the table";
}

TEST_F(HelpTest, PagesTurnWithKeysAndLeftClicks) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    // One entry more than events: the page as opened, then the page after each event.
    std::vector<int> pages;  // shown at each wait, from 0
  } cases[] = {
      {"PgDn to the last page, where it does nothing", {pgDn, pgDn, pgDn, pgDn}, {0, 1, 2, 3, 3}},
      {"PgUp back to the first, where it does nothing", {pgDn, pgDn, pgUp, pgUp, pgUp}, {0, 1, 2, 1, 0, 0}},
      {"left clicks walk forward, back and forward again",
       {leftClick, leftClick, leftClick, leftClick, leftClick, leftClick, leftClick},
       {0, 1, 2, 3, 2, 1, 0, 1}},
      {"keys leave the clicks' direction alone", {leftClick, leftClick, pgUp, leftClick}, {0, 1, 2, 1, 2}},
      {"F1, other keys, middle and two-button clicks do nothing",
       {X(scanF1), X(scanDown), K(13), K('x'), Click(40, 12, 4), Click(40, 12, 3), Move(5, 5)},
       {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Fresh();
    // F1 inside help reaches the viewer again through the input routine.
    HelpTopic = HelpTopicId::basics;
    Run(1, c.events);
    // Fatal, because the loop below indexes both vectors by the same i.
    ASSERT_EQ(waits.size(), c.pages.size()) << c.name;
    for (size_t i = 0; i < waits.size(); ++i) {
      EXPECT_EQ(PageProblem(waits[i], 1, c.pages[i]), "") << c.name << ", wait " << i;
    }
  }
}

TEST_F(HelpTest, EveryTopicOpensOnItsFirstPageAndOnePageTopicsStay) {
  for (const TopicRow& row : topicTable) {
    // On a one-page topic none of these has anywhere to go, so all five copies must be equal.
    Run(row.topic, {leftClick, leftClick, pgDn, pgUp});
    ASSERT_EQ(waits.size(), 5u);
    EXPECT_EQ(PageProblem(waits[0], row.topic, 0), "") << "topic " << row.topic;
    if (row.pages == 1) {
      for (const Screen& s : waits) {
        EXPECT_TRUE(s == waits[0]) << "topic " << row.topic;
      }
    }
  }
  // The box follows the page: rows 1 to 5 for topic 8, 1 to 24 for topic 1.
  Run(8, {});
  EXPECT_EQ(Char(waits.at(0), 1, 5), 0xc0);
  Run(1, {});
  EXPECT_EQ(Char(waits.at(0), 1, 24), 0xc0);
}

TEST_F(HelpTest, ASecondShowingReturnsAtOnce) {
  // Stays -1 if the handler never ran, so the check for 0 also proves that the second ShowHelp was
  // tried.
  int innerWaits = -1;
  bool inner = false;
  atWait = [&] {
    // A second viewer that did wait would come back into this same handler. It is counted here,
    // and Run's Esc then closes it.
    if (inner) {
      ++innerWaits;
      return;
    }
    inner = true;
    innerWaits = 0;
    Screen before = TakeScreen();
    ShowHelp(HelpTopicId::keyRepeatSpeed);
    EXPECT_TRUE(TakeScreen() == before);
    inner = false;
  };
  Run(1, {});
  // Otherwise the next Run would call the handler again and open help inside help once more.
  atWait = nullptr;
  EXPECT_EQ(innerWaits, 0);
  // And help opens again once closed.
  Run(3, {});
  EXPECT_EQ(PageProblem(waits.at(0), 3, 0), "");
}

TEST_F(HelpTest, LeavingPutsBackScreenWindowAttributeCursorAndMouse) {
  for (bool swap : {false, true}) {
    Fresh();
    ForceHelpSwapFile(swap);
    FillScreen(0);
    SetWindow({5, 3, 60, 20});
    SetAttribute(0x4e);
    GotoXY(7, 9);
    SetCursorShape(CursorShape::Tall);
    // Set to the opposite of what help needs, so that both its switching polling on and its
    // putting it back can be seen.
    mousePolling = false;
    inputEvent.mouseColumn = 33;
    inputEvent.mouseRow = 12;
    // Where the caller ignores the mouse, the driver's pointer and the mouse
    // cell can differ; both are put back.
    mouseState.column = 49;
    mouseState.row = 19;
    MouseSetPosition();
    Screen before = TakeScreen();
    ConsoleState state = ReadConsoleState();
    int scratchOpen = -1;
    atWait = [&] {
      EXPECT_TRUE(mousePolling);
      EXPECT_TRUE(menuMouseMode);
      // The scratch file is open, but has no name in its folder.
      scratchOpen = OpenScratchDescriptors();
      EXPECT_TRUE(ScratchFolderEmpty());
    };
    // The moves and clicks carry the mouse away from the saved places, which gives the restoring
    // something to undo. The last event is a right click that closes help itself, so there are
    // five waits and no Esc.
    Run(1, {pgDn, Move(70, 20), Click(10, 10), pgUp, Click(2, 2, 2)});
    atWait = nullptr;
    EXPECT_EQ(waits.size(), 5u) << "a right click closes help";
    EXPECT_EQ(scratchOpen, swap ? 1 : 0) << "swap " << swap;
    EXPECT_TRUE(TakeScreen() == before) << "swap " << swap;
    ConsoleState after = ReadConsoleState();
    EXPECT_EQ(std::memcmp(&after, &state, sizeof state), 0) << "swap " << swap;
    EXPECT_EQ(CurrentCursorShape(), CursorShape::Tall);
    EXPECT_FALSE(mousePolling);
    EXPECT_FALSE(menuMouseMode);
    EXPECT_EQ(inputEvent.mouseColumn, 33);
    EXPECT_EQ(inputEvent.mouseRow, 12);
    MouseReadState();
    EXPECT_EQ(mouseState.column, 49);
    EXPECT_EQ(mouseState.row, 19);
    EXPECT_EQ(OpenScratchDescriptors(), 0);
    EXPECT_TRUE(ScratchFolderEmpty());
  }
}

TEST_F(HelpTest, AScreenCopyThatCannotBeKeptIsDrawnAgainNotShownUnread) {
  struct Case {
    // Create and Write faults show before help has drawn, so it can still refuse to open. A Read
    // fault shows when help closes, with the caller's screen already overwritten.
    ScratchFault fault;
    bool redraw;
    bool shown;     // help was shown
    bool restored;  // the caller's screen is as before (nothing was drawn)
    bool redrawn;   // the caller's redraw ran
  } cases[] = {
      {ScratchFault::Create, true, true, false, true},
      {ScratchFault::Write, true, true, false, true},
      {ScratchFault::Read, true, true, false, true},
      // Without a redraw, help stays closed rather than lose the screen...
      {ScratchFault::Create, false, false, true, false},
      {ScratchFault::Write, false, false, true, false},
      // ...and a copy that cannot be read back leaves a cleared screen.
      {ScratchFault::Read, false, true, false, false},
  };
  for (const Case& c : cases) {
    Fresh();
    std::string name =
        "fault " + std::to_string(static_cast<int>(c.fault)) + (c.redraw ? " with" : " without") + " redraw";
    ForceHelpSwapFile(true);
    SetScratchFault(c.fault);
    if (c.redraw) SetHelpRedrawHandler(RedrawForTest);
    FillScreen(0);
    SetWindow({5, 3, 60, 20});
    SetAttribute(0x4e);
    GotoXY(7, 9);
    Screen before = TakeScreen();
    ConsoleState state = ReadConsoleState();
    Run(1, {pgDn});
    EXPECT_EQ(waits.size(), c.shown ? 2u : 0u) << name;
    if (c.shown) {
      EXPECT_EQ(PageProblem(waits[0], 1, 0), "") << name;
    }
    EXPECT_EQ(redrawCalls, c.redrawn ? 1 : 0) << name;
    Screen after = TakeScreen();
    EXPECT_EQ(after == before, c.restored) << name;
    if (c.redrawn) {
      // Draws the redraw's pattern again to compare with. It overwrites the screen, so after had
      // to be taken first.
      FillScreen(5);
      EXPECT_TRUE(after == TakeScreen()) << name;
    }
    if (!c.restored && !c.redrawn) {
      for (int row = 1; row <= 25; ++row) EXPECT_EQ(Text(after, row, 1, 80), std::string(80, ' ')) << name;
    }
    // Holds after a redraw too, although RedrawForTest changes the attribute and moves the cursor.
    ConsoleState restored = ReadConsoleState();
    EXPECT_EQ(std::memcmp(&restored, &state, sizeof state), 0) << name;
    EXPECT_EQ(OpenScratchDescriptors(), 0) << name;
    EXPECT_TRUE(ScratchFolderEmpty()) << name;
  }
}
