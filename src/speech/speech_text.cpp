// SPDX-License-Identifier: GPL-3.0-or-later
// A segment's words taken from the display lines: the words of consecutive
// segments are the blank-separated tokens of consecutive lines, so the
// tokens from the line that holds the segment's first word, after those of
// the segments before it on that line, are the segment's.
#include "speech/speech_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/cp437.h"
#include "title/text_access.h"

namespace {

int WordCount(int segment) {
  FetchSegment(segment);
  return segmentRecord.wordCount;
}

// The last line with text whose first word is at or before word 1 of
// segment; -1 when there is none.
int LineOfSegmentStart(int segment) {
  int found = -1;
  int count = std::min<int>(titleStore.displayLineCount, static_cast<int>(titleStore.lineTable.size()));
  for (int line = 0; line < count; ++line) {
    const LineEntry& entry = titleStore.lineTable[line];
    if (entry.lineSegment < 1) continue;
    if (entry.lineSegment > segment || (entry.lineSegment == segment && entry.lineWord > 1)) break;
    found = line;
  }
  return found;
}

// The tokens of segment, in code page 437.
std::vector<std::string> SegmentTokens(int segment) {
  std::vector<std::string> tokens;
  if (!titleOpen || segment < 1 || segment > titleStore.segmentCount) return tokens;
  int line = LineOfSegmentStart(segment);
  if (line < 0) return tokens;
  const LineEntry& entry = titleStore.lineTable[line];
  // Words of the segments before it that open this line.
  long skip = 0;
  if (entry.lineSegment < segment) {
    skip = WordCount(entry.lineSegment) - std::max<int>(1, entry.lineWord) + 1;
    for (int before = entry.lineSegment + 1; before < segment; ++before) skip += WordCount(before);
  }
  size_t wanted = static_cast<size_t>(std::max(0, WordCount(segment)));
  for (; line < titleStore.displayLineCount && tokens.size() < wanted; ++line) {
    FetchLine(line);
    std::string_view text(currentLine, strnlen(currentLine, sizeof currentLine));
    size_t at = 0;
    while (tokens.size() < wanted) {
      at = text.find_first_not_of(' ', at);
      if (at == std::string_view::npos) break;
      size_t end = std::min(text.find(' ', at), text.size());
      if (skip > 0) {
        --skip;
      } else {
        tokens.emplace_back(text.substr(at, end - at));
      }
      at = end;
    }
  }
  return tokens;
}

std::string Spoken(std::string_view cp437) {
  std::string text(cp437);
  for (char& c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = ' ';
  }
  return Cp437ToUtf8(text);
}

}  // namespace

std::string SegmentSpeechText(int segment) {
  std::string joined;
  for (const std::string& token : SegmentTokens(segment)) {
    if (!joined.empty()) joined += ' ';
    joined += token;
  }
  return Spoken(joined);
}

std::string WordSpeechText(int segment, int word) {
  std::vector<std::string> tokens = SegmentTokens(segment);
  if (word < 1 || word > static_cast<int>(tokens.size())) return "";
  return Spoken(tokens[word - 1]);
}

bool HasWordsToSay(std::string_view text) {
  for (size_t position = 0; position < text.size();) {
    char32_t c = DecodeUtf8(text, position);
    bool asciiAlphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Above ASCII, the letters of code page 437 (accented Latin, Greek).
    bool letter = (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x391 && c <= 0x3C9);
    if (asciiAlphanumeric || letter) return true;
  }
  return false;
}
