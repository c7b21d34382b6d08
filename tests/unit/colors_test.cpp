// SPDX-License-Identifier: GPL-3.0-or-later
// The colour schemes: the scheme choice in its fixed attributes, the four
// presets, and the customising screen with its sample, its keys, F3, F4 and
// Esc.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "dialog_support.h"
#include "dialogs/colors.h"
#include "dialogs/menu.h"
#include "console/settings.h"

namespace {

// Runs the colour scheme choice and the customising screen on scripted keys and checks what they
// draw, put in force and save. UseTexts loads six numbers into the settings, in the order border
// lines, background, primary highlight, regular text, title bars, secondary highlight, and
// PutTextsInForce turns them into displayAttributes. A ScriptRecorder notes the screen at each
// wait and then runs the next answer, so waits[n] shows the effect of answer n - 1. Keys queued
// directly, or together in one answer, cause no wait between them.
void UseTexts(const std::vector<std::string>& texts) {
  std::string bytes = AttributeBytes(texts);
  std::memcpy(settings.attributeText.text, bytes.data(), 24);
  PutTextsInForce();
}

// The length is given because each text ends in a zero byte: six texts of three digits and a zero
// make 24 bytes, and a plain C string would stop after the first.
std::string Texts() { return std::string(settings.attributeText.text[0], 24); }

// Gives an action and not a key press: the key is queued only when the recorder reaches this
// answer.
std::function<void()> Key(int code) {
  return [code] { HeadlessKey(code); };
}
std::function<void()> Extended(int scan) {
  return [scan] { HeadlessKey(scan, true); };
}

class ColorsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The background 001 agrees with regular text 031, as 31 = 1 * 16 + 15. Tests that need a
    // disagreement load their own texts.
    UseTexts({"027", "001", "062", "031", "079", "126"});
    mousePresent = MousePresence::notUsable;
  }
};

// Screen rows of the border lines, primary highlight, regular text, title bars and secondary
// highlight, in that order. The background has no row, as it follows from regular text.
constexpr int customizeRows[] = {12, 14, 16, 18, 20};

}  // namespace

TEST_F(ColorsTest, TheSchemeChoiceIsDrawnInFixedAttributesAndEscKeepsTheTexts) {
  std::string before = Texts();
  ScriptRecorder recorder;
  EXPECT_TRUE(ChooseColorScheme());
  ASSERT_EQ(recorder.waits.size(), 1u);
  const WaitShot& shot = recorder.waits[0];
  // Character and Attribute take the column first, while Text takes the row and then the first and
  // last column.
  EXPECT_EQ(shot.Character(10, 3), 218);
  // 112 is black on light grey and 7 light grey on black, whatever scheme is in force, so the
  // choice stays readable even when the present colours are not.
  EXPECT_EQ(shot.Attribute(10, 3), 112);
  EXPECT_EQ(shot.Attribute(70, 12), 112);
  EXPECT_EQ(shot.Text(3, 34, 45), "Reset Colors");
  EXPECT_EQ(shot.Attribute(34, 3), 7);
  const char* names[] = {"1.  Monochrome Display", "2.  Color Display Choice A", "3.  Color Display Choice B",
                         "4.  Color Display Choice C", "5.  Full Custom Color"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(shot.Text(5 + i, 28, 27 + static_cast<int>(std::strlen(names[i]))), names[i]);
    EXPECT_EQ(shot.Attribute(28, 5 + i), 7);
  }
  EXPECT_EQ(shot.Text(11, 14, 65), "Press a Number Key to Choose a Display Color Scheme.");
  EXPECT_EQ(shot.Attribute(40, 10), 7);
  EXPECT_EQ(Texts(), before);
  EXPECT_EQ(displayAttributes.titleBars, 79);
  EXPECT_TRUE(mousePolling);
}

