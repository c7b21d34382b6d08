// SPDX-License-Identifier: GPL-3.0-or-later
// Reading aloud: the voice of a Title's language, the words a segment and
// a word give, the speed file, what a request to speak comes to, and the
// notice of row 25.
#include "speech/speech.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "display/status_message.h"
#include "reading_fixture.h"
#include "speech/speech_settings.h"
#include "speech/speech_text.h"
#include "speech/voices.h"
#include "speech_support.h"

namespace {

// Follows speech from a Title's language and words down to a running child process. The first
// tests call pure functions: the voice lookup, the text taken from segments and words, and the
// decoding of the speed file. The later ones touch the outside world through scoped environment
// variables, which lead the settings to a scratch folder and the synthesiser to a shell script
// that records its arguments and input. Language names arrive in code page 437 while the text to
// speak is UTF-8, so the two kinds of escapes must not be mixed. One speech runs at a time, and
// the speed settings and the speech process are global state that the fixtures reset.
TEST(VoiceForLanguage, NamesOwnNamesAndCodesInAnyCase) {
  struct Case {
    const char* language;  // code page 437, as the information block holds it
    const char* voice;
  } cases[] = {
      {"Spanish", "es"},
      {"Espa\xA4ol", "es"},
      {"ESPA\xA5OL", "es"},
      {" es ", "es"},
      {"spa", "es"},
      {"Catal\x85", "ca"},
      {"CATALAN", "ca"},
      {"Euskara", "eu"},
      {"baq", "eu"},
      {"Fran\x87"
       "ais",
       "fr-fr"},
      {"FRAN\x80"
       "AIS",
       "fr-fr"},
      {"fr", "fr-fr"},
      {"Italiano", "it"},
      {"Portugu\x88s", "pt"},
      {"por", "pt"},
      {"Deutsch", "de"},
      {"ger", "de"},
      {"English", "en-gb"},
      {"eng", "en-gb"},
      // No voice: blank, garbage, a language espeak-ng cannot speak, a
      // name with more after it.
      {"", ""},
      {"     ", ""},
      {"\x01\xFE\xDB!", ""},
      {"Galego", ""},
      {"Galician", ""},
      {"Klingon", ""},
      {"Spanish2", ""},
      {"es es", ""},
  };
  // A name must match as a whole once outer blanks are dropped, and case is ignored for accented
  // letters too: A4 and A5 are the small and capital n with tilde. Some literals in the table are
  // split because a hex escape would otherwise swallow a following letter such as the a of "ais".
  for (const Case& c : cases) EXPECT_EQ(VoiceForLanguage(c.language), c.voice) << c.language;
}

// The view covers all 16 bytes, so the zero byte after the name has to end it; the two x behind it
// would otherwise spoil the match.
TEST(VoiceForLanguage, ReadsNoFurtherThanTheFieldsEnd) {
  const char field[16] = {'G', 'e', 'r', 'm', 'a', 'n', '\0', 'x', 'x'};
  EXPECT_EQ(VoiceForLanguage(std::string_view(field, sizeof field)), "de");
}

TEST(MappedVoices, EveryVoiceOnce) {
  std::vector<std::string> voices = MappedVoices();
  EXPECT_EQ(voices.size(), 8u);
  // Sorting brings equal voices together, which adjacent_find needs in order to see a duplicate.
  std::sort(voices.begin(), voices.end());
  EXPECT_EQ(std::adjacent_find(voices.begin(), voices.end()), voices.end());
}

// Segments that start inside lines, run over lines, and a blank line.
FixtureTitle SpeechTitle() {
  FixtureTitle title;
  title.lines = {"Uno dos. Tres",
                 "cuatro ni\xA4o. \xAD"
                 "Seis?",
                 "", "     Siete ocho. ... !",
                 "\x01"
                 "raro"};
  // The counts must add up to the words in the lines: 3 + 3 + 0 + 4 + 1 = 11, and 2 + 3 + 1 + 2 +
  // 2 + 1 = 11. With two segments to a block, the six spread over three blocks.
  title.segmentWords = {2, 3, 1, 2, 2, 1};
  title.segmentsPerBlock = 2;
  return title;
}

class SpeechTextTest : public ReadingTest {};

TEST_F(SpeechTextTest, ASegmentIsItsWordsAsShown) {
  OpenFixtureTitle(SpeechTitle());
  struct Case {
    int segment;
    const char* text;
    int wordCount;
  } cases[] = {
      {1, "Uno dos.", 2},      {2, "Tres cuatro ni\xC3\xB1o.", 3},
      {3, "\xC2\xA1Seis?", 1}, {4, "Siete ocho.", 2},
      {5, "... !", 2},         {6, " raro", 1},  // a control character is a blank to the synthesiser
  };
  // Segment 2 takes its first word from one line and the others from the next, joined by a single
  // blank. The indent before segment 4 is dropped.
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentSpeechText(c.segment), c.text) << c.segment;
    // The record is the segment's again, whatever was fetched meanwhile.
    EXPECT_EQ(segmentRecord.wordCount, c.wordCount) << c.segment;
  }
  // Segments count from 1, so 0 and 7 lie just outside the six and give an empty text, not an
  // error.
  EXPECT_EQ(SegmentSpeechText(0), "");
  EXPECT_EQ(SegmentSpeechText(7), "");
}

