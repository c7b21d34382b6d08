// SPDX-License-Identifier: GPL-3.0-or-later
// Checked output of the authoring tool.
#include "checked_output.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "control_glyphs.h"
#include "platform/files.h"

std::string WriteFailure(const std::string& output, int errorNumber) {
  return "cannot write " + output + ": " + std::strerror(errorNumber);
}

std::string OutputFileFault(const std::string& path) {
  struct stat info;
  // A path that stat cannot reach is no fault here, which covers a file not yet there. stat
  // follows links, so a link to a regular file passes.
  if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return "";
  return "cannot write " + path +
         (S_ISDIR(info.st_mode) ? ": it is a folder" : ": it is there and is not a regular file");
}

void PrintMessage(const std::string& message) {
  std::fprintf(stderr, "qvtool: %s\n", ShowControlCharacters(message).c_str());
}

int PrintResult(std::string_view text) {
  // Gives 0 or an error number, which WriteFailure turns into the system's text.
  int error = WriteStandardOutput(text);
  if (error == 0) return 0;
  PrintMessage(WriteFailure("standard output", error));
  return 1;
}
