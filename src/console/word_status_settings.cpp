// SPDX-License-Identifier: GPL-3.0-or-later
// words.cfg: its codec, its reading at start-up and its writing after the
// menu switched the statuses.
#include "console/word_status_settings.h"

#include <string_view>

#include "console/settings.h"
#include "platform/files.h"
#include "platform/module_reset.h"

// Keeps one on/off choice in a one-line text file. Loading resets the choice to off, then reads
// and decodes the file; saving encodes the choice in memory and leaves the folder and the write to
// SaveConfigFile.
WordStatusSettings wordStatusSettings;

namespace {

constexpr size_t longestFile = 32;
constexpr std::string_view onText = "status on", offText = "status off";

}  // namespace

std::vector<uint8_t> EncodeWordStatusSettings(const WordStatusSettings& record) {
  std::string text = std::string(record.statusShown ? onText : offText) + "\n";
  return std::vector<uint8_t>(text.begin(), text.end());
}

WordStatusSettings DecodeWordStatusSettings(const std::vector<uint8_t>& bytes) {
  WordStatusSettings record;
  // A file over the limit is refused whole, even if it starts with the right text.
  if (bytes.size() > longestFile) return record;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  size_t first = text.find_first_not_of(" \t\r\n"), last = text.find_last_not_of(" \t\r\n");
  // Empty or all-blank content finds no first character, and the test stops before substr could be
  // given that position.
  if (first != std::string_view::npos && text.substr(first, last - first + 1) == onText) record.statusShown = 1;
  return record;
}

void LoadWordStatusSettings() {
  wordStatusSettings = WordStatusSettings{};
  std::string folder = ConfigDirectory();
  FileStream* file = folder.empty() ? nullptr : OpenFileRead(JoinPath(folder, wordStatusFileName));
  if (!file) return;
  // The one extra byte lets the decoder tell a file that is too long from one of exactly 32 bytes.
  std::vector<uint8_t> bytes(longestFile + 1);
  bytes.resize(ReadBytes(file, bytes.data(), bytes.size()));
  CloseFile(file);
  wordStatusSettings = DecodeWordStatusSettings(bytes);
}

int SaveWordStatusSettings() {
  return SaveConfigFile(wordStatusFileName, EncodeWordStatusSettings(wordStatusSettings));
}

void ResetWordStatusSettingsState() { wordStatusSettings = WordStatusSettings{}; }
QV_RESET_ENTRY constexpr ModuleReset wordStatusSettingsReset{2, ResetWordStatusSettingsState};