TEST_F(SpeechTextTest, AWordIsItsTokenAlone) {
  OpenFixtureTitle(SpeechTitle());
  EXPECT_EQ(WordSpeechText(2, 1), "Tres");
  EXPECT_EQ(WordSpeechText(2, 3), "ni\xC3\xB1o.");
  EXPECT_EQ(WordSpeechText(4, 2), "ocho.");
  // Segment 2 has three words, counted from 1; 4 and 0 miss on either side.
  EXPECT_EQ(WordSpeechText(2, 4), "");
  EXPECT_EQ(WordSpeechText(2, 0), "");
}

TEST_F(SpeechTextTest, WithoutATitleThereIsNothing) {
  EXPECT_EQ(SegmentSpeechText(1), "");
  EXPECT_EQ(WordSpeechText(1, 1), "");
}

TEST(HasWordsToSay, LettersOrDigitsAnywhere) {
  EXPECT_TRUE(HasWordsToSay("a"));
  EXPECT_TRUE(HasWordsToSay("... 1984 ..."));
  EXPECT_TRUE(HasWordsToSay("\xC2\xA1\xC3\xB1!"));  // ¡ñ!
  EXPECT_TRUE(HasWordsToSay("\xCE\xB1"));           // α
  EXPECT_FALSE(HasWordsToSay(""));
  EXPECT_FALSE(HasWordsToSay("... !"));
  // These are multi-byte characters as well, so a byte above 127 is not enough to count as a
  // letter; the text has to be decoded.
  EXPECT_FALSE(HasWordsToSay("\xC2\xBF\xE2\x80\x94\xC2\xBB"));  // ¿—»
}

TEST(SpeechSettingsCodec, OneNumberInRangeOrTheBuiltInSpeed) {
  struct Case {
    std::string bytes;
    int speed;
  } cases[] = {
      {"160\n", 160},
      {"80", 80},
      {"450\n", 450},
      {"  200 \r\n", 200},
      {"79\n", 160},
      {"451", 160},
      {"", 160},
      {"\n", 160},
      {"abc", 160},
      {"200x", 160},
      {"2 00", 160},
      {"-200", 160},
      {"0300", 300},
      {"00000300", 160},
      {std::string(3, '\0'), 160},
      {"999999999999999999", 160},
      {std::string(17, ' ') + "200", 160},
  };
  // Both limits are inclusive: 80 and 450 are taken, 79 and 451 give 160. Blanks and line ends
  // around the number are allowed, anything else is not. Leading zeros pass in "0300" but not in
  // the eight digits of "00000300".
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(DecodeSpeechSettings(bytes).wordsPerMinute, c.speed) << c.bytes;
  }
  for (int speed : {slowestSpeech, builtInSpeechSpeed, 333, fastestSpeech})
    EXPECT_EQ(DecodeSpeechSettings(EncodeSpeechSettings({speed})).wordsPerMinute, speed);
}

class SpeechSettingsFileTest : public ::testing::Test {
 protected:
  // The speed is global, so it is reset on both sides of a test: no test inherits a speed or
  // leaves one behind.
  void SetUp() override { speechSettings = SpeechSettings{}; }
  void TearDown() override { speechSettings = SpeechSettings{}; }
  ScratchFolder config;
  // Must stay below config, whose path it reads: members are built in the order they are declared.
  ScopedVariable home{"XDG_CONFIG_HOME", config.path.string()};
};

