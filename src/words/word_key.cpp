// SPDX-License-Identifier: GPL-3.0-or-later
// Word keys: letters of code page 437 in small letters.
#include "words/word_key.h"

#include "platform/cp437.h"

namespace {

// The small letter of a code page 437 capital, the code itself otherwise.
unsigned char SmallCp437(unsigned char code) {
  if (code >= 'A' && code <= 'Z') return static_cast<unsigned char>(code - 'A' + 'a');
  switch (code) {
    case 0x80:
      return 0x87;  // C cedilla
    case 0x8E:
      return 0x84;  // A diaeresis
    case 0x8F:
      return 0x86;  // A ring
    case 0x90:
      return 0x82;  // E acute
    case 0x92:
      return 0x91;  // AE
    case 0x99:
      return 0x94;  // O diaeresis
    case 0x9A:
      return 0x81;  // U diaeresis
    case 0xA5:
      return 0xA4;  // N tilde
    default:
      return code;
  }
}

// Letters: a..z, A..Z, the accented letters 128 to 165 but the currency
// signs among them, and sharp s.
bool IsLetterCp437(unsigned char code) {
  if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z')) return true;
  if (code >= 0x80 && code <= 0xA5) return code < 0x9B || code > 0x9F;
  return code == 0xE1;
}

// The word without what stands before its first letter or digit and after
// its last, in small letters; empty when it holds no letter.
std::string SmallBareWord(std::string_view text) {
  auto isWordByte = [](unsigned char code) { return IsLetterCp437(code) || (code >= '0' && code <= '9'); };
  size_t first = 0, last = text.size();
  while (first < last && !isWordByte(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && !isWordByte(static_cast<unsigned char>(text[last - 1]))) --last;
  std::string small;
  bool letter = false;
  for (size_t i = first; i < last; ++i) {
    unsigned char code = static_cast<unsigned char>(text[i]);
    letter = letter || IsLetterCp437(code);
    small += static_cast<char>(SmallCp437(code));
  }
  return letter ? Cp437ToUtf8(small) : "";
}

}  // namespace

std::string WordKey(std::string_view form, std::string_view root) {
  std::string key = SmallBareWord(root);
  return key.empty() ? SmallBareWord(form) : key;
}

std::string Utf8WordKey(std::string_view word) { return WordKey(Utf8ToCp437(word), ""); }

std::string LanguageKey(std::string_view language) {
  size_t first = language.find_first_not_of(' '), last = language.find_last_not_of(' ');
  if (first == std::string_view::npos) return "";
  std::string small;
  for (char c : language.substr(first, last - first + 1))
    small += static_cast<char>(SmallCp437(static_cast<unsigned char>(c)));
  return Cp437ToUtf8(small);
}
