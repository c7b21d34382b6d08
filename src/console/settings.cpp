// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file "qv.cfg": its codec, the attribute texts put in force and
// written back, and the writing of the whole file.
#include "console/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/module_reset.h"
#include "console/screen.h"
#include "platform/files.h"
#include "console/input.h"

// Keeps the user's settings in memory and moves them to and from a small fixed-layout file.
// Loading reads bytes and decodes them into a record, leaving it to the caller to put that record
// in force. Saving gathers a record from the settings and the mouse state, encodes it and replaces
// the file as a whole. Colours exist twice, as texts here and as numbers in displayAttributes, and
// two functions copy one form to the other, so a change to either needs the matching copy.
Settings settings;

void ResetSettingsState() { settings = Settings{}; }
QV_RESET_ENTRY constexpr ModuleReset settingsReset{2, ResetSettingsState};

namespace {

constexpr size_t attributeBytes = sizeof(AttributeText);
// Three numbers of four digits, each followed by a blank: 3 * 5 = 15.
constexpr size_t speedBytes = 15;
constexpr const char* fileName = "qv.cfg";

// Far above every range the numbers are tested against, so that a long run
// of digits cannot overflow.
constexpr int numberCeiling = 99999;

int InRange(int value, int low, int high, int otherwise) { return value >= low && value <= high ? value : otherwise; }

}  // namespace

// The attribute texts go out as raw memory, so the layout of AttributeText is the file format.
// "%04d" sets only a least width: a number above 9999 would push the later ones past the 15 bytes
// that are read back.
std::vector<uint8_t> EncodeSettings(const SettingsRecord& record) {
  std::vector<uint8_t> bytes(attributeBytes);
  std::memcpy(bytes.data(), record.attributeText.text, attributeBytes);
  char speeds[64];
  int length = std::snprintf(speeds, sizeof speeds, "%04d %04d %04d ", record.verticalSpeed, record.horizontalSpeed,
                             record.keyDelay);
  bytes.insert(bytes.end(), speeds, speeds + length);
  return bytes;
}

// Accepts any length: a short file fills the front of the texts and leaves the rest zero. For
// "0300 0050 0000 " the vertical speed 300 is above 250 and becomes 50, the horizontal stays 50,
// and the delay 0 becomes 151.
SettingsRecord DecodeSettings(const std::vector<uint8_t>& bytes) {
  SettingsRecord record;
  if (!bytes.empty()) std::memcpy(record.attributeText.text, bytes.data(), std::min(bytes.size(), attributeBytes));
  std::string speeds;
  for (size_t i = attributeBytes; i < bytes.size() && i < attributeBytes + speedBytes && bytes[i] != 0; ++i) {
    speeds += static_cast<char>(bytes[i]);
  }
  int* targets[] = {&record.verticalSpeed, &record.horizontalSpeed, &record.keyDelay};
  size_t next = 0;
  for (int* target : targets) {
    size_t start = speeds.find_first_not_of(' ', next);
    // With no more numbers, the remaining targets keep the defaults the record was built with.
    if (start == std::string::npos) break;
    size_t end = std::min(speeds.find(' ', start), speeds.size());
    int value = LeadingNumber(std::string_view(speeds).substr(start, end - start));
    *target = target == &record.keyDelay ? InRange(value, 1, 1000, builtInKeyDelay)
                                         : InRange(value, 2, 250, builtInMouseSpeed);
    next = end;
  }
  return record;
}

int LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Capping at each step keeps the next product at 999999 or less, well within an int.
    value = std::min(value * 10 + (text[i] - '0'), numberCeiling);
  }
  return value;
}

int AttributeValue(const AttributeText& texts, int index) {
  const char* text = texts.text[index];
  // The bounded length matters because a text read from a file may lack its zero byte. The mask
  // keeps eight bits, so "300" gives 44.
  return LeadingNumber(std::string_view(text, strnlen(text, sizeof texts.text[index]))) & 0xFF;
}

void SetAttributeText(AttributeText& texts, int index, int value) {
  // The clamp holds the result to three digits, which with the zero byte exactly fill the four
  // bytes.
  std::snprintf(texts.text[index], sizeof texts.text[index], "%03d", std::clamp(value, 0, 999));
}

