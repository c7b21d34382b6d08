// SPDX-License-Identifier: GPL-3.0-or-later
// speech.cfg: its codec, and its reading at start-up and writing after the
// speed was asked for.
#include "speech/speech_settings.h"

#include <string_view>

#include "platform/module_reset.h"
#include "platform/files.h"
#include "console/settings.h"

// Keeps the speech speed in one shared record, which loading replaces with the decoded file and
// saving encodes back. The codec works on bytes alone and answers unusable input with a default
// record, so loading needs no error path for bad contents.
SpeechSettings speechSettings;

namespace {

// Longer than any file this program writes: more is not one number.
constexpr size_t longestFile = 16;

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// The range is not checked here: a speed outside 80 to 450 would read back as 160.
std::vector<uint8_t> EncodeSpeechSettings(const SpeechSettings& record) {
  std::string text = std::to_string(record.wordsPerMinute) + "\n";
  return std::vector<uint8_t>(text.begin(), text.end());
}

SpeechSettings DecodeSpeechSettings(const std::vector<uint8_t>& bytes) {
  SpeechSettings record;
  if (bytes.size() > longestFile) return record;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  size_t at = 0;
  while (at < text.size() && Blank(text[at])) ++at;
  int value = 0;
  size_t digits = 0;
  // Four digits at most keep value below 10000; a fifth stays unread and fails the end test below,
  // so "0160" gives 160 but "00160" is refused.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4; ++at, ++digits)
    value = value * 10 + (text[at] - '0');
  while (at < text.size() && Blank(text[at])) ++at;
  if (digits > 0 && at == text.size() && value >= slowestSpeech && value <= fastestSpeech)
    record.wordsPerMinute = value;
  return record;
}

std::string SpeechSettingsPath() {
  std::string folder = ConfigDirectory();
  return folder.empty() ? "" : JoinPath(folder, speechFileName);
}

void LoadSpeechSettings() {
  // Reset first, so that a missing file does not leave an earlier speed in force.
  speechSettings = SpeechSettings{};
  std::string path = SpeechSettingsPath();
  FileStream* file = path.empty() ? nullptr : OpenFileRead(path);
  if (!file) return;
  // The extra byte exposes a longer file: 17 bytes read are refused, where 16 could pass as a
  // whole file.
  std::vector<uint8_t> bytes(longestFile + 1);
  bytes.resize(ReadBytes(file, bytes.data(), bytes.size()));
  CloseFile(file);
  speechSettings = DecodeSpeechSettings(bytes);
}

int SaveSpeechSettings() { return SaveConfigFile(speechFileName, EncodeSpeechSettings(speechSettings)); }

void ResetSpeechSettingsState() { speechSettings = SpeechSettings{}; }
QV_RESET_ENTRY constexpr ModuleReset speechSettingsReset{2, ResetSpeechSettingsState};
