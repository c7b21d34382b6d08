// SPDX-License-Identifier: GPL-3.0-or-later
// ReadInput: keys, mouse movement and clicks, menu mode, polling off and F1.
#include <vector>

#include "headless.h"

namespace {

// One step of input, kept as data so that a table row can be written before SetUp runs for it.
// Push turns it into a key or a mouse report later.
struct Scripted {
  bool mouse;
  int a, b, c;  // key: code, extended, shifted; mouse: column, row, buttons (0-based cell)
};

Scripted Key(int code, bool extended = false, bool shifted = false) { return {false, code, extended, shifted}; }
Scripted Mouse(int column, int row, int buttons) { return {true, column, row, buttons}; }

struct Case {
  const char* name;
  std::vector<Scripted> script;
  int menuMode;
  KeyKind keyKind;
  int keyCode, buttons;
  // These two count cells from 1 and the driver's pair below from 0, so the same cell reads 21, 4
  // here and 20, 3 there.
  int mouseColumn, mouseRow;    // inputEvent after the call
  int driverColumn, driverRow;  // MouseState after the call
};

class InputTest : public HeadlessTest {
 protected:
  // 11, 11 counted from 1 is the same cell as 10, 10 counted from 0. The two positions have to
  // agree at the start, because a difference between them is what ReadInput reports as a movement.
  void SetUp() override {
    HeadlessTest::SetUp();
    inputEvent.mouseColumn = 11;
    inputEvent.mouseRow = 11;
    SetMouseDriverPosition(10, 10);
  }
  static void Push(const std::vector<Scripted>& script) {
    for (const Scripted& s : script) {
      if (s.mouse) {
        HeadlessMouse(s.a, s.b, s.c);
      } else {
        HeadlessKey(s.a, s.b != 0, s.c != 0);
      }
    }
  }
};

}  // namespace

TEST_F(InputTest, EventTable) {
  const Case cases[] = {
      {"plain letter as typed", {Key('a')}, 0, KeyKind::plain, 'a', 0, 11, 11, 10, 10},
      {"extended key", {Key(61, true)}, 0, KeyKind::extended, 61, 0, 11, 11, 10, 10},
      {"shift enter", {Key(13, false, true)}, 0, KeyKind::shiftEnter, 13, 0, 11, 11, 10, 10},
      {"shift tab", {Key(15, true)}, 0, KeyKind::extended, 15, 0, 11, 11, 10, 10},
      {"F1 with no help topic", {Key(59, true)}, 0, KeyKind::extended, 59, 0, 11, 11, 10, 10},
      {"diagonal movement: rows win", {Mouse(12, 8, 0)}, 0, KeyKind::mouseMovement, 1, 0, 11, 11, 12, 8},
      {"movement down", {Mouse(9, 12, 0)}, 0, KeyKind::mouseMovement, 2, 0, 11, 11, 9, 12},
      {"movement left", {Mouse(8, 10, 0)}, 0, KeyKind::mouseMovement, 3, 0, 11, 11, 8, 10},
      {"movement right", {Mouse(11, 10, 0)}, 0, KeyKind::mouseMovement, 4, 0, 11, 11, 11, 10},
      {"left then right added: one click of both",
       {Mouse(10, 10, 1), Mouse(10, 10, 3), Mouse(10, 10, 2), Mouse(10, 10, 0)},
       0,
       KeyKind::plain,
       0,
       3,
       11,
       11,
       10,
       10},
      {"drag: release cell kept in the driver state",
       {Mouse(10, 10, 1), Mouse(14, 12, 1), Mouse(14, 12, 0)},
       0,
       KeyKind::plain,
       0,
       1,
       11,
       11,
       14,
       12},
      {"middle click", {Mouse(10, 10, 4), Mouse(10, 10, 0)}, 0, KeyKind::plain, 0, 4, 11, 11, 10, 10},
      {"menu mode: movement tracked, left click is Enter",
       {Mouse(20, 3, 0), Mouse(20, 3, 1), Mouse(20, 3, 0)},
       1,
       KeyKind::plain,
       13,
       1,
       21,
       4,
       20,
       3},
      {"a press with no motion before it: the pointer moves first",
       {Mouse(20, 3, 1), Mouse(20, 3, 0)},
       0,
       KeyKind::mouseMovement,
       1,
       0,
       11,
       11,
       20,
       3},
      {"menu mode: a press with no motion before it is Enter at once",
       {Mouse(20, 3, 1), Mouse(20, 3, 0)},
       1,
       KeyKind::plain,
       13,
       1,
       21,
       4,
       20,
       3},
      {"menu mode: right click is Esc", {Mouse(10, 10, 2), Mouse(10, 10, 0)}, 1, KeyKind::plain, 27, 2, 11, 11, 10, 10},
      {"menu mode: both buttons stay a click", {Mouse(10, 10, 3), Mouse(10, 10, 0)}, 1, KeyKind::plain, 0, 3, 11, 11,
       10, 10},
  };
  for (const Case& c : cases) {
    SetUp();
    menuMouseMode = c.menuMode;
    Push(c.script);
    ReadInput();
    EXPECT_EQ(inputEvent.keyKind, c.keyKind) << c.name;
    EXPECT_EQ(inputEvent.keyCode, c.keyCode) << c.name;
    EXPECT_EQ(static_cast<int>(inputEvent.buttons), c.buttons) << c.name;
    EXPECT_EQ(inputEvent.mouseColumn, c.mouseColumn) << c.name;
    EXPECT_EQ(inputEvent.mouseRow, c.mouseRow) << c.name;
    EXPECT_EQ(mouseState.column, c.driverColumn) << c.name;
    EXPECT_EQ(mouseState.row, c.driverRow) << c.name;
  }
}

