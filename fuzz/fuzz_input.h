// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz targets' way to hand bytes to code that reads a Title file: the
// input written to one private file, rewritten for each run.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// The path of this process's input file; the bytes of the run are in it.
inline const std::string& WriteFuzzInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    const char* folder = std::getenv("TMPDIR");
    static std::string name =
        std::string(folder && *folder ? folder : "/tmp") + "/qv-fuzz-" + std::to_string(getpid()) + ".QV1";
    std::atexit([] { std::remove(name.c_str()); });
    return name;
  }();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}

// A property that fails is a crash the fuzzer keeps.
#define FUZZ_REQUIRE(condition, message)                                       \
  do {                                                                         \
    if (!(condition)) {                                                        \
      std::fprintf(stderr, "property failed: %s (%s)\n", message, #condition); \
      std::abort();                                                            \
    }                                                                          \
  } while (0)
