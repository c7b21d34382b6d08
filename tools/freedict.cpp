// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a FreeDict dictionary's index and its compressed entries.
#include "freedict.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "platform/files.h"

// Loads a dictionary as two parts, an index from headword to offset and length and the whole
// decompressed text, and answers look-ups by cutting entries out of that text. The numbers in the
// index are written in base 64, most significant digit first: "BC" is 1 * 64 + 2 = 66. A look-up
// goes from the entry to its senses, one to a line, and LookUpFreeDict gives the first.
// LoadFreeDict has to succeed before look-ups mean anything.
bool DecodeIndexNumber(const std::string& digits, size_t& value) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  value = 0;
  // Ten digits of 6 bits make 60 bits, which fit a 64-bit size_t without overflow.
  if (digits.empty() || digits.size() > 10) return false;
  for (char c : digits) {
    // strchr also finds the terminating NUL, which would pass as digit 64, so a NUL is turned away
    // first.
    const char* found = c ? std::strchr(alphabet, c) : nullptr;
    if (!found) return false;
    value = value * 64 + static_cast<size_t>(found - alphabet);
  }
  return true;
}

bool ParseFreeDictIndex(const std::string& index, FreeDict& dict, std::string& problem) {
  dict.entries.clear();
  size_t start = 0, lineNumber = 0;
  while (start < index.size()) {
    size_t end = index.find('\n', start);
    // The last line may lack its newline.
    if (end == std::string::npos) end = index.size();
    std::string line = index.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.empty()) continue;
    size_t tab1 = line.find('\t'), tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    size_t offset = 0, length = 0;
    if (tab2 == std::string::npos || !DecodeIndexNumber(line.substr(tab1 + 1, tab2 - tab1 - 1), offset) ||
        !DecodeIndexNumber(line.substr(tab2 + 1), length)) {
      problem = "index line " + std::to_string(lineNumber) + " is not \"word, offset, length\"";
      return false;
    }
    dict.entries.emplace(line.substr(0, tab1), std::pair{offset, length});
  }
  return true;
}

std::string FreeDictEntry(const FreeDict& dict, const std::string& headword) {
  auto found = dict.entries.find(headword);
  // An offset past the text gives an empty entry, as substr would throw there; a length that runs
  // past the end is cut by substr.
  if (found == dict.entries.end() || found->second.first >= dict.text.size()) return "";
  return dict.text.substr(found->second.first, found->second.second);
}

std::vector<std::string> FreeDictSenses(const FreeDict& dict, const std::string& headword) {
  std::vector<std::string> senses;
  std::string entry = FreeDictEntry(dict, headword);
  // The first line repeats the headword and its pronunciation.
  size_t line = entry.find('\n');
  while (line != std::string::npos && line + 1 < entry.size()) {
    size_t end = entry.find('\n', line + 1);
    std::string sense = entry.substr(line + 1, (end == std::string::npos ? entry.size() : end) - line - 1);
    size_t number = 0;
    while (number < sense.size() && (std::isdigit(static_cast<unsigned char>(sense[number])) || sense[number] == '.'))
      ++number;
    // A sense number goes only when a space follows it: "1. house" becomes "house", while "3rd"
    // stays whole.
    if (number > 0 && number < sense.size() && sense[number] == ' ') sense.erase(0, number + 1);
    size_t first = sense.find_first_not_of(' ');
    if (first != std::string::npos) senses.push_back(sense.substr(first));
    line = end;
  }
  return senses;
}

std::string LookUpFreeDict(const FreeDict& dict, const std::string& headword) {
  std::vector<std::string> senses = FreeDictSenses(dict, headword);
  return senses.empty() ? "" : senses[0];
}

bool LoadFreeDict(const std::string& path, FreeDict& dict, std::string& problem) {
  std::vector<uint8_t> index;
  if (!ReadWholeFile(path + ".index", index)) {
    problem = "cannot read " + path + ".index";
    return false;
  }
  if (!ParseFreeDictIndex(std::string(index.begin(), index.end()), dict, problem)) {
    problem = path + ".index: " + problem;
    return false;
  }
  // The dictzip format is gzip with an index in an extra header field, so zlib reads it from start
  // to end as plain gzip.
  gzFile file = gzopen((path + ".dict.dz").c_str(), "rb");
  if (!file) {
    problem = "cannot read " + path + ".dict.dz";
    return false;
  }
  dict.text.clear();
  char buffer[65536];
  int n = 0;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) dict.text.append(buffer, static_cast<size_t>(n));
  // gzread gives 0 at the end and a negative number on an error, so n has to be kept until the
  // loop is over.
  bool failed = n < 0;
  gzclose(file);
  if (failed) {
    problem = path + ".dict.dz: the compressed entries are damaged";
    return false;
  }
  return true;
}
