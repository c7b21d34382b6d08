// SPDX-License-Identifier: GPL-3.0-or-later
// Letters, capitals and punctuation of UTF-8 words, in every script: the
// letter classes and the case mappings are ICU's.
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
// The text in Unicode's composed form (NFC): a letter and the combining
// marks after it become the one character that holds them where there is
// one ("e" and U+0301 become "é"). Text already composed, and bytes that
// are not UTF-8, stay byte for byte as they are.
std::string Composed(std::string_view text);
// A letter (of any script, combining marks not counted) or a decimal digit.
bool IsLetterOrDigit(char32_t c);
// A capital letter, and a small one; a letter without case is neither.
bool IsUpper(char32_t c);
bool IsLower(char32_t c);
bool HasLetterOrDigit(const std::string& text);
// The text in small letters, by the full mapping of Unicode, in which a
// letter may take more bytes than before; malformed sequences become U+FFFD.
std::string LowerCase(const std::string& utf8);
// The text with its first letter small (a capital or a title case letter),
// but for the English "I".
std::string LowerFirst(const std::string& text);
// The word's text without the punctuation before it ("¿", "«", "(").
std::string WithoutOpeners(const std::string& word);
// The word's text without the punctuation before and after it; the
// combining marks after its last letter stay.
std::string BareWord(const std::string& word);
