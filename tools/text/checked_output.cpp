// SPDX-License-Identifier: GPL-3.0-or-later
// Checked output of the authoring tool.
#include "checked_output.h"

#include <cstdio>
#include <cstring>

#include "platform/files.h"

std::string WriteFailure(const std::string& output, int errorNumber) {
  return "cannot write " + output + ": " + std::strerror(errorNumber);
}

int PrintResult(std::string_view text) {
  int error = WriteStandardOutput(text);
  if (error == 0) return 0;
  std::fprintf(stderr, "qvtool: %s\n", WriteFailure("standard output", error).c_str());
  return 1;
}
