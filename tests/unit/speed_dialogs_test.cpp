// SPDX-License-Identifier: GPL-3.0-or-later
// The key speed and mouse speed dialogs: their boxes, numbers out of range
// edited again, the key that ends the edit, and the settings file the menu
// writes after them.
#include <gtest/gtest.h>

#include <string>

#include "dialog_support.h"
#include "dialogs/menu.h"
#include "dialogs/speed_dialogs.h"
#include "console/edit_field.h"
#include "speech/speech_settings.h"

namespace {

// Builds one scripted answer: the keys are queued only when the returned function runs, the text
// first and then the key that ends the edit, Enter (13) unless another is given. The text is
// captured by value, so the answer outlives the call that made it.
std::function<void()> Typed(const std::string& text, int end = 13) {
  return [text, end] {
    HeadlessText(text);
    HeadlessKey(end);
  };
}

class SpeedDialogsTest : public SettingsTest {
 protected:
  // The mouse is switched off after the base set-up, so nothing done there can turn it back on.
  void SetUp() override {
    SettingsTest::SetUp();
    mousePresent = MousePresence::notUsable;
  }
};

}  // namespace

// Each answer serves one wait for a key, so four waits mean that 0, 1001 and an emptied field were
// each refused before 1000 was taken.
TEST_F(SpeedDialogsTest, TheKeySpeedIs1001MinusTheDelayAndIsAskedAgainUntilInRange) {
  ScriptRecorder recorder;
  recorder.answers = {Typed("0"), Typed("1001"),
                      [] {
                        // Four deletes from the first column of the field empty the four digits of
                        // 1001; Enter on the empty field does not end the dialog either.
                        for (int i = 0; i < 4; ++i) HeadlessKey(scanDelete, true);
                        HeadlessKey(13);
                      },
                      Typed("1000")};
  AskKeyRepeatSpeed();
  ASSERT_EQ(recorder.waits.size(), 4u);
  const WaitShot& shot = recorder.waits[0];
  EXPECT_EQ(shot.Text(5, 30, 49), "SET KEY REPEAT SPEED");
  // Character takes column then row, while Text takes the row first and then the first and last
  // column. The two corners put the box at columns 25 to 55, rows 5 to 9.
  EXPECT_EQ(shot.Character(25, 5), 218);
  EXPECT_EQ(shot.Character(55, 9), 217);
  // The delay starts at 151, shown as 1001 - 151 = 850. The label fills columns 28 to 47, so the
  // number starts at 48, where the cursor stands.
  EXPECT_EQ(shot.Text(7, 28, 51), "Key Speed (1-1000): 850 ");
  EXPECT_EQ(shot.Attribute(28, 7), displayAttributes.regularText);
  EXPECT_EQ(shot.cursorColumn, 48);
  EXPECT_EQ(shot.cursorRow, 7);
  // A digit first replaces the whole number; out of range the same field is
  // edited again, without a message.
  EXPECT_EQ(recorder.waits[1].Text(7, 48, 51), "0   ");
  EXPECT_EQ(recorder.waits[2].Text(7, 48, 51), "1001");
  EXPECT_EQ(recorder.waits[3].Text(7, 28, 47), "Key Speed (1-1000): ");
  EXPECT_EQ(settings.keyDelay, 1);
  EXPECT_FALSE(menuMouseMode);
}

// Escape keeps a typed number just as Enter does: 5 ended by 27 gives 1001 - 5 = 996. With nothing
// typed, the 850 on show is taken and the delay stays 151.
TEST_F(SpeedDialogsTest, AnyKeyEndsTheEditAndANumberInRangeIsTaken) {
  struct Case {
    std::function<void()> answer;
    int keyDelay;
  } cases[] = {
      {Typed("1"), 1000},
      {Typed("5", 27), 996},
      {Typed("20", '\t'), 981},
      {[] { HeadlessKey(scanUp, true); }, 151},
      {[] { HeadlessKey(27); }, 151},
  };
  for (const Case& c : cases) {
    // Set again for each case, or the last two would start from the 981 left by the one before
    // them.
    settings.keyDelay = 151;
    ScriptRecorder recorder;
    recorder.answers = {c.answer};
    AskKeyRepeatSpeed();
    EXPECT_EQ(recorder.waits.size(), 1u);
    EXPECT_EQ(settings.keyDelay, c.keyDelay);
  }
}

// 1 and 251 fall just outside the range and are refused for the horizontal speed; 90 is taken, and
// only then does the cursor go down to row 9 for the vertical one, where the upper limit 250
// itself is accepted.
TEST_F(SpeedDialogsTest, TheMouseSpeedsAreAskedInTurnWithinTwoTo250) {
  int horizontal = 50, vertical = 60;
  ScriptRecorder recorder;
  recorder.answers = {Typed("1"), Typed("251"), Typed("90"), Typed("250")};
  AskMouseSpeed(horizontal, vertical);
  ASSERT_EQ(recorder.waits.size(), 4u);
  const WaitShot& shot = recorder.waits[0];
  EXPECT_EQ(shot.Text(5, 32, 46), "SET MOUSE SPEED");
  EXPECT_EQ(shot.Character(55, 11), 217);
  EXPECT_EQ(shot.Text(7, 29, 51), "Horizontal (2-250): 50 ");
  EXPECT_EQ(shot.Text(9, 29, 51), "  Vertical (2-250): 60 ");
  EXPECT_EQ(shot.cursorColumn, 49);
  EXPECT_EQ(recorder.waits[3].cursorRow, 9);
  EXPECT_EQ(horizontal, 90);
  EXPECT_EQ(vertical, 250);
}

