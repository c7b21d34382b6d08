// SPDX-License-Identifier: GPL-3.0-or-later
// Letters, capitals and punctuation of UTF-8 words.
#include "utf8_text.h"

#include "platform/cp437.h"

// Sorts code points into letters, capitals and small letters by fixed ranges, independent of the
// locale, and tests, trims and lowers UTF-8 words with the result. The trimming functions and
// LowerCase decode the text to code points and encode it again, so a letter of several bytes is
// handled whole. Lowering covers ASCII and the Latin-1 capitals, which lie 0x20 below their small
// letters.
bool IsLetterOrDigit(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000);
}
bool IsUpper(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
bool IsLower(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7); }

std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> points;
  // DecodeUtf8 moves i past what it reads, so the loop has no step of its own.
  for (size_t i = 0; i < text.size();) points.push_back(DecodeUtf8(text, i));
  return points;
}

bool HasLetterOrDigit(const std::string& text) {
  for (char32_t c : CodePoints(text))
    if (IsLetterOrDigit(c)) return true;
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
  for (char32_t c : CodePoints(text)) AppendUtf8(lower, IsUpper(c) ? c + 0x20 : c);
  return lower;
}

std::string BareWord(const std::string& word) {
  std::vector<char32_t> points = CodePoints(word);
  // The range first to last, last excluded, shrinks from both ends; marks inside stay. "(don't!)"
  // gives "don't", and a word of marks alone gives an empty string.
  size_t first = 0, last = points.size();
  while (first < last && !IsLetterOrDigit(points[first])) ++first;
  while (last > first && !IsLetterOrDigit(points[last - 1])) --last;
  std::string bare;
  for (size_t i = first; i < last; ++i) AppendUtf8(bare, points[i]);
  return bare;
}

std::string WithoutOpeners(const std::string& word) {
  std::vector<char32_t> points = CodePoints(word);
  size_t first = 0;
  while (first < points.size() && !IsLetterOrDigit(points[first])) ++first;
  std::string text;
  for (size_t i = first; i < points.size(); ++i) AppendUtf8(text, points[i]);
  return text;
}