bool NoSchemeChosen(const AttributeText& texts) { return texts.text[borderLinesText][0] == 0; }

bool TextsReadable(const AttributeText& texts) {
  if (NoSchemeChosen(texts)) return false;
  for (int index : {borderLinesText, primaryHighlightText, regularTextText, titleBarsText, secondaryHighlightText}) {
    int attribute = AttributeValue(texts, index);
    // The low four bits are the character colour and bits 4 to 6 the background; bit 7 is left
    // out. 23 is 0x17, 7 on 1, and passes; 119 is 0x77, 7 on 7, and fails.
    if ((attribute & 0x0F) == ((attribute >> 4) & 0x07)) return false;
  }
  return true;
}

void PutTextsInForce() {
  const AttributeText& texts = settings.attributeText;
  DisplayAttributes& a = displayAttributes;
  a.borderLines = AttributeValue(texts, borderLinesText);
  a.primaryHighlight = AttributeValue(texts, primaryHighlightText);
  a.regularText = AttributeValue(texts, regularTextText);
  // The stored background text is not consulted: regular text 23 gives 23 / 16 = 1.
  a.regularBackground = a.regularText / 16;
  a.titleBars = AttributeValue(texts, titleBarsText);
  a.secondaryHighlight = AttributeValue(texts, secondaryHighlightText);
}

// Called after PutTextsInForce, this also normalises the texts: "300" comes back as "044", and the
// background text is brought in line with regular text.
void WriteTextsFromAttributes() {
  AttributeText& texts = settings.attributeText;
  const DisplayAttributes& a = displayAttributes;
  SetAttributeText(texts, borderLinesText, a.borderLines);
  SetAttributeText(texts, backgroundText, a.regularBackground);
  SetAttributeText(texts, primaryHighlightText, a.primaryHighlight);
  SetAttributeText(texts, regularTextText, a.regularText);
  SetAttributeText(texts, titleBarsText, a.titleBars);
  SetAttributeText(texts, secondaryHighlightText, a.secondaryHighlight);
}

std::string SettingsPath() {
  std::string folder = ConfigDirectory();
  return folder.empty() ? "" : JoinPath(folder, fileName);
}

// On failure the record is left untouched, so the caller's values survive.
bool LoadSettingsFile(SettingsRecord& record) {
  std::string path = SettingsPath();
  FileStream* file = path.empty() ? nullptr : OpenFileRead(path);
  if (!file) return false;
  // Only the bytes the format has are read, however long the file.
  std::vector<uint8_t> bytes(attributeBytes + speedBytes);
  // Shrinks the buffer to what was read, so the decoder sees a short file as short.
  bytes.resize(ReadBytes(file, bytes.data(), bytes.size()));
  CloseFile(file);
  record = DecodeSettings(bytes);
  return true;
}

int SaveConfigFile(const char* name, const std::vector<uint8_t>& bytes) {
  std::string folder = ConfigDirectory();
  if (folder.empty()) return ENOENT;
  int error = MakeDirectories(folder);
  if (error != 0) return error;
  // A write that was cut off by a kill left its temporary file behind.
  WriteFileAtomically(JoinPath(folder, name), bytes, &error, StaleTemporaries::remove);
  return error;
}

int SaveSettingsFile(const SettingsRecord& record) { return SaveConfigFile(fileName, EncodeSettings(record)); }

void ReportSettingsWriteError(int error, const char* name) {
  SetWindow(fullScreen);
  GotoXY(1, 1);
  WriteFormat("error %d opening %s...press a key", error, name);
  // A movement of the mouse is not the key asked for: at the first start
  // the pointer's first report would pass the message over unread.
  ReadKeyOrClick();
}

// The speeds come from the last reading in mouseState, since Settings has no field for them.
void WriteSettings() {
  SettingsRecord record;
  record.attributeText = settings.attributeText;
  record.verticalSpeed = mouseState.verticalSpeedRead;
  record.horizontalSpeed = mouseState.horizontalSpeedRead;
  record.keyDelay = settings.keyDelay;
  int error = SaveSettingsFile(record);
  if (error != 0) ReportSettingsWriteError(error, fileName);
}
