// SPDX-License-Identifier: GPL-3.0-or-later
// From UTF-8 to the code page 437 text of a Title.
#include "cp437_text.h"

#include <cstdio>
#include <map>

#include "platform/cp437.h"
#include "utf8_text.h"

namespace {

// The letters of U+00C0 to U+017F without their marks, for the ones code page
// 437 lacks.
const char* const latinLetters[] = {
    "A", "A", "A",  "A", "A", "A", "AE", "C",  "E", "E", "E",  "E",  "I", "I", "I",  "I",  "D", "N",  "O",  "O",
    "O", "O", "O",  "x", "O", "U", "U",  "U",  "U", "Y", "Th", "ss", "a", "a", "a",  "a",  "a", "a",  "ae", "c",
    "e", "e", "e",  "e", "i", "i", "i",  "i",  "d", "n", "o",  "o",  "o", "o", "o",  "/",  "o", "u",  "u",  "u",
    "u", "y", "th", "y", "A", "a", "A",  "a",  "A", "a", "C",  "c",  "C", "c", "C",  "c",  "C", "c",  "D",  "d",
    "D", "d", "E",  "e", "E", "e", "E",  "e",  "E", "e", "E",  "e",  "G", "g", "G",  "g",  "G", "g",  "G",  "g",
    "H", "h", "H",  "h", "I", "i", "I",  "i",  "I", "i", "I",  "i",  "I", "i", "IJ", "ij", "J", "j",  "K",  "k",
    "k", "L", "l",  "L", "l", "L", "l",  "L",  "l", "L", "l",  "N",  "n", "N", "n",  "N",  "n", "'n", "N",  "n",
    "O", "o", "O",  "o", "O", "o", "OE", "oe", "R", "r", "R",  "r",  "R", "r", "S",  "s",  "S", "s",  "S",  "s",
    "S", "s", "T",  "t", "T", "t", "T",  "t",  "U", "u", "U",  "u",  "U", "u", "U",  "u",  "U", "u",  "U",  "u",
    "W", "w", "Y",  "y", "Y", "Z", "z",  "Z",  "z", "Z", "z",  "s"};
static_assert(sizeof latinLetters / sizeof latinLetters[0] == 0x180 - 0xC0);

// The nearest text code page 437 has for a character it lacks; blanks
// become " ".
std::string Nearest(char32_t c) {
  if (c >= 0xC0 && c < 0x180) return latinLetters[c - 0xC0];
  switch (c) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
    case 0x00B4:
      return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033:
      return "\"";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212:
      return "-";
    case 0x2026:
      return "...";
    case 0x2039:
      return "<";
    case 0x203A:
      return ">";
    case 0x2022:
    case 0x2023:
    case 0x2043:
      return "*";
    case 0x20AC:
      return "EUR";
    case 0x00A9:
      return "(c)";
    case 0x00AE:
      return "(R)";
    case 0x2122:
      return "(TM)";
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
    case 0x00AD:
      return "";
    default:
      break;
  }
  if (c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000) return " ";
  return "?";
}

std::string CharacterName(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  std::string text;
  if (c >= 0x20) AppendUtf8(text, c);
  return text.empty() ? name : text + " (" + name + ")";
}

}  // namespace

std::string ToTitleText(const std::string& utf8) {
  std::string nearest;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = DecodeUtf8(utf8, i);
    if (c == 0xFFFD || c < 0x20) continue;
    if (UnicodeToCp437(c) >= 0) {
      AppendUtf8(nearest, c);
    } else {
      nearest += Nearest(c);
    }
  }
  return Utf8ToCp437(nearest);
}

bool NormaliseText(const std::string& utf8, std::string& text, std::vector<Replacement>& replacements, size_t& badLine,
                   size_t& badColumn) {
  text.clear();
  replacements.clear();
  // A byte-order mark at the start only says that the file is UTF-8.
  size_t start = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (FindNonUtf8(std::string_view(utf8).substr(start), badLine, badColumn)) return false;
  std::map<char32_t, size_t> seen;
  for (size_t i = start; i < utf8.size();) {
    char32_t c = DecodeUtf8(utf8, i);
    if (c == '\n' || c == '\t' || c == ' ') {
      text += c == '\t' ? ' ' : static_cast<char>(c);
      continue;
    }
    if (c == '\r') {
      // A line ends with CR LF, or CR alone.
      if (i >= utf8.size() || utf8[i] != '\n') text += '\n';
      continue;
    }
    bool control = c < 0x20 || c == 0x7F;
    if (!control && UnicodeToCp437(c) >= 0 && c != 0xA0) {
      AppendUtf8(text, c);
      continue;
    }
    const std::string replacement = control ? std::string(1, ' ') : Nearest(c);
    // A letter stays as it is for the analyser ("Íbamos" is a word it
    // knows, "Ibamos" is not); only the Title gets the nearest one.
    if (c >= 0xC0 && c < 0x180) {
      AppendUtf8(text, c);
    } else {
      text += replacement;
    }
    auto [entry, added] = seen.emplace(c, replacements.size());
    if (added) replacements.push_back({CharacterName(c), replacement, 0});
    ++replacements[entry->second].count;
  }
  return true;
}
