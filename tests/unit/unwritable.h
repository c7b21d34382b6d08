// SPDX-License-Identifier: GPL-3.0-or-later
// Files and folders that nothing may write to, for the tests of writes that
// fail. Root writes whatever the mode says, so an immutable file stops it;
// without root, or on a file system without that flag, the mode does.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

inline bool Chattr(const std::string& flag, const std::string& path) {
  std::string command = "chattr " + flag + " '" + path + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

// False when neither way works here.
inline bool MakeUnwritable(const std::string& path) {
  if (Chattr("+i", path)) return true;
  struct stat info;
  return stat(path.c_str(), &info) == 0 && chmod(path.c_str(), info.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) == 0 &&
         access(path.c_str(), W_OK) != 0;
}

inline void MakeWritable(const std::string& path) {
  Chattr("-i", path);
  struct stat info;
  if (stat(path.c_str(), &info) == 0) chmod(path.c_str(), info.st_mode | S_IWUSR);
}
