// SPDX-License-Identifier: GPL-3.0-or-later
// Letters, capitals and punctuation of UTF-8 words, for the Latin letters
// that code page 437 has.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<char32_t> CodePoints(const std::string& text);
// The text decoded and encoded again: as it is, but for each malformed
// sequence in it, which becomes U+FFFD.
std::string Recoded(std::string_view text);
// Where the first byte of text that is not UTF-8 stands: its line and its
// column in characters, both from 1; false when all of it is UTF-8.
bool FindNonUtf8(std::string_view text, size_t& line, size_t& column);
bool IsLetterOrDigit(char32_t c);
bool IsUpper(char32_t c);
bool IsLower(char32_t c);
bool HasLetterOrDigit(const std::string& text);
// The text with the capitals of the Latin letters that code page 437 has
// (A to Z, À to Þ) in small letters.
std::string LowerCase(const std::string& utf8);
// The text with its first letter small, but for the English "I".
std::string LowerFirst(const std::string& text);
// The word's text without the punctuation before it ("¿", "«", "(").
std::string WithoutOpeners(const std::string& word);
// The word's text without the punctuation before and after it.
std::string BareWord(const std::string& word);
