// SPDX-License-Identifier: GPL-3.0-or-later
// The real espeak-ng, run with the reader's own command line for every
// voice a language is mapped to, writes a WAV file as long as a sentence of
// that language takes at the speed asked for.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "scoped_variable.h"
#include "speech/speech.h"
#include "speech/voices.h"
#include "speech_support.h"

namespace {

// Eight words in each language.
const std::map<std::string, std::string> sentences = {
    {"es", "El gato negro duerme en la casa grande."},
    {"ca", "El gat negre dorm a la casa gran ara."},
    {"eu", "Katu beltza etxe handian lo dago gaur goizean."},
    {"fr-fr", "Le chat noir dort dans la grande maison."},
    {"it", "Il gatto nero dorme nella casa grande oggi."},
    {"pt", "O gato preto dorme na casa grande hoje."},
    {"de",
     "Die schwarze Katze schl\xC3\xA4"
     "ft im gro\xC3\x9F"
     "en Haus."},
    {"en-gb", "The black cat sleeps in the big house."},
};
constexpr int wordsPerSentence = 8;

// Seconds of sound in a PCM WAV file; negative when it is not one.
double WavSeconds(const std::string& bytes) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return -1;
  uint32_t byteRate = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    std::string id = bytes.substr(at, 4);
    if (id == "fmt " && at + 20 <= bytes.size()) std::memcpy(&byteRate, bytes.data() + at + 16, 4);
    // espeak-ng writes the data chunk's size only when the file is closed;
    // what follows the header is the sound either way.
    if (id == "data") return byteRate == 0 ? -1 : double(bytes.size() - at - 8) / byteRate;
    at += 8 + size;
  }
  return -1;
}

TEST(SpeechWav, EveryMappedVoiceSpeaksASentenceInPlausibleTime) {
  std::string program = FindOnPath(speechProgram);
  if (program.empty()) GTEST_SKIP() << "espeak-ng is not installed (scripts/setup.sh installs it)";
  ScratchFolder folder;
  // The sound library keeps its runtime files in XDG_RUNTIME_DIR, else in a
  // folder of its own in /tmp that nothing removes.
  ScopedVariable runtime("XDG_RUNTIME_DIR", folder.path.string());
  for (const std::string& voice : MappedVoices()) {
    ASSERT_TRUE(sentences.count(voice)) << "no sample sentence for " << voice;
    for (int speed : {80, 160, 450}) {
      std::string wav = folder.File(voice + std::to_string(speed) + ".wav");
      std::vector<std::string> arguments = SpeechArguments(voice, speed);
      arguments.insert(arguments.end(), {"-w", wav});
      int pid = StartChild(program, arguments, sentences.at(voice));
      ASSERT_GT(pid, 0);
      ASSERT_TRUE(AwaitChildEnd(pid)) << voice;
      double seconds = WavSeconds(ReadText(wav));
      double expected = wordsPerSentence * 60.0 / speed;
      EXPECT_GT(seconds, expected * 0.5) << voice << " at " << speed;
      EXPECT_LT(seconds, expected * 2.0) << voice << " at " << speed;
    }
  }
}

}  // namespace