// The second saved text is the background of regular text, its value divided by 16: 63 gives 003,
// 31 gives 001 and 7 gives 000. Each text is a literal of its own because a digit right after "\0"
// would be read as part of the octal escape.
TEST_F(ColorsTest, EachPresetIsPutInForceAndSaved) {
  struct Case {
    int key;
    DisplayAttributes attributes;
    const char* bytes;
  } cases[] = {
      {'1', Attributes(3, 112, 7, 112, 1),
       "003\0"
       "000\0"
       "112\0"
       "007\0"
       "112\0"
       "001\0"},
      {'2', Attributes(27, 62, 31, 79, 126),
       "027\0"
       "001\0"
       "062\0"
       "031\0"
       "079\0"
       "126\0"},
      {'3', Attributes(49, 30, 63, 31, 31),
       "049\0"
       "003\0"
       "030\0"
       "063\0"
       "031\0"
       "031\0"},
      {'4', Attributes(6, 28, 7, 120, 14),
       "006\0"
       "000\0"
       "028\0"
       "007\0"
       "120\0"
       "014\0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.key));
    ScriptRecorder recorder;
    recorder.answers = {Key(c.key)};
    EXPECT_TRUE(ResetColors());
    ExpectAttributes(c.attributes);
    EXPECT_EQ(ReadFileBytes(SettingsPath()).substr(0, 24), std::string(c.bytes, 24));
  }
}

TEST_F(ColorsTest, OtherKeysAndTheMouseAreIgnoredByTheChoiceAndEscBeforeAnySchemeEndsIt) {
  // Blank texts stand for a first run, with no scheme to fall back on. Esc then makes ResetColors
  // return false, nothing is saved, and the attributes stay as they were.
  settings.attributeText = AttributeText{};
  ScriptRecorder recorder;
  HeadlessKey('9');
  HeadlessKey(scanF4, true);
  HeadlessMouse(30, 6, 1);
  HeadlessMouse(30, 6, 0);
  // The fixture marks the mouse as not usable; it is made present here so that the click is really
  // offered to the choice and ignored by it.
  mousePresent = MousePresence::present;
  HeadlessKey(27);
  EXPECT_FALSE(ResetColors());
  EXPECT_TRUE(recorder.waits.empty());
  EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
  EXPECT_EQ(displayAttributes.regularText, 31);
}

TEST_F(ColorsTest, TheCustomisingScreenShowsItsTextsThePartsAndTheSample) {
  UseTexts({"049", "003", "030", "063", "031", "015"});
  ScriptRecorder recorder;
  EXPECT_TRUE(CustomizeColors());
  ASSERT_EQ(recorder.waits.size(), 1u);
  const WaitShot& shot = recorder.waits[0];
  EXPECT_EQ(shot.Text(1, 28, 52), "CUSTOMIZE COLORS/PATTERNS");
  EXPECT_EQ(shot.Attribute(28, 1), 112);
  EXPECT_EQ(shot.Text(25, 1, 69), "F3=Reset   F4=Save Changes and Exit   Esc=Exit Without Saving Changes");
  EXPECT_EQ(shot.Attribute(1, 25), 112);
  EXPECT_EQ(shot.Attribute(80, 25), 112);
  auto starts = [&](int row, const std::string& text) { return shot.Text(row).substr(0, text.size()) == text; };
  EXPECT_TRUE(starts(3, "  Listed below are five different parts of the display you can customize "));
  EXPECT_TRUE(starts(5, "  \"Tab\" and Shft-Tab keys. Then use the up- and down-arrow keys to change "));
  EXPECT_TRUE(starts(10, "  press the \"Esc\" key to keep the attributes as they were. "));
  EXPECT_EQ(shot.Attribute(3, 10), 7);
  EXPECT_EQ(shot.Text(11), std::string(80, ' '));
  const char* labels[] = {"BORDER LINES", "PRIMARY HIGHLIGHT", "REGULAR TEXT", "TITLE BARS", "SECONDARY HIGHLIGHT"};
  // The background text 003 is missing because the screen offers no field for it.
  const char* texts[] = {"049", "030", "063", "031", "015"};
  for (int part = 0; part < 5; ++part) {
    int row = customizeRows[part];
    EXPECT_EQ(shot.Text(row, 29, 28 + static_cast<int>(std::strlen(labels[part]))), labels[part]);
    EXPECT_EQ(shot.Text(row, 50, 52), texts[part]);
  }
  EXPECT_EQ(shot.cursorRow, 12);
  EXPECT_EQ(shot.cursorColumn, 50);
  // The sample: the box in the border lines value, its texts in theirs, on
  // the background of regular text.
  EXPECT_EQ(shot.Character(1, 14), 218);
  // The opposite corner of the sample's box, which spans columns 1 to 22 and rows 14 to 19.
  EXPECT_EQ(shot.Attribute(22, 19), 49);
  EXPECT_EQ(shot.Text(14, 7, 16), "TITLE BARS");
  EXPECT_EQ(shot.Attribute(7, 14), 31);
  EXPECT_EQ(shot.Attribute(3, 15), 30);
  EXPECT_EQ(shot.Attribute(3, 16), 63);
  EXPECT_EQ(shot.Attribute(3, 17), 15);
  // An empty place inside the box has the background of regular text, 63 / 16 = 3, with light
  // grey: 0x30 | 7 = 55.
  EXPECT_EQ(shot.Attribute(10, 18), 0x30 | 7);
}

TEST_F(ColorsTest, UpAndDownWrapBetween000And255) {
  UseTexts({"000", "001", "255", "031", "079", "126"});
  ScriptRecorder recorder;
  recorder.answers = {Extended(scanDown),
                      Extended(scanUp),
                      Key('\t'),
                      Extended(scanUp),
                      Extended(scanDown),
                      [] {
                        // The digits overwrite the field and Up follows in the same answer, so
                        // only the stepped value is noted.
                        HeadlessText("300");
                        HeadlessKey(scanUp, true);
                      },
                      Key(27)};
  EXPECT_TRUE(CustomizeColors());
  ASSERT_EQ(recorder.waits.size(), 7u);
  // Down from 000 gives 255 and Up returns to 000. The second part, reached by Tab, starts at 255
  // and wraps the other way.
  EXPECT_EQ(recorder.waits[1].Text(12, 50, 52), "255");
  EXPECT_EQ(recorder.waits[2].Text(12, 50, 52), "000");
  EXPECT_EQ(recorder.waits[4].Text(14, 50, 52), "000");
  EXPECT_EQ(recorder.waits[5].Text(14, 50, 52), "255");
  // A number above 255 steps up to 0.
  EXPECT_EQ(recorder.waits[6].Text(14, 50, 52), "000");
}

// F4 takes only texts that draw every part visibly: an emptied field (0,
// black on black) or a part in its own background colour is refused with a
// beep, and the screen stays for the user to mend it.
TEST_F(ColorsTest, F4RefusesTextsThatWouldDrawNothingVisible) {
  struct Case {
    const char* name;
    std::function<void()> edit;
  };
  const Case cases[] = {
      {"an emptied field",
       [] {
         // Three deletes clear all three digits of the field.
         for (int i = 0; i < 3; ++i) HeadlessKey(scanDelete, true);
       }},
      {"text in its own background", [] { HeadlessText("017"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseTexts({"027", "001", "062", "031", "079", "126"});
    PutTextsInForce();
    const DisplayAttributes before = displayAttributes;
    int bells = HeadlessBellCount();
    ScriptRecorder recorder;
    // The edit and F4 share one answer, so exactly two waits follow: the first screen, and the
    // same screen still open after the refusal. Esc then leaves it with the earlier attributes.
    recorder.answers = {[&] {
                          c.edit();
                          HeadlessKey(scanF4, true);
                        },
                        Key(27)};
    EXPECT_TRUE(CustomizeColors());
    EXPECT_EQ(recorder.waits.size(), 2u) << "the screen stays after the refused F4";
    EXPECT_EQ(HeadlessBellCount(), bells + 1);
    EXPECT_EQ(displayAttributes.borderLines, before.borderLines);
    EXPECT_EQ(displayAttributes.regularText, before.regularText);
  }
}

TEST_F(ColorsTest, TabShiftTabAndEnterMoveAroundTheFivePartsWithWrap) {
  ScriptRecorder recorder;
  // Shift-Tab goes from the first part to the last and Tab from the last to the first; Enter moves
  // on like Tab. Eight answers give nine cursor rows, the first being where the screen opens.
  recorder.answers = {Extended(scanShiftTab), Key('\t'), Key('\t'), Key(13), Key('\t'), Key('\t'), Key('\t'),
                      Extended(scanShiftTab)};
  CustomizeColors();
  const int expected[] = {12, 20, 12, 14, 16, 18, 20, 12, 20};
  ASSERT_EQ(recorder.waits.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(recorder.waits[i].cursorRow, expected[i]) << i;
}

TEST_F(ColorsTest, EscAfterChangesPutsBackTheTextsAndTheAttributesExactly) {
  // Texts as a file may hold them: short numbers and a background text that
  // disagrees with regular text.
  std::string bytes = AttributeBytes({"27", "007", "062", "031", "079", "126"});
  std::memcpy(settings.attributeText.text, bytes.data(), 24);
  PutTextsInForce();
  const AttributeText texts = settings.attributeText;
  const DisplayAttributes attributes = displayAttributes;
  ScriptRecorder recorder;
  recorder.answers = {Extended(scanUp),
                      Key('\t'),
                      [] {
                        HeadlessText("7");
                        HeadlessKey('\t');
                      },
                      Extended(scanDown),
                      Key('\t'),
                      Extended(scanUp)};
  EXPECT_TRUE(CustomizeColors());
  ASSERT_EQ(recorder.waits.size(), 7u);
  // Down took regular text from 031 to 030, and the sample showed it before Esc undid it.
  EXPECT_EQ(recorder.waits[6].Attribute(3, 16), 30);  // the sample followed the changes
  EXPECT_EQ(std::memcmp(settings.attributeText.text, texts.text, 24), 0);
  ExpectAttributes(attributes);
  EXPECT_EQ(CurrentAttribute(), 31);
  EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
}

TEST_F(ColorsTest, F4PutsTheTextsInForceAndSavesThem) {
  ScriptRecorder recorder;
  // Up takes the border lines from 027 to 028, Shift-Tab wraps to the secondary highlight, and
  // Down takes that from 126 to 125. The other texts must be saved unchanged.
  recorder.answers = {Extended(scanUp), [] { HeadlessKey(scanShiftTab, true); }, Extended(scanDown), Extended(scanF4)};
  EXPECT_TRUE(CustomizeColors());
  EXPECT_EQ(displayAttributes.borderLines, 28);
  EXPECT_EQ(displayAttributes.secondaryHighlight, 125);
  EXPECT_EQ(displayAttributes.regularBackground, 1);
  EXPECT_EQ(ReadFileBytes(SettingsPath()).substr(0, 24), AttributeBytes({"028", "001", "062", "031", "079", "125"}));
}

TEST_F(ColorsTest, F3OffersChoiceFiveOnceTheNestedScreensF3DoesNot) {
  ScriptRecorder recorder;
  // The answers go from the outer screen to the choice, to a nested customising screen and to a
  // choice without entry 5, so the screens cannot nest any deeper. Esc returns from that choice to
  // the nested screen, and the next Esc goes to the outer screen, not back through the first
  // choice.
  recorder.answers = {Extended(scanF3), Key('5'), Extended(scanF3), Key(27), Key(27), Key(27)};
  EXPECT_TRUE(CustomizeColors());
  ASSERT_EQ(recorder.waits.size(), 6u);
  EXPECT_EQ(recorder.waits[1].Text(9, 28, 48), "5.  Full Custom Color");
  EXPECT_EQ(recorder.waits[2].Text(1, 28, 52), "CUSTOMIZE COLORS/PATTERNS");
  EXPECT_EQ(recorder.waits[3].Text(8, 28, 53), "4.  Color Display Choice C");
  EXPECT_EQ(recorder.waits[3].Text(9, 28, 48), std::string(21, ' '));
  // Back in the outer screen, and the choice offers 5 again.
  EXPECT_EQ(recorder.waits[5].Text(1, 28, 52), "CUSTOMIZE COLORS/PATTERNS");
  // A fresh call must offer entry 5 again, so the limit on nesting does not outlast the screen
  // that set it.
  ScriptRecorder again;
  again.answers = {Extended(scanF3), Key(27), Key(27)};
  CustomizeColors();
  EXPECT_EQ(again.waits.at(1).Text(9, 28, 48), "5.  Full Custom Color");
}

TEST_F(ColorsTest, AtTheFirstRunEscOnTheCustomisingScreenOffersTheChoiceAgain) {
  settings.attributeText = AttributeText{};
  ScriptRecorder recorder;
  recorder.answers = {Key('5'), Extended(scanUp), Key(27), Key('2')};
  EXPECT_TRUE(ResetColors());
  ASSERT_EQ(recorder.waits.size(), 4u);
  EXPECT_EQ(recorder.waits[3].Text(6, 28, 53), "2.  Color Display Choice A");
  EXPECT_EQ(displayAttributes.regularText, 31);
  EXPECT_EQ(ReadFileBytes(SettingsPath()).substr(0, 4), std::string("027\0", 4));
}

TEST_F(ColorsTest, TheMenusChangeColorsPutsTheScreenBackAndKeepsWhatF4Saved) {
  ClearWindow();
  WriteText("the screen before");
  std::vector<unsigned char> before(screenBytes), after(screenBytes);
  ReadRect(fullScreen, before.data());
  ScriptRecorder recorder;
  // These keys are already queued when the menu opens, so the first noted wait is the customising
  // screen, where the first answer applies.
  HeadlessKey('d');
  HeadlessKey('c');
  recorder.answers = {Extended(scanUp), Extended(scanF4)};
  EXPECT_EQ(RunMenu(), 17);  // CHANGE COLORS, the second entry of DISPLAY
  ReadRect(fullScreen, after.data());
  // The old screen comes back byte for byte, although the border lines have changed to 28
  // meanwhile: it is restored as it was, not drawn again in the new colours.
  EXPECT_TRUE(after == before);
  EXPECT_EQ(displayAttributes.borderLines, 28);
  EXPECT_EQ(ReadFileBytes(SettingsPath()).substr(0, 4), std::string("028\0", 4));
}