TEST_F(SpeechSettingsFileTest, KeptBesideTheSettingsFileWhichItLeavesAlone) {
  std::filesystem::create_directories(config.path / "zuz");
  std::string settingsFile = config.Write("zuz/qv.cfg", "027001062023079126  0050 0050 0151 ");
  speechSettings.wordsPerMinute = 300;
  EXPECT_EQ(SaveSpeechSettings(), 0);
  EXPECT_EQ(SpeechSettingsPath(), config.File("zuz/speech.cfg"));
  EXPECT_EQ(ReadText(config.File("zuz/speech.cfg")), "300\n");
  EXPECT_EQ(ReadText(settingsFile), "027001062023079126  0050 0050 0151 ");
  // Forgets the speed in memory, so the 300 checked next can only have come from the file.
  speechSettings = SpeechSettings{};
  LoadSpeechSettings();
  EXPECT_EQ(speechSettings.wordsPerMinute, 300);
}

TEST_F(SpeechSettingsFileTest, ADamagedOrMissingFileGivesTheBuiltInSpeedAndStays) {
  // Differs from the built-in speed, so a load that left the old value standing would be noticed.
  speechSettings.wordsPerMinute = 300;
  LoadSpeechSettings();  // no file yet
  EXPECT_EQ(speechSettings.wordsPerMinute, builtInSpeechSpeed);
  EXPECT_FALSE(std::filesystem::exists(config.File("zuz/speech.cfg")));
  std::filesystem::create_directories(config.path / "zuz");
  // The length of 4 keeps the zero byte inside the string, and the split keeps the digit 0 from
  // becoming part of the escape before it.
  std::string damaged = std::string(
                            "2\xFF\x00"
                            "0",
                            4) +
                        std::string(40, 'z');
  config.Write("zuz/speech.cfg", damaged);
  speechSettings.wordsPerMinute = 300;
  LoadSpeechSettings();
  EXPECT_EQ(speechSettings.wordsPerMinute, builtInSpeechSpeed);
  // Loading only reads: the damaged bytes are not replaced by a default.
  EXPECT_EQ(ReadText(config.File("zuz/speech.cfg")), damaged);
}

TEST_F(SpeechSettingsFileTest, AFolderInThePlaceOfTheFileIsAnError) {
  std::filesystem::create_directories(config.path / "zuz/speech.cfg");
  EXPECT_NE(SaveSpeechSettings(), 0);
  LoadSpeechSettings();
  EXPECT_EQ(speechSettings.wordsPerMinute, builtInSpeechSpeed);
}

// Requests to speak with a stand-in synthesiser first on PATH and a sound
// server named.
class SpeakTest : public ::testing::Test {
 protected:
  // The script would otherwise sleep for up to 30 seconds after the test. This runs before the
  // members are destroyed, while the script's folder and the environment are still in place.
  void TearDown() override { StopSpeech(); }
  StandInSynthesiser standIn;
  ScratchFolder runtime;
  ScopedVariable path{"PATH", standIn.Path()};
  // Naming a server is enough for Speak to go ahead; nothing has to answer at this address, as the
  // script plays no sound.
  ScopedVariable server{"PULSE_SERVER", "unix:/nowhere"};
  // An empty folder, so that the sound server socket of whoever runs the tests can't be found
  // there.
  ScopedVariable runtimeFolder{"XDG_RUNTIME_DIR", runtime.path.string()};
};

TEST_F(SpeakTest, StartsTheVoiceOfTheLanguageAtTheSpeedWithTheTextOnItsInput) {
  EXPECT_EQ(Speak("Espa\xA4ol", "Hola, ni\xC3\xB1o.", 210), SpeechOutcome::speaking);
  EXPECT_TRUE(Speaking());
  // The script writes its arguments only after its input has ended. If Speak left the pipe open,
  // this would wait ten seconds and come back with empty arguments.
  HeardText heard = standIn.Heard();
  EXPECT_EQ(heard.text, "Hola, ni\xC3\xB1o.");
  EXPECT_EQ(heard.arguments, "-v es -s 210 -b 1 --stdin ");
  StopSpeech();
  EXPECT_FALSE(Speaking());
  EXPECT_EQ(SpeechProcess(), 0);
}

