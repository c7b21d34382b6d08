// SPDX-License-Identifier: GPL-3.0-or-later
// The speed of speech and the file "speech.cfg" that keeps it beside the
// settings file, which stays as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr const char* speechFileName = "speech.cfg";
constexpr int slowestSpeech = 80;  // words per minute
constexpr int fastestSpeech = 450;
constexpr int builtInSpeechSpeed = 160;

struct SpeechSettings {
  int wordsPerMinute = builtInSpeechSpeed;
};

extern SpeechSettings speechSettings;
// The built-in speed, as at start-up.
void ResetSpeechSettingsState();

// The file's bytes: the speed in decimal and a line end.
std::vector<uint8_t> EncodeSpeechSettings(const SpeechSettings& record);
// A file's bytes read back. Anything but one number in range, blanks and
// line ends around it, gives the built-in speed.
SpeechSettings DecodeSpeechSettings(const std::vector<uint8_t>& bytes);

// speech.cfg in the settings file's folder; empty without a home folder.
std::string SpeechSettingsPath();
// Puts the file's speed in force; the built-in one when there is no file or
// it cannot be read. The file itself is left as it is.
void LoadSpeechSettings();
// Writes the speed in force, creating the folder: 0, or the error number.
int SaveSpeechSettings();
