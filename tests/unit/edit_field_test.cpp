// SPDX-License-Identifier: GPL-3.0-or-later
// The input field: first-key replacement, cursor start, variations, deletion,
// insert mode, the ending keys and the switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/platform.h"
#include "console/edit_field.h"
#include "console/input.h"

namespace {

// Feeds scripted keys to the input field on a headless console and checks the returned text, the
// cells on the screen, the cursor and the key that ended the edit. RunEdit carries most of the
// tests: it queues the keys, lets EditField consume them, notes the cursor when the queue runs dry
// and then supplies Enter so the edit finishes. Tests that look at the cursor shape, the mouse
// switch or the last input event call EditField directly and install their own handler. The
// console, the key queue and the handler are shared by the whole program, so the tests that set a
// handler remove it again.
constexpr int fieldRow = 4, fieldColumn = 34;

// The flag keeps scan codes apart from character codes, which may have the same number. It
// defaults to false, so {'x'} is a plain character.
struct Key {
  int code;
  bool extended = false;
};

const Key up{scanUp, true}, down{scanDown, true}, left{scanLeft, true}, right{scanRight, true}, del{scanDelete, true},
    ins{scanInsert, true}, backspace{8}, enter{13};

struct Edit {
  std::string result;
  // Stays -1 if the edit ends before the script runs out, so an unexpected early end shows up as a
  // wrong cursor.
  int cursorIndex = -1;  // where the cursor stood when the script ran out
};

// Edits proposal with the keys; when they are used up the cursor index is
// noted and Enter ends the edit.
Edit RunEdit(const std::string& proposal, int width, const std::vector<Key>& keys, const EditOptions& options = {}) {
  // A new presenter and a reset console for each run keep cells and cursor state of an earlier
  // case out of this one.
  InstallPresenter(CreateHeadlessPresenter());
  ResetConsole();
  for (const Key& key : keys) HeadlessKey(key.code, key.extended);
  Edit edit;
  SetHeadlessExhaustedHandler([&] {
    // Turns the screen column into a zero-based place in the field: column 36 with the field at 34
    // gives 2.
    edit.cursorIndex = WhereX() - fieldColumn;
    HeadlessKey(13);
  });
  std::string text = proposal;
  edit.result = EditField(text, fieldRow, fieldColumn, width, options);
  // The handler refers to locals of this function, so it must be gone before they are.
  SetHeadlessExhaustedHandler(nullptr);
  // EditField both changes its argument and returns the text; the two must agree.
  EXPECT_EQ(text, edit.result);
  return edit;
}

std::vector<Key> Typed(const std::string& text) {
  std::vector<Key> keys;
  // Goes through unsigned char because a byte above 127 could otherwise become a negative key
  // code.
  for (char c : text) keys.push_back({static_cast<unsigned char>(c)});
  return keys;
}

std::vector<Key> Repeat(Key key, int count) { return std::vector<Key>(static_cast<size_t>(count), key); }

// The text must not be longer than width: the subtraction is unsigned and would wrap to a huge
// count.
std::string Padded(const std::string& text, int width) { return text + std::string(width - text.size(), ' '); }

std::string ScreenField(int width) {
  std::string cells;
  // CellCharacter takes the column first, whereas EditField takes the row first.
  for (int i = 0; i < width; ++i) cells += static_cast<char>(CellCharacter(fieldColumn + i, fieldRow));
  return cells;
}

const EditOptions searchField{.searchFieldMode = true};

}  // namespace

TEST(EditField, LoadsProposalCutOrPaddedAndWritesItLiterally) {
  EXPECT_EQ(RunEdit("abcdefghijk", 9, {}).result, "abcdefghi");
  // Percent signs would come out changed if the proposal were ever used as a format string.
  Edit edit = RunEdit("5%d%s", 9, {});
  EXPECT_EQ(edit.result, Padded("5%d%s", 9));
  EXPECT_EQ(ScreenField(9), Padded("5%d%s", 9));
  EXPECT_EQ(edit.cursorIndex, 0);
  EXPECT_EQ(RunEdit("", 4, {}).result, "    ");
  // Control characters are cells like any other: nothing moves the cursor.
  Edit control = RunEdit("a\rb", 4, {right, {'\n'}});
  EXPECT_EQ(control.result, "a\nb ");
  EXPECT_EQ(control.cursorIndex, 2);
  EXPECT_EQ(ScreenField(4), "a\nb ");
}

