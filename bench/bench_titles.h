// SPDX-License-Identifier: GPL-3.0-or-later
// The largest synthetic Title the format holds, written once into a private
// folder for the benchmarks that read it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "title/expander.h"
#include "title/title_store.h"
#include "dialogs/chooser.h"
#include "dialogs/title_loading.h"
#include "title/title_source.h"

inline std::string BenchFolder() {
  static std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-bench-XXXXXX").string();
    return std::string(mkdtemp(pattern.data()));
  }();
  // Registered once the name is made, so that it runs before the name is
  // destroyed at exit.
  static const bool removedAtExit = std::atexit([] { std::filesystem::remove_all(folder); }) == 0;
  (void)removedAtExit;
  return folder;
}

// Makes it the Title to load, on a headless console with the expander started.
inline void PrepareLargestTitle() {
  static bool written = false;
  if (!written) {
    std::string problem;
    if (!WriteTitleFile(JoinPath(BenchFolder(), "LARGEST.QV1"), SyntheticTitleSource(8191), problem)) std::abort();
    written = true;
  }
  titleDirectory = BenchFolder();
  titleFileName = "LARGEST.QV1";
  InstallPresenter(CreateHeadlessPresenter());
  ResetConsole();
  StartExpander();
}
