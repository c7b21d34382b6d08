// SPDX-License-Identifier: GPL-3.0-or-later
// Reading SubRip cues.
#include "subrip.h"

#include <cctype>

namespace {

// Splits at line feeds and drops the carriage return of CR LF ends. Text that ends in a line feed
// yields one more, empty line, and empty text yields a single empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // a byte-order mark
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// Blanks around the digits are allowed, blanks between them are not: " 12 " is a number, "1 2" is
// not.
bool IsNumber(const std::string& line) {
  size_t first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
  if (first == std::string::npos) return false;
  for (size_t i = first; i <= last; ++i)
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) return false;
  return true;
}

// "HH:MM:SS,mmm" (a point allowed for the comma) from position; false
// unless it is one.
bool ReadTime(const std::string& line, size_t& position, long& milliseconds) {
  // Reads exactly count digits and moves position past them; on failure position stays at the
  // character that did not fit.
  auto digits = [&](size_t count, long& value) {
    value = 0;
    for (size_t i = 0; i < count; ++i, ++position) {
      if (position >= line.size() || !std::isdigit(static_cast<unsigned char>(line[position]))) return false;
      value = value * 10 + (line[position] - '0');
    }
    return true;
  };
  long hours = 0, minutes = 0, seconds = 0, millis = 0;
  size_t start = position;
  while (position < line.size() && std::isdigit(static_cast<unsigned char>(line[position]))) ++position;
  // Hours may have one to three digits, so they are counted first and position is then set back
  // for digits to read them.
  size_t hourDigits = position - start;
  position = start;
  // Relies on the left-to-right order of ||, as each part moves position for the next. The comma
  // expression steps over the separator before the three digits are read.
  if (hourDigits < 1 || hourDigits > 3 || !digits(hourDigits, hours) || line[position++] != ':' ||
      !digits(2, minutes) || position >= line.size() || line[position++] != ':' || !digits(2, seconds) ||
      position >= line.size() || (line[position] != ',' && line[position] != '.') || !digits((++position, 3), millis))
    return false;
  if (minutes > 59 || seconds > 59) return false;
  // For example, 00:01:02,500 gives ((0 * 60 + 1) * 60 + 2) * 1000 + 500 = 62500.
  milliseconds = ((hours * 60 + minutes) * 60 + seconds) * 1000 + millis;
  return true;
}

bool ReadTimes(const std::string& line, long& start, long& end) {
  size_t position = line.find_first_not_of(' ');
  if (position == std::string::npos || !ReadTime(line, position, start)) return false;
  size_t arrow = line.find("-->", position);
  // Only blanks may stand between the start time and the arrow.
  if (arrow == std::string::npos || line.find_first_not_of(' ', position) != arrow) return false;
  position = line.find_first_not_of(' ', arrow + 3);
  // What follows the end time is ignored, such as display coordinates. A cue of no length passes;
  // one that ends before it starts does not.
  return position != std::string::npos && ReadTime(line, position, end) && end >= start;
}

// A cue line without its tags: <i>, </b>, <font ...> and {\an8}-style overrides.
std::string WithoutTags(const std::string& line) {
  std::string text;
  for (size_t i = 0; i < line.size(); ++i) {
    // A brace opens a tag only when a backslash follows, so "{sighs}" stays. A "<" or "{" that is
    // not closed on the same line stays as text.
    char close = line[i] == '<' ? '>' : line[i] == '{' && i + 1 < line.size() && line[i + 1] == '\\' ? '}' : 0;
    size_t end = close ? line.find(close, i) : std::string::npos;
    if (end != std::string::npos) {
      // The loop's own step then moves past the closing character.
      i = end;
      continue;
    }
    text += line[i];
  }
  return text;
}

}  // namespace

bool LooksLikeSubRip(const std::string& text) {
  // The start of the text is enough to tell. This test asks for the number line, which ReadSubRip
  // treats as optional.
  std::vector<std::string> lines = Lines(text.substr(0, 4096));
  size_t i = 0;
  while (i < lines.size() && IsBlank(lines[i])) ++i;
  return i + 1 < lines.size() && IsNumber(lines[i]) && lines[i + 1].find("-->") != std::string::npos;
}

bool ReadSubRip(const std::string& text, std::vector<std::string>& paragraphs, std::string& problem) {
  std::vector<std::string> lines = Lines(text);
  paragraphs.clear();
  // Negative until a cue with text has been read.
  long previousEnd = -1;
  int cue = 0;
  // No step in the loop head: each pass moves i itself, over one blank line or one whole cue.
  for (size_t i = 0; i < lines.size();) {
    if (IsBlank(lines[i])) {
      ++i;
      continue;
    }
    // Counts cues by their place in the text, whatever their own numbers say; problem names this
    // count.
    ++cue;
    if (IsNumber(lines[i])) ++i;  // the number is optional in what players accept
    long start = 0, end = 0;
    // The text may end right after a number line; problem then quotes an empty text. On failure
    // paragraphs keeps what was read before this cue.
    if (i >= lines.size() || !ReadTimes(lines[i], start, end)) {
      problem = "cue " + std::to_string(cue) + ": \"" + (i < lines.size() ? lines[i].substr(0, 40) : "") +
                "\" is not a SubRip time line (00:00:01,000 --> 00:00:02,500)";
      return false;
    }
    std::string cueText;
    // Starts after the time line and runs to a blank line, so a line of digits in here is spoken
    // text, not a cue number.
    for (++i; i < lines.size() && !IsBlank(lines[i]); ++i) {
      std::string line = WithoutTags(lines[i]);
      size_t first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
      if (first != std::string::npos) cueText += (cueText.empty() ? "" : " ") + line.substr(first, last - first + 1);
    }
    // A cue without text leaves previousEnd alone, so the gap is measured across it.
    if (cueText.empty()) continue;
    // With the last cue ending at 10000, a start at 15000 opens a new paragraph and one at 14999
    // joins the old. Overlapping cues give a negative gap and join.
    if (paragraphs.empty() || (previousEnd >= 0 && start - previousEnd >= sceneGapMilliseconds)) {
      paragraphs.push_back(cueText);
    } else {
      paragraphs.back() += " " + cueText;
    }
    previousEnd = end;
  }
  if (paragraphs.empty()) problem = "the subtitles hold no text";
  return !paragraphs.empty();
}
