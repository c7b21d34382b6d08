// SPDX-License-Identifier: GPL-3.0-or-later
// Marking words in the reading loop against the headless console: each key
// and the whole-screen key change the list, a root's every form with it;
// the statuses' colours with the display on, none with it off; the menu's
// switch and its file; a list that cannot serve named once on row 25.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/word_status_settings.h"
#include "display/word_marks.h"
#include "platform/files.h"
#include "reading_fixture.h"
#include "scoped_variable.h"
#include "title_support.h"
#include "words/word_list.h"

namespace {

struct ScriptDone {};

// "Alpha" and "alphas" share the root alpha; "3" is no word.
FixtureTitle MarksTitle() {
  FixtureTitle title;
  title.lines = {"Alpha beta gamma alphas 3.", "     Delta beta."};
  title.segmentWords = {5, 2};
  title.words[{1, 1}].root = "alpha";
  title.words[{1, 4}].root = "alpha";
  title.phrases = {"gamma alphas"};
  title.words[{1, 3}].phrase = 1;
  title.words[{1, 4}].phrase = 1;
  return title;
}

// A key as the loop reads it: plain, or extended by its scan code.
struct Key {
  int code;
  bool extended = false;
};

class WordMarksTest : public ReadingTest {
 protected:
  void SetUp() override {
    ReadingTest::SetUp();
    OpenFixtureTitle(MarksTitle());
  }

  // Runs the real loop over the keys; check runs once it waits again.
  void Run(const std::vector<Key>& keys, const std::function<void()>& check) {
    for (const Key& key : keys) HeadlessKey(key.code, key.extended);
    SetHeadlessExhaustedHandler([&check] {
      check();
      throw ScriptDone{};
    });
    try {
      RunReadingLoop(false);
    } catch (const ScriptDone&) {
    }
    SetHeadlessExhaustedHandler(nullptr);
  }

  // The list as the file holds it, key by key.
  WordStatuses Listed() const {
    WordList list;
    WordStatuses statuses;
    std::string problem;
    if (OpenWordList(folder.File("zuz/words.sqlite"), false, list, problem) == WordListResult::done)
      ReadStatuses(list, "", statuses, problem);
    CloseWordList(list);
    return statuses;
  }

