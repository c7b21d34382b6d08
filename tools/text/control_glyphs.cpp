// SPDX-License-Identifier: GPL-3.0-or-later
// Control characters shown as glyphs.
#include "control_glyphs.h"

#include "platform/cp437.h"

std::string ShowControlCharacters(std::string_view utf8) {
  std::string shown;
  // The size of utf8 is only a first guess: a one-byte control can become a three-byte glyph such
  // as U+263A, and shown then grows.
  shown.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = DecodeUtf8(utf8, i);
    if (c < 0x20 || c == 0x7F) {
      c = cp437Glyphs[c];
    } else if (c >= 0x80 && c < 0xA0) {
      c = 0xFFFD;
    }
    AppendUtf8(shown, c);
  }
  return shown;
}
