// SPDX-License-Identifier: GPL-3.0-or-later
// Letters, capitals and punctuation of UTF-8 words, read in place: these
// run for every word of a long text, so none builds a list of characters.
#include "utf8_text.h"

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <algorithm>

#include "platform/cp437.h"

// ASCII is answered here, the rest by ICU's character properties.
bool IsLetterOrDigit(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return u_isalnum(static_cast<UChar32>(c));
}
bool IsUpper(char32_t c) { return c < 0x80 ? c >= 'A' && c <= 'Z' : u_isupper(static_cast<UChar32>(c)); }
bool IsLower(char32_t c) { return c < 0x80 ? c >= 'a' && c <= 'z' : u_islower(static_cast<UChar32>(c)); }

namespace {

// A combining mark, which belongs to the letter before it.
bool IsMark(char32_t c) { return c >= 0x300 && (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0; }

// ICU's full lower-case mapping of well-formed UTF-8, in which a letter may
// become longer ("İ" becomes "i" and a combining dot) and a Greek capital
// sigma becomes the final "ς" at a word's end. The root locale's mapping, as
// no word says which language it is in.
std::string FullLowerCase(std::string_view utf8) {
  static UCaseMap* const root = [] {
    UErrorCode error = U_ZERO_ERROR;
    return ucasemap_open("", 0, &error);
  }();
  std::string lower(utf8.size(), '\0');
  UErrorCode error = U_ZERO_ERROR;
  auto map = [&] {
    return ucasemap_utf8ToLower(root, lower.data(), static_cast<int32_t>(lower.size()), utf8.data(),
                                static_cast<int32_t>(utf8.size()), &error);
  };
  int32_t length = root ? map() : 0;
  if (error == U_BUFFER_OVERFLOW_ERROR) {
    lower.resize(static_cast<size_t>(length));
    error = U_ZERO_ERROR;
    length = map();
  }
  // Without memory for ICU's map the text stays as it stands.
  if (!root || U_FAILURE(error)) return std::string(utf8);
  lower.resize(static_cast<size_t>(length));
  return lower;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A run of well-formed UTF-8 in its composed form, through UTF-16, which is
// what ICU composes; without memory for it the run stays as it stands.
std::string ComposedRun(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  UErrorCode error = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&error);
  // A UTF-8 byte is at most one UTF-16 unit, and a unit at most three bytes.
  std::u16string units(utf8.size(), u'\0');
  int32_t length = 0;
  u_strFromUTF8(units.data(), static_cast<int32_t>(units.size()), &length, utf8.data(),
                static_cast<int32_t>(utf8.size()), &error);
  units.resize(static_cast<size_t>(U_SUCCESS(error) ? length : 0));
  std::u16string composed(units.size(), u'\0');
  auto compose = [&] {
    return unorm2_normalize(nfc, units.data(), static_cast<int32_t>(units.size()), composed.data(),
                            static_cast<int32_t>(composed.size()), &error);
  };
  length = U_SUCCESS(error) ? compose() : 0;
  if (error == U_BUFFER_OVERFLOW_ERROR) {  // a few characters decompose and grow
    composed.resize(static_cast<size_t>(length));
    error = U_ZERO_ERROR;
    length = compose();
  }
  std::string out(U_SUCCESS(error) ? 3 * static_cast<size_t>(length) : 0, '\0');
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length, composed.data(), length, &error);
  if (U_FAILURE(error)) return std::string(utf8);
  out.resize(static_cast<size_t>(length));
  return out;
}

}  // namespace

std::string Composed(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t run = 0;  // where the well-formed text being read began
  for (size_t i = 0; i < text.size();) {
    size_t at = i;
    // Nothing joins an ASCII character to what is before it, so a long run
    // is composed in parts that end there, and ICU's copies stay small.
    if (at - run >= 65536 && static_cast<unsigned char>(text[at]) < 0x80) {
      out += ComposedRun(text.substr(run, at - run));
      run = at;
    }
    if (DecodeUtf8(text, i) != 0xFFFD || text.compare(at, 3, "\xEF\xBF\xBD") == 0) continue;
    out += ComposedRun(text.substr(run, at - run));
    out += text.substr(at, i - at);
    run = i;
  }
  return out += ComposedRun(text.substr(run));
}

std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> points;
  for (size_t i = 0; i < text.size();) points.push_back(DecodeUtf8(text, i));
  return points;
}

std::string Recoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) AppendUtf8(out, DecodeUtf8(text, i));
  return out;
}

bool FindNonUtf8(std::string_view text, size_t& line, size_t& column) {
  line = column = 1;
  for (size_t i = 0; i < text.size();) {
    size_t at = i;
    char32_t c = DecodeUtf8(text, i);
    if (c == 0xFFFD && text.compare(at, 3, "\xEF\xBF\xBD") != 0) return true;
    if (c == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return false;
}

bool HasLetterOrDigit(const std::string& text) {
  for (size_t i = 0; i < text.size();)
    if (IsLetterOrDigit(DecodeUtf8(text, i))) return true;
  return false;
}

std::string LowerFirst(const std::string& text) {
  if (text.empty() || text == "I" || text.rfind("I ", 0) == 0) return text;
  size_t position = 0;
  char32_t first = DecodeUtf8(text, position);
  if (!IsUpper(first) && !u_istitle(static_cast<UChar32>(first))) return text;
  std::string letter;
  AppendUtf8(letter, first);
  return FullLowerCase(letter) + text.substr(position);
}

std::string LowerCase(const std::string& text) {
  if (!IsAscii(text)) return FullLowerCase(Recoded(text));
  std::string lower = text;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::string BareWord(const std::string& word) {
  // From the first letter or digit to the end of the last, with the
  // combining marks that follow it.
  size_t first = word.size(), last = 0;
  for (size_t i = 0; i < word.size();) {
    size_t at = i;
    char32_t c = DecodeUtf8(word, i);
    if (IsMark(c) && last == at && first < at) last = i;
    if (!IsLetterOrDigit(c)) continue;
    if (first == word.size()) first = at;
    last = i;
  }
  return first < last ? Recoded(std::string_view(word).substr(first, last - first)) : "";
}

std::string WithoutOpeners(const std::string& word) {
  for (size_t i = 0; i < word.size();) {
    size_t at = i;
    if (IsLetterOrDigit(DecodeUtf8(word, i))) return Recoded(std::string_view(word).substr(at));
  }
  return "";
}
