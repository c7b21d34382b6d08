// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the speech tests: environment variables set for one test and
// put back after it, executable scripts in a folder of their own, and a
// bounded wait for a child to end.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "platform/child_process.h"
#include "speech/speech.h"
#include "title_support.h"

// Sets (or, given nullopt, unsets) a variable until the end of the scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedVariable() {
    if (previous)
      setenv(name, previous->c_str(), 1);
    else
      unsetenv(name);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name;
  std::optional<std::string> previous;
};

struct ScratchFolder : TemporaryFolder {
  // A file with the given text and mode.
  std::string Write(const std::string& name, const std::string& text, mode_t mode = 0644) const {
    std::string file = File(name);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    chmod(file.c_str(), mode);
    return file;
  }
};

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits at most timeout for the child to end; false when it is still running.
inline bool AwaitChildEnd(int pid, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (ChildRunning(pid)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// True while process pid exists and is not a zombie.
inline bool ProcessAlive(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  if (close == std::string::npos || close + 2 >= text.size()) return false;
  char state = text[close + 2];
  return state != 'Z' && state != 'X';
}

// What a stand-in synthesiser was given: its arguments, each followed by a
// blank, and its standard input.
struct HeardText {
  std::string arguments;
  std::string text;
};

// A stand-in espeak-ng in a folder of its own, to be put first on PATH: it
// reads its standard input, writes down what it was given, and stays until
// it is ended.
struct StandInSynthesiser {
  ScratchFolder folder;
  StandInSynthesiser() {
    folder.Write(speechProgram, "#!/bin/sh\ncat > \"$0.in\"\nprintf '%s ' \"$@\" > \"$0.args\"\nexec sleep 30\n", 0755);
  }
  std::string Path() const { return folder.path.string() + ":/usr/bin:/bin"; }
  bool Started() const { return std::filesystem::exists(folder.File("espeak-ng.args")); }
  // What the last one started was given, once it has read it all; the
  // record is then cleared for the next.
  HeardText Heard() const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Started() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    HeardText heard{ReadText(folder.File("espeak-ng.args")), ReadText(folder.File("espeak-ng.in"))};
    std::filesystem::remove(folder.File("espeak-ng.args"));
    return heard;
  }
};
