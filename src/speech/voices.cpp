// SPDX-License-Identifier: GPL-3.0-or-later
// The language names and codes of the Titles, each row one espeak-ng voice.
// Galician has no voice in espeak-ng: a Title in it is told so rather than
// read in a neighbour's sounds.
#include "speech/voices.h"

#include <algorithm>
#include <initializer_list>

#include "platform/cp437.h"

namespace {

struct VoiceRow {
  const char* voice;
  std::initializer_list<const char*> names;  // lower case, UTF-8
};

const VoiceRow voiceRows[] = {
    {"es", {"spanish", "español", "espanol", "castellano", "castilian", "es", "spa"}},
    {"ca", {"catalan", "català", "catala", "ca", "cat"}},
    {"eu", {"basque", "euskara", "euskera", "eu", "eus", "baq"}},
    {"fr-fr", {"french", "français", "francais", "fr", "fra", "fre"}},
    {"it", {"italian", "italiano", "it", "ita"}},
    {"pt", {"portuguese", "português", "portugues", "pt", "por"}},
    {"de", {"german", "deutsch", "de", "deu", "ger"}},
    {"en-gb", {"english", "en", "eng"}},
};

// Lower case for the letters of the names: A-Z and the Latin-1 capitals.
char32_t FoldCase(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  return c;
}

std::u32string Folded(std::string_view utf8) {
  std::u32string folded;
  for (size_t position = 0; position < utf8.size();) folded += FoldCase(DecodeUtf8(utf8, position));
  size_t first = folded.find_first_not_of(U' ');
  if (first == std::u32string::npos) return U"";
  return folded.substr(first, folded.find_last_not_of(U' ') - first + 1);
}

}  // namespace

std::string VoiceForLanguage(std::string_view language) {
  std::u32string name = Folded(Cp437ToUtf8(language.substr(0, language.find('\0'))));
  if (name.empty()) return "";
  for (const VoiceRow& row : voiceRows) {
    for (const char* candidate : row.names)
      if (Folded(candidate) == name) return row.voice;
  }
  return "";
}

std::vector<std::string> MappedVoices() {
  std::vector<std::string> voices;
  for (const VoiceRow& row : voiceRows) voices.emplace_back(row.voice);
  return voices;
}
