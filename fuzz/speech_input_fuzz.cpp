// SPDX-License-Identifier: GPL-3.0-or-later
// What reading aloud takes from files on arbitrary bytes: speech.cfg gives a
// speed in range that writes back and reads again the same, and a Title's
// language field gives a mapped voice or none.
#include <algorithm>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "platform/cp437.h"
#include "speech/speech_settings.h"
#include "speech/speech_text.h"
#include "speech/voices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SpeechSettings record = DecodeSpeechSettings(std::vector<uint8_t>(data, data + size));
  FUZZ_REQUIRE(record.wordsPerMinute >= slowestSpeech && record.wordsPerMinute <= fastestSpeech,
               "the speed of speech is 80 to 450");
  FUZZ_REQUIRE(DecodeSpeechSettings(EncodeSpeechSettings(record)).wordsPerMinute == record.wordsPerMinute,
               "a speech.cfg written reads back the same");
  std::string_view field(reinterpret_cast<const char*>(data), std::min<size_t>(size, 16));
  std::string voice = VoiceForLanguage(field);
  std::vector<std::string> voices = MappedVoices();
  FUZZ_REQUIRE(voice.empty() || std::find(voices.begin(), voices.end(), voice) != voices.end(),
               "a language gives a mapped voice or none");
  HasWordsToSay(Cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
