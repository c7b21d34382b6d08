// SPDX-License-Identifier: GPL-3.0-or-later
// Letters, capitals and punctuation of UTF-8 words, read in place: these
// run for every word of a long text, so none builds a list of characters.
#include "utf8_text.h"

#include "platform/cp437.h"

bool IsLetterOrDigit(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000);
}
bool IsUpper(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
bool IsLower(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7); }

std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> points;
  for (size_t i = 0; i < text.size();) points.push_back(DecodeUtf8(text, i));
  return points;
}

std::string Recoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) AppendUtf8(out, DecodeUtf8(text, i));
  return out;
}

bool FindNonUtf8(std::string_view text, size_t& line, size_t& column) {
  line = column = 1;
  for (size_t i = 0; i < text.size();) {
    size_t at = i;
    char32_t c = DecodeUtf8(text, i);
    if (c == 0xFFFD && text.compare(at, 3, "\xEF\xBF\xBD") != 0) return true;
    if (c == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return false;
}

bool HasLetterOrDigit(const std::string& text) {
  for (size_t i = 0; i < text.size();)
    if (IsLetterOrDigit(DecodeUtf8(text, i))) return true;
  return false;
}

std::string LowerFirst(const std::string& text) {
  if (text.empty() || text == "I" || text.rfind("I ", 0) == 0) return text;
  size_t position = 0;
  char32_t first = DecodeUtf8(text, position);
  if (!IsUpper(first)) return text;
  std::string lower;
  AppendUtf8(lower, first + 0x20);
  return lower + text.substr(position);
}

std::string LowerCase(const std::string& text) {
  std::string lower;
  lower.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t c = DecodeUtf8(text, i);
    AppendUtf8(lower, IsUpper(c) ? c + 0x20 : c);
  }
  return lower;
}

std::string BareWord(const std::string& word) {
  // From the first letter or digit to the end of the last.
  size_t first = word.size(), last = 0;
  for (size_t i = 0; i < word.size();) {
    size_t at = i;
    if (!IsLetterOrDigit(DecodeUtf8(word, i))) continue;
    if (first == word.size()) first = at;
    last = i;
  }
  return first < last ? Recoded(std::string_view(word).substr(first, last - first)) : "";
}

std::string WithoutOpeners(const std::string& word) {
  for (size_t i = 0; i < word.size();) {
    size_t at = i;
    if (IsLetterOrDigit(DecodeUtf8(word, i))) return Recoded(std::string_view(word).substr(at));
  }
  return "";
}