  TemporaryFolder folder;
  ScopedVariable dataHome{"XDG_DATA_HOME", folder.path.string()};
  const int regular = displayAttributes.regularText, primary = displayAttributes.primaryHighlight,
            secondary = displayAttributes.secondaryHighlight;
};

const Key right{scanRight, true};

TEST_F(WordMarksTest, EachKeyMarksTheRootOfTheWordUnderTheCursor) {
  using Statuses = std::vector<std::pair<std::string, WordStatus>>;
  struct Case {
    const char* name;
    std::vector<Key> keys;
    Statuses listed;
    const char* notice;
  };
  const Case cases[] = {
      {"K: known, the root for every form", {{'k'}}, {{"alpha", WordStatus::known}}, "alpha: known"},
      {"T: learning", {right, {'t'}}, {{"beta", WordStatus::learning1}}, "beta: learning1"},
      {"T again: one level up each press, up to four",
       {right, {'T'}, {'T'}, {'T'}, {'T'}, {'T'}},
       {{"beta", WordStatus::learning4}},
       "beta: learning4"},
      {"I: ignored", {right, right, {'i'}}, {{"gamma", WordStatus::ignored}}, "gamma: ignored"},
      {"E: new again", {{'k'}, {'e'}}, {{"alpha", WordStatus::fresh}}, "alpha: new"},
      {"a form of a marked root",
       {{'t'}, right, right, right, {'t'}},
       {{"alpha", WordStatus::learning2}},
       "alpha: learning2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder.File("zuz"));
    StartAfresh();
    SetUp();
    Run(c.keys, [&] { EXPECT_EQ(ScreenText(25, 4, 3 + static_cast<int>(std::strlen(c.notice))), c.notice); });
    EXPECT_EQ(Listed(), MakeWordStatuses(c.listed));
    EXPECT_EQ(HeadlessBellCount(), 0);
  }
}

TEST_F(WordMarksTest, YMarksEveryNewWordOfTheScreenKnownAndNothingElse) {
  Run({right, {'t'}, {'y'}}, [] { EXPECT_EQ(ScreenText(25, 4, 23), "3 words marked known"); });
  EXPECT_EQ(Listed(), MakeWordStatuses({{"alpha", WordStatus::known},
                                        {"beta", WordStatus::learning1},
                                        {"gamma", WordStatus::known},
                                        {"delta", WordStatus::known}}));
  // A number is no word, and a screen without new words marks none.
  Run({{'y'}}, [] { EXPECT_EQ(ScreenText(25, 4, 23), "0 words marked known"); });
}

TEST_F(WordMarksTest, NothingIsWrittenBeforeAMarkNorByTheDisplay) {
  wordStatusSettings.statusShown = 1;
  Run({right, right, {'w'}}, [] {});
  EXPECT_FALSE(PathExists(folder.File("zuz")));
}

TEST_F(WordMarksTest, TheStatusesColourTheTextOnlyWhenShown) {
  // Alpha learning (and so alphas, of its root), gamma known, the rest new;
  // the cursor back on Alpha.
  const std::vector<Key> keys = {{'t'}, right, right, {'k'}, {scanHome, true}};
  struct Cell {
    int column, row;
  };
  const Cell cells[] = {{3, 7}, {9, 7}, {14, 7}, {20, 7}, {27, 7}, {8, 8}, {14, 8}};
  struct Case {
    const char* name;
    int shown;
    std::vector<int> expected;  // Alpha, beta, gamma, alphas, 3., Delta, beta.
  };
  const Case cases[] = {
      {"off: the screen of today", 0, {primary, regular, regular, regular, regular, regular, regular}},
      {"on", 1, {primary, secondary, regular, primary, regular, secondary, secondary}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder.File("zuz"));
    StartAfresh();
    SetUp();
    wordStatusSettings.statusShown = c.shown;
    std::vector<int> found;
    Run(keys, [&] {
      for (const Cell& cell : cells) found.push_back(CellAttribute(cell.column, cell.row));
    });
    EXPECT_EQ(found, c.expected);
  }
}

TEST_F(WordMarksTest, TheMenuSwitchesTheDisplayAndKeepsItInItsOwnFile) {
  std::vector<uint8_t> settingsBefore;
  ReadWholeFile(JoinPath(ConfigDirectory(), "qv.cfg"), settingsBefore);
  Run({{27}, {'d'}, {'v'}}, [&] {
    EXPECT_EQ(wordStatusSettings.statusShown, 1);
    EXPECT_EQ(CellAttribute(9, 7), secondary);  // beta, new
  });
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(JoinPath(ConfigDirectory(), wordStatusFileName), bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "status on\n");
  Run({{27}, {'d'}, {'v'}}, [&] { EXPECT_EQ(CellAttribute(9, 7), regular); });
  ASSERT_TRUE(ReadWholeFile(JoinPath(ConfigDirectory(), wordStatusFileName), bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "status off\n");
  std::vector<uint8_t> settingsAfter;
  ReadWholeFile(JoinPath(ConfigDirectory(), "qv.cfg"), settingsAfter);
  EXPECT_EQ(settingsAfter, settingsBefore);
  LoadWordStatusSettings();
  EXPECT_EQ(wordStatusSettings.statusShown, 0);
}

TEST(WordStatusSettings, TheFileReadsBackAndAnythingElseIsOff) {
  struct Case {
    std::string text;
    int shown;
  };
  const Case cases[] = {{"status on\n", 1},
                        {" status on \r\n", 1},
                        {"status off\n", 0},
                        {"status on on\n", 0},
                        {"", 0},
                        {std::string(40, ' ') + "status on", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeWordStatusSettings(std::vector<uint8_t>(c.text.begin(), c.text.end())).statusShown, c.shown)
        << c.text;
  }
  for (int shown : {0, 1}) EXPECT_EQ(DecodeWordStatusSettings(EncodeWordStatusSettings({shown})).statusShown, shown);
}

TEST_F(WordMarksTest, AListThatCannotServeIsNamedOnceAndTheReaderGoesOn) {
  std::filesystem::create_directories(folder.File("zuz"));
  std::vector<uint8_t> damaged(4096, 'x');
  WriteRawFile(folder.File("zuz/words.sqlite"), damaged);
  wordStatusSettings.statusShown = 1;
  // The first screen with statuses reads the list, and names it.
  Run({}, [] { EXPECT_EQ(ScreenText(25, 4, 39), "words.sqlite: file is not a database"); });
  EXPECT_EQ(HeadlessBellCount(), 0);
  // Named once: later marks beep, and reading goes on without statuses.
  Run({{'k'}, right, {'y'}}, [&] {
    EXPECT_NE(ScreenText(25, 4, 15), "words.sqlite");
    EXPECT_EQ(readerState.currentWord, 2);
    EXPECT_EQ(CellAttribute(14, 7), secondary);  // gamma, new as every word
  });
  EXPECT_EQ(HeadlessBellCount(), 2);
  std::vector<uint8_t> after;
  ReadWholeFile(folder.File("zuz/words.sqlite"), after);
  EXPECT_EQ(after, damaged);
}

}  // namespace