// The cursor starts behind the text, at 4. A letter as the first key replaces the proposal, and
// the next one is added to it: x then 1 gives x1. An asterisk, a blank or character 130 is
// appended instead. Moving first also keeps the proposal: Right goes to 5, so x lands there and
// leaves a blank at 4.
TEST(SearchField, FirstKeyOnCasa) {
  struct Case {
    std::vector<Key> keys;
    std::string result;
    int cursor;
  } cases[] = {
      {{}, "casa", 4},          {Typed("x"), "x", 1},          {Typed("x1"), "x1", 2},
      {Typed("*"), "casa*", 5}, {{right, {'x'}}, "casa x", 6}, {{{' '}}, "casa ", 5},
      {{{130}}, "casa\x82", 5},
  };
  for (const Case& c : cases) {
    Edit edit = RunEdit("casa", 25, c.keys, searchField);
    EXPECT_EQ(edit.result, Padded(c.result, 25)) << c.result;
    EXPECT_EQ(edit.cursorIndex, c.cursor) << c.result;
    EXPECT_EQ(ScreenField(25), edit.result);
  }
}

TEST(SearchField, FullProposalStartsOnTheLastCell) {
  std::string full(25, 'w');
  Edit edit = RunEdit(full, 25, {}, searchField);
  // Behind 25 characters would be index 25, outside the field, so the cursor is held at 24.
  EXPECT_EQ(edit.cursorIndex, 24);
  EXPECT_EQ(RunEdit("", 25, {}, searchField).cursorIndex, 0);
}

// Left is needed first to bring the cursor from behind the text onto the letter. The ring of a has
// eight members, so seven steps up reach its last one and the eighth returns to a.
TEST(SearchField, UpAndDownStepThroughTheVariations) {
  struct Case {
    std::string proposal;
    std::vector<Key> keys;
    std::string result;
  } cases[] = {
      {"a", {left, up}, "\x83"},
      {"a", Repeat(up, 7), "a"},  // the cursor stands after the text, on a blank
      {"a",
       [] {
         auto k = Repeat(up, 7);
         k.insert(k.begin(), left);
         return k;
       }(),
       "\xa6"},
      {"a",
       [] {
         auto k = Repeat(up, 8);
         k.insert(k.begin(), left);
         return k;
       }(),
       "a"},
      {"a", {left, down}, "\xa6"},
      {"e", {left, up}, "\x82"},
      {"e", {left, up, up}, "\x88"},
      {"e", {left, down}, "\x8a"},
      {"O", {left, up}, "\x99"},
      {"o", {left, up}, "\x93"},
      {"b", {left, up, down}, "b"},
  };
  for (const Case& c : cases) {
    Edit edit = RunEdit(c.proposal, 25, c.keys, searchField);
    EXPECT_EQ(edit.result, Padded(c.result, 25)) << c.proposal;
    // A variation leaves the cursor on the varied letter, and Up or Down
    // never end the search field.
    EXPECT_EQ(edit.cursorIndex, c.keys.size() > 1 && c.keys[0].code == scanLeft ? 0 : 1) << c.proposal;
  }
}