TEST_F(SpeakTest, ASecondRequestEndsTheFirst) {
  ASSERT_EQ(Speak("Spanish", "uno", 160), SpeechOutcome::speaking);
  int first = SpeechProcess();
  // Waits until the first child has written its record and then clears it. Both children write to
  // the same files, so the check for "dos" could otherwise read the first one's text.
  standIn.Heard();
  ASSERT_EQ(Speak("Spanish", "dos", 160), SpeechOutcome::speaking);
  EXPECT_NE(SpeechProcess(), first);
  EXPECT_EQ(standIn.Heard().text, "dos");
  // Five seconds is far below the script's sleep of 30, so an end within that time means it was
  // stopped and did not just run out.
  EXPECT_TRUE(AwaitChildEnd(first, std::chrono::seconds(5)));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ProcessAlive(first) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Asks /proc instead of the child bookkeeping, as a second witness that the process is gone.
  EXPECT_FALSE(ProcessAlive(first));
}

TEST_F(SpeakTest, SaysWhyNothingIsSpoken) {
  ASSERT_EQ(Speak("Spanish", "uno", 160), SpeechOutcome::speaking);
  int running = SpeechProcess();
  // Clears the first child's record, which the last check of this test depends on.
  standIn.Heard();
  // Whatever the outcome, the speech before it has ended.
  EXPECT_EQ(Speak("Klingon", "uno", 160), SpeechOutcome::noVoice);
  EXPECT_TRUE(AwaitChildEnd(running, std::chrono::seconds(5)));
  EXPECT_EQ(Speak("", "uno", 160), SpeechOutcome::noVoice);
  EXPECT_EQ(Speak("Spanish", "\xC2\xBF... !", 160), SpeechOutcome::nothingToSay);
  EXPECT_EQ(Speak("Spanish", "", 160), SpeechOutcome::nothingToSay);
  EXPECT_FALSE(Speaking());
  {
    ScopedVariable noServer("PULSE_SERVER", std::nullopt);
    // With a sound device present there is audio even without a server, so the outcome can be
    // checked only on machines that have none.
    if (!std::filesystem::exists("/dev/snd") && !std::filesystem::exists("/dev/dsp")) {
      EXPECT_EQ(Speak("Spanish", "uno", 160), SpeechOutcome::noAudio);
    }
  }
  // The server is named again here, since the inner scope has ended, and the only folder on PATH
  // is empty. The missing program is therefore the sole obstacle.
  ScopedVariable noProgram("PATH", runtime.path.string());
  EXPECT_EQ(Speak("Spanish", "uno", 160), SpeechOutcome::noProgram);
  EXPECT_FALSE(standIn.Started());  // no child for any of them
}

class StatusMessageTest : public HeadlessTest {};

TEST_F(StatusMessageTest, ShownOverTheNotesBorderAndTakenAwayCellForCell) {
  DrawFrame();
  // Two bytes for each cell, character and attribute, so the comparison catches a wrong colour as
  // well as a wrong glyph.
  unsigned char before[screenColumns * 2];
  ReadRect({1, 25, screenColumns, 25}, before);
  ShowStatusMessage(std::string("no voice for Klingon"));
  // The notice starts at column 3 with a blank on each side: 20 letters and two blanks fill
  // columns 3 to 24.
  EXPECT_EQ(ScreenText(25, 3, 24), " no voice for Klingon ");
  EXPECT_EQ(CellAttribute(4, 25), displayAttributes.regularText);
  ClearStatusMessage();
  unsigned char after[screenColumns * 2];
  ReadRect({1, 25, screenColumns, 25}, after);
  EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
  ClearStatusMessage();  // none shown: nothing changes
  ReadRect({1, 25, screenColumns, 25}, after);
  EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
}

TEST_F(StatusMessageTest, ALongTextStopsBeforeTheCorner) {
  DrawFrame();
  std::string beyond = ScreenText(25, 45, 80);
  ShowStatusMessage(std::string(100, 'x'));
  // The text is cut to 40 letters; with its two blanks it ends at column 44, just short of the
  // frame's corner at 45.
  EXPECT_EQ(ScreenText(25, 3, 44), " " + std::string(40, 'x') + " ");
  EXPECT_EQ(ScreenText(25, 45, 80), beyond);
  // A second notice replaces the first; taking it away leaves the frame.
  ShowStatusMessage("speech needs the espeak-ng package");
  ClearStatusMessage();
  DrawFrame();
  std::string framed = ScreenText(25);
  ShowStatusMessage("no audio output");
  ClearStatusMessage();
  EXPECT_EQ(ScreenText(25), framed);
}

}  // namespace
