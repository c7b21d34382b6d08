// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: its bytes, the reader over damaged files, the first
// run's scheme choice, and writes that fail.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "dialog_support.h"
#include "platform/files.h"
#include "scoped_variable.h"
#include "shell/read_settings.h"
#include "console/settings.h"
#include "unwritable.h"

namespace {

// Checks the settings from the bytes outward: first the encoder and decoder alone, then
// ReadSettings and WriteSettings on a real file, then the folder that the environment selects. The
// file holds six attribute texts of four bytes each, 24 in all, followed by the vertical speed,
// the horizontal speed and the key delay, each as four digits and a space. In the file tests a
// ScriptRecorder answers the dialogs and keeps the screen at each wait, so an empty list of waits
// means that nothing was asked. Values in force are read from the globals displayAttributes,
// settings and mouseState.
const std::string schemeTwo = AttributeBytes({"027", "001", "062", "031", "079", "126"});

// Builds the same scheme as schemeTwo from numbers through SetAttributeText, so the encoder's
// output is compared with bytes made another way. The speeds and the key delay stay at their
// built-in values of 50, 50 and 151.
SettingsRecord SchemeTwoRecord() {
  SettingsRecord record;
  const char* texts[] = {"027", "001", "062", "031", "079", "126"};
  for (int i = 0; i < attributeTextCount; ++i) SetAttributeText(record.attributeText, i, LeadingNumber(texts[i]));
  return record;
}

// The low four bits are the text colour and bits 4 to 6 the background; bit 7 only blinks and is
// masked out. 31 is colour 15 on 1 and readable, while 17 and 145 are both colour 1 on 1 and are
// not.
bool Readable(int attribute) { return (attribute & 0x0F) != ((attribute >> 4) & 0x07); }

}  // namespace

TEST(SettingsCodecTest, TheFileIsTheAttributeBytesAndTheSpeedText) {
  SettingsRecord record = SchemeTwoRecord();
  std::vector<uint8_t> bytes = EncodeSettings(record);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), schemeTwo + "0050 0050 0151 ");
  record.verticalSpeed = 7;
  record.horizontalSpeed = 250;
  record.keyDelay = 1;
  bytes = EncodeSettings(record);
  EXPECT_EQ(std::string(bytes.begin() + 24, bytes.end()), "0007 0250 0001 ");
  // The three numbers all differ, so a decoder that mixed up their order would show here.
  SettingsRecord back = DecodeSettings(bytes);
  EXPECT_EQ(std::string(back.attributeText.text[0], 24), schemeTwo);
  EXPECT_EQ(back.verticalSpeed, 7);
  EXPECT_EQ(back.horizontalSpeed, 250);
  EXPECT_EQ(back.keyDelay, 1);
}

