// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the text pane shows the word statuses, and the file "words.cfg"
// that keeps the choice beside the settings file, which stays as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr const char* wordStatusFileName = "words.cfg";

struct WordStatusSettings {
  int statusShown = 0;  // off until the learner turns it on
};

extern WordStatusSettings wordStatusSettings;
// Off, as at start-up.
void ResetWordStatusSettingsState();

// The file's bytes: "status on" or "status off" and a line end.
std::vector<uint8_t> EncodeWordStatusSettings(const WordStatusSettings& record);
// A file's bytes read back; anything but those texts (blanks and line ends
// around them allowed) reads as off.
WordStatusSettings DecodeWordStatusSettings(const std::vector<uint8_t>& bytes);
// Puts the file's choice in force; off when there is no file or it cannot
// be read.
void LoadWordStatusSettings();
// Writes the choice in force, creating the folder: 0, or the error number.
int SaveWordStatusSettings();
