// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a FreeDict dictionary's index and its compressed entries.
#include "freedict.h"

#include <zlib.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "platform/files.h"

// The digits are in base 64, the highest first: "BA" is 1 * 64 + 0 = 64. Ten digits make 60 bits,
// which a 64-bit size_t holds. On failure value may be left partly read.
bool DecodeIndexNumber(const std::string& digits, size_t& value) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  value = 0;
  if (digits.empty() || digits.size() > 10) return false;
  for (char c : digits) {
    // strchr also finds the zero that ends the alphabet, so a zero byte is ruled out first; it
    // would count as a digit of 64.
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
    if (end == std::string::npos) end = index.size();
    std::string line = index.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.empty()) continue;
    // A line without a first tab leaves tab2 at npos too, so one test below covers both. A further
    // tab or a carriage return after the length fails as well, being no digit.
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
  // substr throws when it starts past the end, so the offset is tested here; a length that runs
  // past the end is just cut short.
  if (found == dict.entries.end() || found->second.first >= dict.text.size()) return "";
  return dict.text.substr(found->second.first, found->second.second);
}

namespace {

// Accents, hyphens, blanks and capitals all fail, and so does an empty word.
bool PlainLowerWord(const std::string& word) {
  for (char c : word)
    if (c < 'a' || c > 'z') return false;
  return !word.empty();
}

// The fewest words of a vocabulary that make up text, none of them text
// itself; empty when no such words do.
std::vector<std::string> FewestWords(const std::unordered_set<std::string>& words, const std::string& text) {
  // best[i]: the fewest words that make text from i to its end, and where the first ends.
  std::vector<std::pair<size_t, size_t>> best(text.size() + 1, {0, 0});
  // Going from the end backwards, best[end] is settled before an earlier i reads it. A piece has
  // at least two letters, since single ones would make up nearly anything. With "stand" and "up",
  // "standup" gives best[5] = {1, 7} and then best[0] = {2, 5}.
  for (size_t i = text.size(); i-- > 0;)
    for (size_t end = i + 2; end <= text.size(); ++end) {
      bool whole = i == 0 && end == text.size();
      // A count of 0 means the rest cannot be made up, except at the end of the text, where no
      // rest is left.
      if (whole || (end < text.size() && best[end].first == 0) || !words.count(text.substr(i, end - i))) continue;
      size_t count = 1 + (end < text.size() ? best[end].first : 0);
      // Of equal counts the first found stays, which has the shorter first piece.
      if (best[i].first == 0 || count < best[i].first) best[i] = {count, end};
    }
  std::vector<std::string> pieces;
  for (size_t i = 0; i < text.size() && best[i].first; i = best[i].second)
    pieces.push_back(text.substr(i, best[i].second - i));
  return best[0].first ? pieces : std::vector<std::string>{};
}

// Each sense of a line of senses ("get up, rise, standup") mended.
std::string UngluedLine(const FreeDict& dict, const std::string& line) {
  if (dict.reverseHeadwords.empty()) return line;
  std::string out;
  // The loop also runs with at equal to the size, so a line that ends in ", " keeps that ending.
  for (size_t at = 0; at <= line.size();) {
    size_t end = std::min(line.find(", ", at), line.size());
    out += (at ? ", " : "") + UngluedSense(dict, line.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

}  // namespace

std::string UngluedSense(const FreeDict& dict, const std::string& sense) {
  // A phrase's sense may end with its mark ("whattimeisit?"), which stays.
  size_t end = sense.size();
  while (end > 0 && (sense[end - 1] == '?' || sense[end - 1] == '!' || sense[end - 1] == '.')) --end;
  std::string glued = sense.substr(0, end);
  // Two pieces of two letters need at least four. A headword of the reverse dictionary is a word
  // in its own right and is not cut, even where shorter words would make it up.
  if (glued.size() < 4 || !PlainLowerWord(glued) || dict.reverseHeadwords.count(glued)) return sense;
  std::vector<std::string> pieces = FewestWords(dict.targetWords, glued);
  std::string out;
  for (const std::string& piece : pieces) out += (out.empty() ? "" : " ") + piece;
  // With "what", "time", "is" and "it" known, "whattimeisit?" becomes "what time is it?"; a sense
  // that cannot be made up is returned unchanged.
  return pieces.size() > 1 ? out + sense.substr(end) : sense;
}

// The senses are read from dict.text, so the entries must be loaded before this is called.
void LearnTargetWords(FreeDict& dict, const std::string& reverseIndex) {
  dict.reverseHeadwords.clear();
  dict.targetWords.clear();
  FreeDict reverse;
  std::string problem;
  if (!ParseFreeDictIndex(reverseIndex, reverse, problem)) return;  // then nothing is mended
  for (const auto& entry : reverse.entries) {
    std::string headword = entry.first;
    for (char& c : headword) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (PlainLowerWord(headword)) dict.reverseHeadwords.insert(headword);
  }
  // The senses of one word, less those the headwords alone make up.
  dict.targetWords = dict.reverseHeadwords;
  // The senses are gathered first and tested afterwards against the headwords alone, so that the
  // order of the entries does not change which are taken.
  std::unordered_set<std::string> senses, phraseWords;
  for (size_t start = 0; start < dict.text.size();) {
    size_t end = std::min(dict.text.find('\n', start), dict.text.size());
    for (size_t at = start; at < end;) {
      size_t stop = std::min(dict.text.find(", ", at), end);
      std::string sense = dict.text.substr(at, stop - at);
      // The number of a sense goes first: "1. postage" is read as "postage". One of digits alone
      // becomes empty and adds nothing.
      size_t number = sense.find_first_not_of("0123456789. ");
      sense = number == std::string::npos ? "" : sense.substr(number);
      if (PlainLowerWord(sense) && !dict.reverseHeadwords.count(sense)) senses.insert(sense);
      // The words of a sense of several words are words of the language
      // ("it" and "is" of "it is late"), which no headword may be.
      for (size_t word = 0; sense.find(' ') != std::string::npos && word < sense.size();) {
        size_t blank = std::min(sense.find(' ', word), sense.size());
        if (PlainLowerWord(sense.substr(word, blank - word))) phraseWords.insert(sense.substr(word, blank - word));
        word = blank + 1;
      }
      at = stop + 2;
    }
    start = end + 1;
  }
  // A sense such as "standup", which "stand" and "up" make up, is taken for glued and kept out, or
  // it could serve as a piece of a longer one. One that headwords cannot make up counts as a word.
  for (const std::string& sense : senses)
    if (FewestWords(dict.reverseHeadwords, sense).empty()) dict.targetWords.insert(sense);
  dict.targetWords.insert(phraseWords.begin(), phraseWords.end());
}

std::vector<std::string> FreeDictSenses(const FreeDict& dict, const std::string& headword) {
  std::vector<std::string> senses;
  std::string entry = FreeDictEntry(dict, headword);
  // The first line repeats the headword and its pronunciation.
  size_t line = entry.find('\n');
  // An entry without a line break has no senses, and a break at its very end opens no further
  // line.
  while (line != std::string::npos && line + 1 < entry.size()) {
    size_t end = entry.find('\n', line + 1);
    std::string sense = entry.substr(line + 1, (end == std::string::npos ? entry.size() : end) - line - 1);
    size_t number = 0;
    while (number < sense.size() && (std::isdigit(static_cast<unsigned char>(sense[number])) || sense[number] == '.'))
      ++number;
    // Only a number with a blank after it is taken off: "1. postage" loses three characters, while
    // "3.5mm" stays whole.
    if (number > 0 && number < sense.size() && sense[number] == ' ') sense.erase(0, number + 1);
    size_t first = sense.find_first_not_of(' ');
    if (first != std::string::npos) senses.push_back(UngluedLine(dict, sense.substr(first)));
    line = end;
  }
  return senses;
}

std::string LookUpFreeDict(const FreeDict& dict, const std::string& headword) {
  std::vector<std::string> senses = FreeDictSenses(dict, headword);
  return senses.empty() ? "" : senses[0];
}

// The path is given without an ending, and the index, the entries and the reverse index are read
// in that order. A failure can leave dict partly filled.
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
  gzFile file = gzopen((path + ".dict.dz").c_str(), "rb");
  if (!file) {
    problem = "cannot read " + path + ".dict.dz";
    return false;
  }
  dict.text.clear();
  char buffer[65536];
  int n = 0;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) dict.text.append(buffer, static_cast<size_t>(n));
  // gzread gives 0 at the end of the entries and a negative number on an error, so the last result
  // tells them apart. The file is closed either way before the error is reported.
  bool failed = n < 0;
  gzclose(file);
  if (failed) {
    problem = path + ".dict.dz: the compressed entries are damaged";
    return false;
  }
  // freedict-spa-eng: freedict-eng-spa.
  size_t to = path.rfind('-'), from = to == std::string::npos ? to : path.rfind('-', to - 1);
  // Only the two language codes change places; the directory and the name before them stay. The
  // reverse index is optional, and the dictionary loads without it.
  std::vector<uint8_t> reverse;
  if (from != std::string::npos && ReadWholeFile(path.substr(0, from + 1) + path.substr(to + 1) + "-" +
                                                     path.substr(from + 1, to - from - 1) + ".index",
                                                 reverse))
    LearnTargetWords(dict, std::string(reverse.begin(), reverse.end()));
  return true;
}