TEST_F(SpeedDialogsTest, TheMenuSavesTheKeySpeedAndTheMouseSpeedsJustEntered) {
  ScriptRecorder recorder;
  // Queued before the menu runs, so choosing the entry uses up none of the recorder's answers.
  HeadlessKey('k');
  recorder.answers = {Typed("1000")};
  EXPECT_EQ(RunMenu(), 1);  // KEY REPEAT SPEED, the second entry of GENERAL
  std::string file = ReadFileBytes(SettingsPath());
  // The last 15 bytes, from offset 24, are three numbers of four digits, each followed by a blank:
  // vertical mouse speed, horizontal mouse speed and key delay. Speed 1000 is stored as delay
  // 0001.
  ASSERT_EQ(file.size(), 39u);
  EXPECT_EQ(file.substr(24), "0050 0050 0001 ");

  ScriptRecorder again;
  HeadlessKey('m');
  again.answers = {Typed("120"), Typed("7")};
  EXPECT_EQ(RunMenu(), 2);  // MOUSE SPEED, the third entry of GENERAL
  // Horizontal is asked first but stored second, so 120 and then 7 become "0007 0120"; the delay
  // from the first run is kept.
  EXPECT_EQ(ReadFileBytes(SettingsPath()).substr(24), "0007 0120 0001 ");
  EXPECT_EQ(mouseState.horizontalSpeedToApply, 120);
  EXPECT_EQ(mouseState.verticalSpeedToApply, 7);
}

TEST_F(SpeedDialogsTest, TheSpeechSpeedIsAskedAgainUntilWithin80To450) {
  ScriptRecorder recorder;
  recorder.answers = {Typed("79"), Typed("451"), Typed("0"), Typed("450", 27)};
  AskSpeechSpeed();
  ASSERT_EQ(recorder.waits.size(), 4u);
  const WaitShot& shot = recorder.waits[0];
  EXPECT_EQ(shot.Text(5, 32, 47), "SET SPEECH SPEED");
  EXPECT_EQ(shot.Character(25, 5), 218);
  EXPECT_EQ(shot.Character(55, 9), 217);
  EXPECT_EQ(shot.Text(7, 28, 54), "Speech Speed (80-450): 160 ");
  EXPECT_EQ(shot.cursorColumn, 51);
  EXPECT_EQ(recorder.waits[1].Text(7, 51, 53), "79 ");
  EXPECT_EQ(speechSettings.wordsPerMinute, 450);
  EXPECT_FALSE(menuMouseMode);
}

TEST_F(SpeedDialogsTest, TheMenuKeepsTheSpeechSpeedInItsOwnFile) {
  // Written first so that there is a settings file to compare with afterwards.
  WriteSettings();
  std::string settingsBefore = ReadFileBytes(SettingsPath());
  ASSERT_EQ(settingsBefore.size(), 39u);
  ScriptRecorder recorder;
  HeadlessKey('s');
  recorder.answers = {Typed("95")};
  EXPECT_EQ(RunMenu(), 4);  // SPEECH SPEED, the fifth entry of GENERAL
  EXPECT_EQ(ReadFileBytes(SpeechSettingsPath()), "95\n");
  EXPECT_EQ(ReadFileBytes(SettingsPath()), settingsBefore);
  // Puts the speed in memory back to its default, so the 95 checked below can only come from the
  // file.
  speechSettings = SpeechSettings{};
  LoadSpeechSettings();
  EXPECT_EQ(speechSettings.wordsPerMinute, 95);
}

TEST_F(SpeedDialogsTest, ASpeechFileThatCannotBeWrittenIsSaidOnRowOne) {
  std::filesystem::create_directories(SpeechSettingsPath());  // a folder where the file goes
  ScriptRecorder recorder;
  HeadlessKey('s');
  // The first answer is for the dialog, the second for the "press a key" of the error message,
  // which makes the two waits counted below.
  recorder.answers = {Typed("200"), [] { HeadlessKey(' '); }};
  EXPECT_EQ(RunMenu(), 4);
  ASSERT_EQ(recorder.waits.size(), 2u);
  EXPECT_EQ(recorder.waits[1].Text(1, 1, 6), "error ");
  EXPECT_NE(recorder.waits[1].Text(1, 1, 60).find("opening speech.cfg...press a key"), std::string::npos);
  EXPECT_EQ(speechSettings.wordsPerMinute, 200);  // kept for this run
}