TEST(VariationStep, EveryRingClosesBothWays) {
  const std::string rings[] = {"a\x83\x84\x85\x86\x91\xa0\xa6",
                               "A\x8e\x8f\x92",
                               "i\x8b\x8c\x8d\xa1",
                               "e\x82\x88\x89\x8a",
                               "E\x90",
                               "u\x81\x96\x97\xa3",
                               "o\x93\x94\x95\xa2\xa7",
                               "!\xad",
                               "U\x9a",
                               "y\x98",
                               "\"\xae\xaf",
                               "s\xe1",
                               "?\xa8",
                               "n\xa4",
                               "c\x87",
                               "C\x80",
                               "O\x99"};
  for (const std::string& ring : rings) {
    for (size_t i = 0; i < ring.size(); ++i) {
      unsigned char next = 0, previous = 0;
      ASSERT_TRUE(VariationStep(static_cast<unsigned char>(ring[i]), 1, next));
      ASSERT_TRUE(VariationStep(static_cast<unsigned char>(ring[i]), -1, previous));
      EXPECT_EQ(next, static_cast<unsigned char>(ring[(i + 1) % ring.size()]));
      // Adding the size before subtracting 1 keeps the unsigned index from wrapping at i = 0,
      // where the previous member is the last of the ring.
      EXPECT_EQ(previous, static_cast<unsigned char>(ring[(i + ring.size() - 1) % ring.size()]));
    }
  }
  // A character without variations must leave the output alone, which this starting value reveals.
  unsigned char unchanged = 'q';
  EXPECT_FALSE(VariationStep('b', 1, unchanged));
  EXPECT_FALSE(VariationStep(' ', 1, unchanged));
  EXPECT_FALSE(VariationStep(0, 1, unchanged));
  EXPECT_EQ(unchanged, 'q');
}

// Backspace at the first cell does nothing. Elsewhere the rest moves left and a blank fills the
// end. Five steps right in four cells stop at index 3, so Delete there acts as after three.
TEST(EditField, DeletionAtTheEnds) {
  struct Case {
    std::vector<Key> keys;
    std::string result;
    int cursor;
  } cases[] = {
      {{backspace}, "abcd", 0},
      {{right, backspace}, "bcd ", 0},
      {{right, right, backspace}, "acd ", 1},
      {{del}, "bcd ", 0},
      {[] {
         auto k = Repeat(right, 3);
         k.push_back(del);
         return k;
       }(),
       "abc ", 3},
      {[] {
         auto k = Repeat(right, 5);
         k.push_back(del);
         return k;
       }(),
       "abc ", 3},
  };
  for (const Case& c : cases) {
    Edit edit = RunEdit("abcd", 4, c.keys);
    EXPECT_EQ(edit.result, c.result);
    EXPECT_EQ(edit.cursorIndex, c.cursor);
    EXPECT_EQ(ScreenField(4), c.result);
  }
}

// Insert pushes the last character out of the field: x before abcd gives xabc. A second Insert
// returns to overwriting, so y then replaces a. In the last cell the cursor cannot advance, so y
// replaces the x just inserted.
TEST(EditField, OverwriteAndInsert) {
  struct Case {
    std::vector<Key> keys;
    std::string result;
    int cursor;
  } cases[] = {
      {Typed("xy"), "xycd", 2},
      {Typed("wxyz!"), "wxy!", 3},  // typing in the last cell overwrites it
      {{ins, {'x'}}, "xabc", 1},
      {{right, ins, {'x'}, {'y'}}, "axyb", 3},
      {{ins, {'x'}, ins, {'y'}}, "xybc", 2},
      {[] {
         auto k = Repeat(right, 3);
         k.push_back(ins);
         k.push_back({'x'});
         k.push_back({'y'});
         return k;
       }(),
       "abcy", 3},
  };
  for (const Case& c : cases) {
    Edit edit = RunEdit("abcd", 4, c.keys);
    EXPECT_EQ(edit.result, c.result);
    EXPECT_EQ(edit.cursorIndex, c.cursor);
    EXPECT_EQ(ScreenField(4), c.result);
  }
}