TEST_F(InputTest, MovementIsReportedOnceWhileTheCellStays) {
  HeadlessMouse(12, 8, 0);
  HeadlessKey('k');
  ReadInput();
  EXPECT_EQ(inputEvent.keyKind, KeyKind::mouseMovement);
  inputEvent.mouseColumn = 13;
  inputEvent.mouseRow = 9;
  ReadInput();
  EXPECT_EQ(inputEvent.keyKind, KeyKind::plain);
  EXPECT_EQ(inputEvent.keyCode, 'k');
}

// The first click after start-up, with no motion report before it: once the
// owner of the mouse cursor has followed the movement, the click is there.
TEST_F(InputTest, APressWithNoMotionBeforeItIsAClickWhereItWasMade) {
  for (bool released : {true, false}) {
    SetUp();
    HeadlessMouse(30, 5, 1);
    if (released) HeadlessMouse(30, 5, 0);
    ReadInput();
    ASSERT_EQ(inputEvent.keyKind, KeyKind::mouseMovement);
    inputEvent.mouseColumn = mouseState.column + 1;
    inputEvent.mouseRow = mouseState.row + 1;
    if (!released) HeadlessMouse(30, 5, 0);
    ReadInput();
    EXPECT_EQ(inputEvent.buttons, ClickButtons::left) << (released ? "released at once" : "released later");
    EXPECT_EQ(inputEvent.mouseColumn, 31);
    EXPECT_EQ(mouseState.column, 30);
    EXPECT_EQ(mouseState.row, 5);
  }
}

TEST_F(InputTest, PollingOffLeavesTheMouseUnread) {
  mousePolling = false;
  HeadlessMouse(3, 3, 0);
  HeadlessKey('k');
  ReadInput();
  EXPECT_EQ(inputEvent.keyCode, 'k');
  mousePolling = true;
  ReadInput();
  EXPECT_EQ(inputEvent.keyKind, KeyKind::mouseMovement);
  EXPECT_EQ(mouseState.column, 3);
}

TEST_F(InputTest, ClicksWhilePollingIsOffAreLost) {
  mousePolling = false;
  HeadlessMouse(10, 10, 1);
  HeadlessMouse(10, 10, 0);
  HeadlessKey(27);
  ReadInput();
  EXPECT_EQ(inputEvent.keyCode, 27);
  mousePolling = true;
  HeadlessKey('z');
  ReadInput();
  EXPECT_EQ(inputEvent.buttons, ClickButtons::none);
  EXPECT_EQ(inputEvent.keyCode, 'z');
}

TEST_F(InputTest, NoMouseMeansNoMouseEvents) {
  mousePresent = MousePresence::notUsable;
  HeadlessMouse(3, 3, 1);
  HeadlessMouse(3, 3, 0);
  HeadlessKey(27);
  ReadInput();
  EXPECT_EQ(inputEvent.keyCode, 27);
  EXPECT_EQ(inputEvent.buttons, ClickButtons::none);
}

TEST_F(InputTest, F1OpensHelpAndTheWaitGoesOn) {
  GotoXY(1, 1);
  WriteText("reading");
  HelpTopic = HelpTopicId::basics;
  HeadlessKey(59, true);
  bool helpShown = false;
  // When the help viewer waits, look at the screen, then close it and type on.
  SetHeadlessExhaustedHandler([&] {
    helpShown = ScreenText(1).find("THE BASICS - page 1 of 4") != std::string::npos;
    HeadlessKey(27);
    HeadlessKey('x');
  });
  ReadInput();
  SetHeadlessExhaustedHandler(nullptr);
  EXPECT_TRUE(helpShown);
  EXPECT_EQ(inputEvent.keyKind, KeyKind::plain);
  EXPECT_EQ(inputEvent.keyCode, 'x');
  EXPECT_EQ(ScreenText(1, 1, 7), "reading");
}

// Pressed and released where the terminal's pointer rests, after the program
// put the pointer elsewhere: the press moves the pointer back to its own
// cell once, as a movement, and the click is made where the owner of the
// pointer then has it: at the press when it follows, at its own cell when it
// puts the pointer back at once (as the chooser does with its highlighted
// row), with no second movement.
TEST_F(InputTest, APressWhereThePointerRestsMovesItBackOnce) {
  struct Case {
    const char* name;
    bool ownerFollows;
    int column, row;  // MouseState of the click
  };
  const Case cases[] = {{"the owner follows the pointer", true, 3, 3},
                        {"the owner puts the pointer back", false, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    HeadlessMouse(3, 3, 0);
    ReadInput();
    ASSERT_EQ(inputEvent.keyKind, KeyKind::mouseMovement);
    FollowDriverPointer();
    PlaceMousePointer(11, 11);
    HeadlessMouse(3, 3, 1);
    HeadlessMouse(3, 3, 0);
    ReadInput();
    ASSERT_EQ(inputEvent.keyKind, KeyKind::mouseMovement);
    EXPECT_EQ(inputEvent.keyCode, 1) << "up to the press";
    EXPECT_EQ(mouseState.column, 3);
    EXPECT_EQ(mouseState.row, 3);
    if (c.ownerFollows) {
      FollowDriverPointer();
    } else {
      PlaceMousePointer(11, 11);
    }
    ReadInput();
    EXPECT_EQ(inputEvent.keyKind, KeyKind::plain);
    EXPECT_EQ(inputEvent.buttons, ClickButtons::left);
    EXPECT_EQ(mouseState.column, c.column);
    EXPECT_EQ(mouseState.row, c.row);
  }
  // A movement after the click is one again.
  HeadlessMouse(4, 3, 0);
  ReadInput();
  EXPECT_EQ(inputEvent.keyKind, KeyKind::mouseMovement);
  EXPECT_EQ(mouseState.column, 4);
}
