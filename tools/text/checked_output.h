// SPDX-License-Identifier: GPL-3.0-or-later
// What a qvtool command prints goes out here: its result whole and
// checked, so that output that cannot be written is an error with its
// reason, never silence with status 0; and its messages with every control
// character shown as the listings show it, so that an input quoted in one
// cannot move the cursor, set the window title or clear the screen.
#pragma once

#include <string>
#include <string_view>

// "cannot write OUTPUT: REASON", the reason being the error number's text.
std::string WriteFailure(const std::string& output, int errorNumber);
// Why a file cannot be written at path, where something other than a
// regular file stands that the rename of a whole-file write would replace
// ("cannot write PATH: it is a folder"); empty where a write may go.
std::string OutputFileFault(const std::string& path);
// "qvtool: MESSAGE" and a line end on standard error, the message's
// control characters shown as glyphs.
void PrintMessage(const std::string& message);
// Writes text to standard output and closes it: 0, or 1 after
// "qvtool: cannot write standard output: REASON" on standard error.
int PrintResult(std::string_view text);
