// SPDX-License-Identifier: GPL-3.0-or-later
// Text of a Title made safe to print: a control character in a Title must
// not reach a terminal, where it could move the cursor, set the window
// title or clear the screen, nor break a line or a field of a table.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 text with every control character shown as the reader shows it:
// bytes 1 to 31 and 127 as the glyphs of code page 437 (U+263A "☺" for 1,
// U+25D9 "◙" for a line feed, U+2302 "⌂" for 127), NUL as a blank, and the
// C1 controls U+0080 to U+009F, which code page 437 has no glyph for, as
// U+FFFD "�"; so is a byte that is not UTF-8.
std::string ShowControlCharacters(std::string_view utf8);