// Each number falls back alone: "0060 00" keeps the vertical speed 60, while the horizontal speed
// and the key delay take 50 and 151. A key delay counts from 1 to 1000; a speed of 1 or 251 is
// refused. Colours are judged apart from the numbers, so a file may have good speeds and
// unreadable colours or the reverse.
TEST(SettingsCodecTest, DamagedFilesKeepTheBuiltInValuesForWhatIsMissingOrOutOfRange) {
  // The field readable is the expected answer of TextsReadable for all the texts together; one bad
  // text is enough to make it false. Digits without zero bytes are still cut every four bytes: the
  // first text of that case is "0270", and 270 acts as 14, colour 14 on 0.
  struct Case {
    const char* name;
    std::string bytes;
    int vertical, horizontal, keyDelay;
    bool readable;
  } cases[] = {
      {"whole", schemeTwo + "0060 0070 0100 ", 60, 70, 100, true},
      {"empty", "", 50, 50, 151, false},
      {"short attribute part", schemeTwo.substr(0, 13), 50, 50, 151, false},
      {"attributes alone", schemeTwo, 50, 50, 151, true},
      {"two numbers", schemeTwo + "0060 0070", 60, 70, 151, true},
      {"a number cut short", schemeTwo + "0060 00", 60, 50, 151, true},
      {"over-long", schemeTwo + "0060 0070 0100 0200 and more text", 60, 70, 100, true},
      {"key delay 0", schemeTwo + "0050 0050 0000 ", 50, 50, 151, true},
      {"key delay 1001", schemeTwo + "0050 0050 1001 ", 50, 50, 151, true},
      {"key delay 1000", schemeTwo + "0050 0050 1000 ", 50, 50, 1000, true},
      {"speeds out of range", schemeTwo + "0001 0251 0999 ", 50, 50, 999, true},
      {"negative numbers", schemeTwo + "-050 -050 -151 ", 50, 50, 151, true},
      {"a long run of digits", schemeTwo + "999999999999999", 50, 50, 151, true},
      {"binary garbage", std::string("\xff\x01\x80\x7f\xfe\x00\x13\x9a", 8) + std::string(40, '\xee'), 50, 50, 151,
       false},
      {"digits without zero bytes", "027001062031079126027001", 50, 50, 151, true},
      {"invisible regular text", AttributeBytes({"027", "001", "062", "017", "079", "126"}), 50, 50, 151, false},
      // The blink bit is no part of the background colour.
      {"blinking text in its own colour", AttributeBytes({"027", "001", "062", "145", "079", "126"}), 50, 50, 151,
       false},
      {"blinking light blue on blue", AttributeBytes({"027", "001", "062", "153", "079", "126"}), 50, 50, 151, true},
      {"zero attributes", AttributeBytes({"000", "000", "000", "000", "000", "000"}), 50, 50, 151, false},
      {"blank border text", AttributeBytes({"   ", "001", "062", "031", "079", "126"}), 50, 50, 151, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsRecord record = DecodeSettings(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
    EXPECT_EQ(record.verticalSpeed, c.vertical);
    EXPECT_EQ(record.horizontalSpeed, c.horizontal);
    EXPECT_EQ(record.keyDelay, c.keyDelay);
    EXPECT_EQ(TextsReadable(record.attributeText), c.readable);
  }
}

// An attribute is one byte on the screen, so larger numbers wrap: 300 acts as 44 and 999 as 231.
TEST(SettingsCodecTest, AttributesActThroughTheirLowEightBits) {
  AttributeText texts;
  std::string bytes = AttributeBytes({"300", "001", "999", "031", "079", "126"});
  std::memcpy(texts.text, bytes.data(), 24);
  EXPECT_EQ(AttributeValue(texts, borderLinesText), 300 & 0xFF);
  EXPECT_EQ(AttributeValue(texts, primaryHighlightText), 999 & 0xFF);
  // Four digits and no zero byte: the value ends with the text's four bytes.
  std::memcpy(texts.text[regularTextText], "1234", 4);
  // The next text follows directly in memory. A reader that looked for a zero byte would take
  // "1234079" and give 159 in place of 210.
  EXPECT_EQ(AttributeValue(texts, regularTextText), 1234 & 0xFF);
  EXPECT_EQ(AttributeValue(texts, titleBarsText), 79);
}

// With no usable mouse there is a single wait, the scheme choice, and the rows around its box are
// blank. The key 2 puts the scheme in force and also writes it to the file at once.
TEST_F(SettingsTest, FirstRunWithoutAMouseShowsTheSchemeChoiceAloneAndWritesTheFile) {
  mousePresent = MousePresence::notUsable;
  mouseState.horizontalSpeedRead = mouseState.verticalSpeedRead = 50;
  ClearWindow();
  ScriptRecorder recorder;
  recorder.answers = {[] { HeadlessKey('2'); }};
  ReadSettings();
  ASSERT_EQ(recorder.waits.size(), 1u);
  const WaitShot& choice = recorder.waits[0];
  EXPECT_EQ(choice.Text(3, 34, 45), "Reset Colors");
  EXPECT_EQ(choice.Text(6, 28, 53), "2.  Color Display Choice A");
  for (int row : {1, 2, 13, 20, 25}) EXPECT_EQ(choice.Text(row), std::string(80, ' ')) << row;

  ExpectAttributes(Attributes(27, 62, 31, 79, 126));
  // The background is taken from the regular text: 31 is 1 x 16 + 15, so it is 1.
  EXPECT_EQ(displayAttributes.regularBackground, 1);
  EXPECT_EQ(ReadFileBytes(SettingsPath()), schemeTwo + "0050 0050 0151 ");
  EXPECT_EQ(CurrentAttribute(), 31);
}

// The two speeds differ on purpose: the file puts the vertical one, 44, before the horizontal one,
// 33.
TEST_F(SettingsTest, FirstRunWithAMouseStoresTheDriversSpeeds) {
  mousePresent = MousePresence::present;
  mouseState.horizontalSpeedRead = 33;
  mouseState.verticalSpeedRead = 44;
  ScriptRecorder recorder;
  recorder.answers = {[] { HeadlessKey('4'); }};
  ReadSettings();
  EXPECT_EQ(ReadFileBytes(SettingsPath()).substr(24), "0044 0033 0151 ");
}

// The second text of the file is 007, yet the background becomes 3, because it is worked out from
// the regular text: 63 is 3 x 16 + 15. A readable file raises no question, so the recorder must
// see no wait.
TEST_F(SettingsTest, AFileIsPutInForceWithoutAskingAndTheBackgroundComesFromRegularText) {
  WriteFileBytes(SettingsPath(), AttributeBytes({"049", "007", "030", "063", "031", "031"}) + "0100 0120 0300 ");
  mousePresent = MousePresence::notUsable;
  ScriptRecorder recorder;
  ReadSettings();
  EXPECT_TRUE(recorder.waits.empty());
  EXPECT_EQ(displayAttributes.borderLines, 49);
  EXPECT_EQ(displayAttributes.regularText, 63);
  EXPECT_EQ(displayAttributes.regularBackground, 3);
  EXPECT_EQ(settings.keyDelay, 300);
  EXPECT_EQ(mouseState.verticalSpeedToApply, 100);
  EXPECT_EQ(mouseState.horizontalSpeedToApply, 120);
  // Kept for the next write, though no driver holds them.
  EXPECT_EQ(mouseState.verticalSpeedRead, 100);
  EXPECT_EQ(mouseState.horizontalSpeedRead, 120);
}

// Whatever the file holds, the colours in force afterwards must be readable, by way of the scheme
// choice if need be. In the last case the regular text is 1024, whose low eight bits are 0, black
// on black, and the key delay 9999 is too large as well.
TEST_F(SettingsTest, DamagedFilesNeverGiveUnreadableColours) {
  const std::string damaged[] = {
      "",
      schemeTwo.substr(0, 7),
      std::string("\x80\x81\x82\x83\x00\x11\x22", 7) + std::string(60, '\x07'),
      AttributeBytes({"000", "000", "000", "000", "000", "000"}) + "0050 0050 0151 ",
      AttributeBytes({"300", "001", "999", "1024", "079", "126"}) + "0050 0050 9999 ",
  };
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    WriteFileBytes(SettingsPath(), bytes);
    // Settings are global, so they are reset for each file; otherwise a good key delay from the
    // round before could hide a bad one.
    settings = Settings{};
    mousePresent = MousePresence::notUsable;
    ScriptRecorder recorder;
    recorder.answers = {[] { HeadlessKey('1'); }};
    ReadSettings();
    for (int attribute :
         {displayAttributes.borderLines, displayAttributes.primaryHighlight, displayAttributes.regularText,
          displayAttributes.titleBars, displayAttributes.secondaryHighlight}) {
      EXPECT_TRUE(Readable(attribute)) << attribute;
    }
    EXPECT_GE(settings.keyDelay, 1);
    EXPECT_LE(settings.keyDelay, 1000);
  }
}

// Each number is 256 above one of scheme two, so 283 acts as 27 and 382 as 126. The colours are
// therefore readable and nothing is asked. The file ends after the attributes, which leaves the
// key delay at 151.
TEST_F(SettingsTest, OutOfRangeAttributesOfAReadableFileActThroughTheirLowBits) {
  WriteFileBytes(SettingsPath(), AttributeBytes({"283", "001", "318", "287", "335", "382"}));
  ScriptRecorder recorder;
  ReadSettings();
  EXPECT_TRUE(recorder.waits.empty());
  ExpectAttributes(Attributes(27, 62, 31, 79, 126));
  EXPECT_EQ(settings.keyDelay, 151);
}

// Esc leaves ReadSettings by a ProgramExit exception, so the line after the call is reached only
// if the choice let the reader go on. No file may be written on this way out, or the next start
// would no longer count as a first run.
TEST_F(SettingsTest, EscAtTheFirstRunsChoiceEndsTheProgramWithStatusOne) {
  SetHeadlessExhaustedHandler([] { HeadlessKey(27); });
  try {
    ReadSettings();
    ADD_FAILURE() << "the first run went on without a scheme";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  // The handler is shared by later tests and would go on pressing Esc for them.
  SetHeadlessExhaustedHandler(nullptr);
  EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
}

// The folder is locked, not the file. Values in memory are changed first, so the file would differ
// from the old bytes if any part of the write got through.
TEST_F(SettingsTest, AWriteThatFailsSaysSoOnRowOneAndKeepsTheOldFile) {
  std::string folder = std::filesystem::path(SettingsPath()).parent_path().string();
  std::string old = schemeTwo + "0050 0050 0151 ";
  WriteFileBytes(SettingsPath(), old);
  ASSERT_TRUE(MakeUnwritable(folder)) << "cannot make the settings folder unwritable here";
  settings.keyDelay = 1;
  SetAttributeText(settings.attributeText, borderLinesText, 3);
  ClearWindow();
  ScriptRecorder recorder;
  WriteSettings();
  // The lock is lifted before the first ASSERT, which may leave the test early and would otherwise
  // leave a folder that cannot be cleaned up.
  MakeWritable(folder);
  ASSERT_EQ(recorder.waits.size(), 1u);
  // The error number: 1 where the folder is immutable, 13 where its mode forbids the write.
  std::string message = recorder.waits[0].Text(1, 1, 38);
  EXPECT_TRUE(message == "error 1 opening qv.cfg...press a key  " ||
              message == "error 13 opening qv.cfg...press a key ")
      << message;
  EXPECT_EQ(recorder.waits[0].Text(2), std::string(80, ' '));
  EXPECT_EQ(ReadFileBytes(SettingsPath()), old);
  EXPECT_EQ(std::filesystem::directory_iterator(folder)->path().filename(), "qv.cfg");
}

// XDG_CONFIG_HOME points at a plain file, so no folder can be made below it. The process number in
// its name keeps runs at the same time apart. The first key chooses a scheme and the second
// answers the error message; the chosen colours must then be in force although nothing was saved.
TEST_F(SettingsTest, AFolderThatCannotBeCreatedGivesTheMessageAndTheSettingsStayInMemory) {
  std::string blocker = (std::filesystem::temp_directory_path() / ("qv-blocker-" + std::to_string(getpid()))).string();
  WriteFileBytes(blocker, "a file where a folder should be");
  ScopedVariable config("XDG_CONFIG_HOME", blocker.c_str());
  ScriptRecorder recorder;
  recorder.answers = {[] { HeadlessKey('3'); }, [] { HeadlessKey('x'); }};
  mousePresent = MousePresence::notUsable;
  ReadSettings();
  std::filesystem::remove(blocker);
  ASSERT_EQ(recorder.waits.size(), 2u);
  // A file stands in the folder's place: "not a directory".
  EXPECT_EQ(recorder.waits[1].Text(1, 1, 38), "error 20 opening qv.cfg...press a key ");
  EXPECT_EQ(displayAttributes.regularText, 63);
}

// The places are tried in order: an absolute XDG_CONFIG_HOME, then HOME, then the user's entry in
// the password database. A relative XDG_CONFIG_HOME counts as if it were not set.
TEST(SettingsPlaceTest, WithoutHomeTheHomeComesFromThePasswordDatabase) {
  ScopedVariable config("XDG_CONFIG_HOME", nullptr);
  ScopedVariable home("HOME", nullptr);
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(ConfigDirectory(), std::string(entry->pw_dir) + "/.config/zuz");
  // This sets HOME a second time within the same scope. Destructors run in reverse order, so HOME
  // is first unset again and then gets the value it had before the test.
  ScopedVariable otherHome("HOME", "/somewhere/else");
  EXPECT_EQ(SettingsPath(), "/somewhere/else/.config/zuz/qv.cfg");
  ScopedVariable relative("XDG_CONFIG_HOME", "not/absolute");
  EXPECT_EQ(SettingsPath(), "/somewhere/else/.config/zuz/qv.cfg");
}
