// SPDX-License-Identifier: GPL-3.0-or-later
// Title text as qvtool prints it: UTF-8 for a terminal or a file, its
// control characters shown as the reader shows them.
#pragma once

#include <string>
#include <string_view>

std::string Printable(const std::string& text);
// Writes what Printable makes of text at out, which has room for four
// bytes for each byte of text; returns the end of what it wrote.
char* AppendPrintable(char* out, std::string_view text);
// The most bytes AppendPrintable writes for one byte of text.
constexpr size_t printableBytesPerByte = 4;
