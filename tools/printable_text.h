// SPDX-License-Identifier: GPL-3.0-or-later
// Title text as qvtool prints it: UTF-8 for a terminal or a file, its
// control characters shown as the reader shows them.
#pragma once

#include <string>

std::string Printable(const std::string& text);
// Writes what Printable makes of text at out, which has room for four
// bytes for each byte of text; returns the end of what it wrote.
char* AppendPrintable(char* out, const std::string& text);
// The count of bytes AppendPrintable writes for text; its moves may touch
// printableBytesPerByte - 1 bytes more.
size_t PrintableSize(const std::string& text);
// The most bytes AppendPrintable writes for one byte of text.
constexpr size_t printableBytesPerByte = 4;
