// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the Title tests: a private temporary folder and raw files in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "headless.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "title/expander.h"
#include "title/text_access.h"
#include "dialogs/chooser.h"
#include "dialogs/title_loading.h"
#include "title/title_source.h"

struct TemporaryFolder {
  std::filesystem::path path;
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-title-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() { std::filesystem::remove_all(path); }
  std::string File(const std::string& name) const { return (path / name).string(); }
};

inline std::string WriteRawFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A small Title: two paragraphs, notes, a phrase and a word grouping.
inline TitleSource SmallTitleSource() {
  TitleSource source;
  source.info = {"El gato negro", "Spanish",        "English",       "A short story",
                 "Ana Autora",    "Tom Translator", "Quorvane Press"};
  source.notes = {"A note beside the root.\x14", "First note of the list.\x14", "Second note.\x14"};
  source.phrases = {"the black cat", "%a word grouping"};
  SegmentSource first = MakeSegment("El=The gato=cat negro=black duerme.=sleeps", "The black cat sleeps.");
  first.words[1].root = "gato";
  first.words[1].phrase = 1;
  first.words[1].rootNote = 1;
  first.words[1].notes = {2, 3};
  first.words[3].root = "dormir";
  first.words[3].infinitive = true;
  SegmentSource second = MakeSegment("La=The casa=house es=is grande.=big", "The house is big.");
  second.words[0].phrase = 2;
  second.words[1].phrase = 2;
  std::string many;
  for (int i = 0; i < 40; ++i) many += "palabra" + std::to_string(i) + "=word" + std::to_string(i) + " ";
  source.paragraphs = {{first, second}, {MakeSegment(many, "Forty words.")}};
  return source;
}

// Writes source into folder as name and makes it the Title to load.
inline void PrepareTitle(const TemporaryFolder& folder, const std::string& name, const TitleSource& source) {
  std::string problem;
  if (!WriteTitleFile(folder.File(name), source, problem)) throw std::runtime_error(problem);
  titleDirectory = folder.path.string();
  titleFileName = name;
}

// Headless screen and expander for each test; the memory budget put back.
class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPresenter(CreateHeadlessPresenter());
    ResetConsole();
    ClearInputQueues();
    StartExpander();
  }
  void TearDown() override {
    CloseTitle();
    SetMemoryBudget(64LL * 1024 * 1024);
  }
  // Loads the prepared Title with a key waiting for its last prompt.
  int LoadWithKey() {
    HeadlessKey(' ');
    return LoadTitle();
  }
  TemporaryFolder folder;
};