TEST(EditField, InsertModeShowsTheTallCursorUntilTheEnd) {
  InstallPresenter(CreateHeadlessPresenter());
  ResetConsole();
  HeadlessKey(scanInsert, true);
  CursorShape during = CursorShape::Normal;
  SetHeadlessExhaustedHandler([&] {
    // Sampled while the field waits for a key, since the shape is back to normal once EditField
    // returns.
    during = CurrentCursorShape();
    HeadlessKey(27);
  });
  std::string text = "ab";
  EditField(text, fieldRow, fieldColumn, 4);
  SetHeadlessExhaustedHandler(nullptr);
  EXPECT_EQ(during, CursorShape::Tall);
  EXPECT_EQ(CurrentCursorShape(), CursorShape::Normal);
}

// Only a digit typed as the first key clears the field. After Right, 7 overwrites the 5 and gives
// 270; a letter overwrites just the 2.
TEST(EditField, DigitReplacesOn250) {
  const EditOptions digits{.digitReplaces = true};
  Edit atStart = RunEdit("250", 3, Typed("7"), digits);
  Edit inside = RunEdit("250", 3, {right, {'7'}}, digits);
  Edit letter = RunEdit("250", 3, Typed("x"), digits);
  EXPECT_EQ(atStart.result, "7  ");
  EXPECT_EQ(atStart.cursorIndex, 1);
  EXPECT_EQ(inside.result, "270");
  EXPECT_EQ(letter.result, "x50");
  EXPECT_EQ(RunEdit("250", 3, Typed("7")).result, "750");
}

TEST(EditField, EndingKeysAndSwitches) {
  struct Case {
    Key key;
    EditOptions options;
    bool ends;
  } cases[] = {
      {{27}, {}, true},
      {{13}, {}, true},
      {{9}, {}, true},
      {up, {}, true},
      {down, {}, true},
      {{scanShiftTab, true}, {}, true},
      {{scanPageUp, true}, {}, true},
      {{scanPageDown, true}, {}, true},
      {{scanF3, true}, {}, false},
      {{scanF3, true}, {.exitOnF3 = true}, true},
      {{scanF3, true}, {.exitOnF4 = true, .exitOnF10 = true}, false},
      {{scanF4, true}, {}, false},
      {{scanF4, true}, {.exitOnF4 = true}, true},
      {{scanF10, true}, {}, false},
      {{scanF10, true}, {.exitOnF10 = true}, true},
      {{scanHome, true}, {}, false},
      {{scanEnd, true}, {}, false},
  };
  for (const Case& c : cases) {
    InstallPresenter(CreateHeadlessPresenter());
    ResetConsole();
    HeadlessKey(c.key.code, c.key.extended);
    bool waitedAgain = false;
    SetHeadlessExhaustedHandler([&] {
      // Reached only if the field asks for another key, which means the scripted one did not end
      // it; Esc then does.
      waitedAgain = true;
      HeadlessKey(27);
    });
    // Set beforehand to check that it is still on after the edit.
    mousePolling = true;
    std::string text = "ab";
    EditField(text, fieldRow, fieldColumn, 4, c.options);
    SetHeadlessExhaustedHandler(nullptr);
    EXPECT_EQ(waitedAgain, !c.ends) << c.key.code;
    EXPECT_TRUE(mousePolling);
    // When the key did not end the edit, the last event is the Esc from the handler, so there is
    // nothing to compare.
    if (c.ends) {
      EXPECT_EQ(inputEvent.keyCode, c.key.code);
      EXPECT_EQ(inputEvent.keyKind, c.key.extended ? KeyKind::extended : KeyKind::plain);
    }
    // Holds for Esc too: the text comes back padded to the width whichever key ends the edit.
    EXPECT_EQ(text, "ab  ");
  }
}

TEST(EditField, ShiftEnterEnds) {
  InstallPresenter(CreateHeadlessPresenter());
  ResetConsole();
  // The third argument marks Shift as held, and the event must report this kind instead of plain.
  HeadlessKey(13, false, true);
  std::string text = "1";
  EditField(text, fieldRow, fieldColumn, 2);
  EXPECT_EQ(inputEvent.keyKind, KeyKind::shiftEnter);
}
