// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting a story into paragraphs, sentences and clauses.
#include "draft_cutting.h"

#include <algorithm>
#include <set>

#include "cp437_text.h"
#include "platform/cp437.h"
#include "utf8_text.h"

namespace {

// The capitals of a shortened name with their full stop ("EE.", "UU.").
bool IsShortCapitals(const std::string& word) {
  std::vector<char32_t> points = CodePoints(WithoutOpeners(WithoutClosers(word)));
  bool capitals = points.size() >= 2 && points.size() <= 3 && points.back() == '.';
  for (size_t i = 0; capitals && i + 1 < points.size(); ++i) capitals = IsUpper(points[i]);
  return capitals;
}

// A shortened word the analyser knows, or an initial ("J.").
bool IsAbbreviation(const std::string& word, const std::set<std::string>& abbreviations) {
  std::string bare = WithoutOpeners(word);
  std::vector<char32_t> points = CodePoints(bare);
  bool initial = points.size() == 2 && IsUpper(points[0]) && points[1] == '.';
  return initial || abbreviations.count(bare) || abbreviations.count(LowerCase(bare));
}

}  // namespace

std::string WithoutClosers(const std::string& word) {
  // Up to the end of the last character that closes nothing.
  size_t kept = 0;
  for (size_t i = 0; i < word.size();) {
    char32_t c = DecodeUtf8(word, i);
    if (c != '"' && c != '\'' && c != ')' && c != ']' && c != 0xBB) kept = i;
  }
  return Recoded(std::string_view(word).substr(0, kept));
}

std::vector<LaidLine> LayOut(const std::vector<std::string>& words) {
  SegmentSource all;
  for (const std::string& word : words) {
    all.words.emplace_back();
    all.words.back().text = ToTitleText(word);
  }
  return LayOutParagraph({all});
}

std::vector<DraftParagraph> CutParagraphs(const std::string& text, int& brokenWords) {
  std::vector<DraftParagraph> paragraphs;
  brokenWords = 0;
  size_t line = 1;
  bool open = false;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(start, end - start);
    if (row.find_first_not_of(' ') == std::string::npos) {
      open = false;
    } else {
      if (!open) paragraphs.emplace_back();
      open = true;
      size_t position = 0;
      while ((position = row.find_first_not_of(' ', position)) != std::string::npos) {
        size_t wordEnd = std::min(row.find(' ', position), row.size());
        std::vector<char32_t> points = CodePoints(row.substr(position, wordEnd - position));
        if (points.size() > maxWordCharacters) ++brokenWords;
        for (size_t piece = 0; piece < points.size(); piece += maxWordCharacters) {
          std::string word;
          for (size_t k = piece; k < std::min(points.size(), piece + maxWordCharacters); ++k)
            AppendUtf8(word, points[k]);
          paragraphs.back().words.push_back(word);
          paragraphs.back().lines.push_back(line);
        }
        position = wordEnd;
      }
    }
    ++line;
    start = end + 1;
  }
  return paragraphs;
}

int CutLongParagraphs(std::vector<DraftParagraph>& paragraphs, const std::set<std::string>& abbreviations) {
  // Some room for the blank lines between paragraphs and for layout
  // differences of the pieces.
  const size_t limit = maxDisplayLines - 64;
  int cut = 0;
  std::vector<DraftParagraph> result;
  for (DraftParagraph& paragraph : paragraphs) {
    std::vector<LaidLine> lines = LayOut(paragraph.words);
    if (lines.size() <= limit) {
      result.push_back(std::move(paragraph));
      continue;
    }
    ++cut;
    std::vector<size_t> ends = SentenceEnds(paragraph.words, abbreviations);
    size_t start = 0, line = 0, end = 0;
    while (start < paragraph.words.size()) {
      // The first word beyond the piece's lines, and the last sentence end before it.
      size_t wordLimit = line + limit < lines.size() ? lines[line + limit].word : paragraph.words.size();
      auto sentenceEnd = std::upper_bound(ends.begin(), ends.end(), wordLimit);
      end = sentenceEnd != ends.begin() && *(sentenceEnd - 1) > start ? *(sentenceEnd - 1) : wordLimit;
      DraftParagraph piece;
      piece.words.assign(paragraph.words.begin() + static_cast<long>(start),
                         paragraph.words.begin() + static_cast<long>(end));
      piece.lines.assign(paragraph.lines.begin() + static_cast<long>(start),
                         paragraph.lines.begin() + static_cast<long>(end));
      result.push_back(std::move(piece));
      start = end;
      while (line + 1 < lines.size() && lines[line + 1].word <= start) ++line;
    }
  }
  paragraphs = std::move(result);
  return cut;
}

bool EndsClause(const std::string& word) {
  std::string text = WithoutClosers(word);
  return !text.empty() && (text.back() == ',' || text.back() == ';' || text.back() == ':');
}

std::vector<size_t> SentenceEnds(const std::vector<std::string>& words, const std::set<std::string>& abbreviations) {
  std::vector<size_t> ends;
  for (size_t w = 0; w < words.size(); ++w) {
    if (w + 1 == words.size()) {
      ends.push_back(words.size());
      break;
    }
    std::string text = WithoutClosers(words[w]);
    if (text.empty() || (text.back() != '.' && text.back() != '!' && text.back() != '?') ||
        IsAbbreviation(text, abbreviations))
      continue;
    // "EE. UU.": capitals with stops beside others are one shortened name.
    if (IsShortCapitals(text) && (IsShortCapitals(words[w + 1]) || (w > 0 && IsShortCapitals(words[w - 1])))) continue;
    // Quotes and brackets standing alone after the mark close the same
    // sentence ("? »").
    size_t next = w + 1;
    while (next < words.size() && WithoutClosers(words[next]).empty()) ++next;
    if (next == words.size()) {
      ends.push_back(words.size());
      break;
    }
    // The next word begins a sentence unless its first letter is a small one
    // ("-preguntó" after a question in a dialogue).
    bool nextLower = false;
    for (char32_t c : CodePoints(words[next])) {
      if (!IsLetterOrDigit(c)) continue;
      nextLower = IsLower(c);
      break;
    }
    w = next - 1;
    if (!nextLower) ends.push_back(next);
  }
  return ends;
}
