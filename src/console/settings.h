// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings: the colour texts, the key delay, and the file "qv.cfg"
// that keeps them with the mouse speeds from one run to the next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Indexes of the six attribute texts, in their stored order.
enum AttributeIndex {
  borderLinesText,
  backgroundText,
  primaryHighlightText,
  regularTextText,
  titleBarsText,
  secondaryHighlightText,
  attributeTextCount,
};

// Six texts of three decimal digits and a zero byte. All zero bytes until a
// colour scheme has been chosen.
struct AttributeText {
  char text[attributeTextCount][4] = {};
};

constexpr int builtInKeyDelay = 151;
constexpr int builtInMouseSpeed = 50;

struct Settings {
  AttributeText attributeText;
  int keyDelay = builtInKeyDelay;  // milliseconds after a handled key, 1..1000
};

extern Settings settings;
// The built-in settings, as before a settings file is read.
void ResetSettingsState();

// What one settings file holds.
struct SettingsRecord {
  AttributeText attributeText;
  int verticalSpeed = builtInMouseSpeed;
  int horizontalSpeed = builtInMouseSpeed;
  int keyDelay = builtInKeyDelay;
};

// The file's bytes: the 24 attribute bytes, then "%04d %04d %04d ".
std::vector<uint8_t> EncodeSettings(const SettingsRecord& record);
// A file's bytes read back. What is missing keeps its zero bytes (the
// attribute texts) or its built-in value (the numbers), and so does a number
// out of its range.
SettingsRecord DecodeSettings(const std::vector<uint8_t>& bytes);

// The leading decimal number of a text after any blanks; 0 when there is none.
int LeadingNumber(std::string_view text);
// The value of one attribute text (within its four bytes).
int AttributeValue(const AttributeText& texts, int index);
// value (0..999) as three digits.
void SetAttributeText(AttributeText& texts, int index, int value);
// No scheme was ever chosen: the border lines text is empty.
bool NoSchemeChosen(const AttributeText& texts);
// The texts name colours that can be read: a scheme was chosen and none of
// the five attributes draws its characters in its own background colour.
bool TextsReadable(const AttributeText& texts);

// The attributes in force made from the texts, through their low eight bits;
// the background is derived from regular text.
void PutTextsInForce();
// Each of the six texts written from the attribute in force.
void WriteTextsFromAttributes();

// The settings file's path; empty when there is no home folder to keep it in.
std::string SettingsPath();
// False when there is no settings file or it cannot be read.
bool LoadSettingsFile(SettingsRecord& record);
// Writes the whole file, creating its folder: 0, or the error number.
int SaveSettingsFile(const SettingsRecord& record);
// Writes a whole file of the settings file's folder, creating the folder:
// 0, or the error number.
int SaveConfigFile(const char* name, const std::vector<uint8_t>& bytes);
// Says on row 1 that the file name of the settings folder could not be
// written, and waits for one event; the settings in memory stay.
void ReportSettingsWriteError(int error, const char* name);

// Rewrites the file from the settings in force and the mouse speeds last
// read; when that fails says so on row 1 and waits for one event.
void WriteSettings();
