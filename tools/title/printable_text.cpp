// SPDX-License-Identifier: GPL-3.0-or-later
// Title text made printable: the whole rule, and a byte table made from it
// for long texts.
#include "printable_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "control_glyphs.h"
#include "source_json.h"

std::string Printable(const std::string& text) { return ShowControlCharacters(TitleTextToUtf8(text)); }

namespace {

// What Printable makes of each byte, which it turns into one character
// wherever the byte stands: at most four bytes of UTF-8.
struct PrintableByte {
  char utf8[printableBytesPerByte];
  size_t length;
};
const std::array<PrintableByte, 256>& PrintableBytes() {
  static const std::array<PrintableByte, 256> table = [] {
    std::array<PrintableByte, 256> bytes{};
    for (int b = 0; b < 256; ++b) {
      std::string shown = Printable(std::string(1, static_cast<char>(b)));
      bytes[static_cast<size_t>(b)].length = std::min(shown.size(), sizeof bytes[0].utf8);
      std::memcpy(bytes[static_cast<size_t>(b)].utf8, shown.data(), bytes[static_cast<size_t>(b)].length);
    }
    return bytes;
  }();
  return table;
}

}  // namespace

// Eight bytes that are all printable ASCII, which Printable leaves as they
// are, go in one move; the others one at a time through the table.
char* AppendPrintable(char* out, std::string_view text) {
  const std::array<PrintableByte, 256>& bytes = PrintableBytes();
  auto one = [&](char c) {
    const PrintableByte& shown = bytes[static_cast<uint8_t>(c)];
    std::memcpy(out, shown.utf8, sizeof shown.utf8);
    out += shown.length;
  };
  constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    // A byte below 0x20, or at 0x7F and above, sets its high bit here.
    if ((((w - 0x20 * ones) & ~w) | w | (w + ones)) & highs) {
      for (size_t j = i; j < i + 8; ++j) one(text[j]);
    } else {
      std::memcpy(out, &w, 8);
      out += 8;
    }
  }
  for (; i < text.size(); ++i) one(text[i]);
  return out;
}
