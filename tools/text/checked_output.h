// SPDX-License-Identifier: GPL-3.0-or-later
// What a qvtool command prints as its result goes out here, whole and
// checked: output that cannot be written is an error with its reason, never
// silence with status 0.
#pragma once

#include <string>
#include <string_view>

// "cannot write OUTPUT: REASON", the reason being the error number's text.
std::string WriteFailure(const std::string& output, int errorNumber);
// Writes text to standard output and closes it: 0, or 1 after
// "qvtool: cannot write standard output: REASON" on standard error.
int PrintResult(std::string_view text);
