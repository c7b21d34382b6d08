// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 437: the glyph of every character byte, and the conversions
// between its bytes and UTF-8 text.
#pragma once

#include <string>
#include <string_view>

extern const char32_t cp437Glyphs[256];

// The byte for a Unicode character, or -1 when code page 437 has none.
// Control characters below 32 and 127 map to themselves.
int UnicodeToCp437(char32_t character);
std::string Cp437ToUtf8(std::string_view text);
// Converts UTF-8 text; characters code page 437 cannot hold, and malformed
// sequences, are counted in dropped (when given) and left out.
std::string Utf8ToCp437(std::string_view text, int* dropped = nullptr);
// Decodes one UTF-8 character at text[position], advancing position;
// returns 0xFFFD for a malformed sequence.
char32_t DecodeUtf8(std::string_view text, size_t& position);
void AppendUtf8(std::string& out, char32_t character);
// The capital of a..z, any other code as it is: the letters above 127 have
// no case mapping the C library knows in code page 437.
inline int UpperCaseCp437(int code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }
