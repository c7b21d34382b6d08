// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the dialog tests: scripted input with a record of the screen at
// each wait the script does not answer, and the settings file read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "headless.h"
#include "console/settings.h"

// The screen and the cursor at one wait.
struct WaitShot {
  std::vector<unsigned char> screen;
  int cursorColumn = 0, cursorRow = 0;

  unsigned char Character(int column, int row) const { return screen[((row - 1) * 80 + column - 1) * 2]; }
  int Attribute(int column, int row) const { return screen[((row - 1) * 80 + column - 1) * 2 + 1]; }
  std::string Text(int row, int from = 1, int to = screenColumns) const {
    std::string text;
    for (int column = from; column <= to; ++column) text += static_cast<char>(Character(column, row));
    return text;
  }
};

inline WaitShot TakeShot() {
  WaitShot shot;
  shot.screen.resize(screenBytes);
  ReadRect(fullScreen, shot.screen.data());
  ConsoleState state = ReadConsoleState();
  shot.cursorColumn = state.window.left + state.cursorColumn - 1;
  shot.cursorRow = state.window.top + state.cursorRow - 1;
  return shot;
}

// Records every wait that finds the script empty and answers it with the
// next of answers, then with Esc; the record is in waits.
struct ScriptRecorder {
  std::vector<WaitShot> waits;
  std::vector<std::function<void()>> answers;

  ScriptRecorder() {
    SetHeadlessExhaustedHandler([this] {
      waits.push_back(TakeShot());
      size_t next = waits.size() - 1;
      if (next < answers.size()) {
        answers[next]();
      } else {
        HeadlessKey(27);
      }
    });
  }
  ~ScriptRecorder() { SetHeadlessExhaustedHandler(nullptr); }
};

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The attribute bytes of six texts, each filled to four bytes with zero bytes.
inline std::string AttributeBytes(const std::vector<std::string>& texts) {
  std::string bytes;
  for (std::string text : texts) {
    text.resize(std::max<size_t>(text.size(), 4), '\0');
    bytes += text;
  }
  return bytes;
}

// The attributes of a scheme, the background derived from regular text.
inline DisplayAttributes Attributes(int border, int primary, int regular, int titles, int secondary) {
  return {border, regular / 16, primary, regular, titles, secondary};
}

inline void ExpectAttributes(const DisplayAttributes& expected) {
  const DisplayAttributes& a = displayAttributes;
  EXPECT_EQ(a.borderLines, expected.borderLines);
  EXPECT_EQ(a.regularBackground, expected.regularBackground);
  EXPECT_EQ(a.primaryHighlight, expected.primaryHighlight);
  EXPECT_EQ(a.regularText, expected.regularText);
  EXPECT_EQ(a.titleBars, expected.titleBars);
  EXPECT_EQ(a.secondaryHighlight, expected.secondaryHighlight);
}

// A clean settings folder and the built-in settings, before and after.
class SettingsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    settings = Settings{};
    std::filesystem::remove_all(std::filesystem::path(SettingsPath()).parent_path());
  }
  void TearDown() override {
    SetHeadlessExhaustedHandler(nullptr);
    std::filesystem::remove_all(std::filesystem::path(SettingsPath()).parent_path());
    settings = Settings{};
  }
};
