// SPDX-License-Identifier: GPL-3.0-or-later
// Phrases from the dictionary's headwords of several words.
#include "draft_phrases.h"

#include "draft_cutting.h"
#include "utf8_text.h"

namespace {

constexpr size_t longestPhrase = 4;

// The senses of an entry's first sense line, as LookUpFreeDict gives it.
std::vector<std::string> Senses(const std::string& line) {
  std::vector<std::string> senses;
  size_t start = 0;
  while (start < line.size()) {
    size_t end = std::min(line.find(", ", start), line.size());
    if (end > start) senses.push_back(line.substr(start, end - start));
    start = end + 2;
  }
  return senses;
}

bool HoldsWord(const std::string& text, const std::string& word) {
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    if ((at == 0 || text[at - 1] == ' ') && (at + word.size() == text.size() || text[at + word.size()] == ' '))
      return true;
  return false;
}

}  // namespace

std::vector<WordSpan> DictionaryPhrases(const std::vector<std::string>& words, const FreeDict& dict) {
  // Each word as a headword's word, whether a mark after it ends a run there
  // and whether one before it does: read once, for every run it may be in.
  std::vector<std::string> lower(words.size());
  std::vector<bool> markAfter(words.size()), markBefore(words.size());
  for (size_t w = 0; w < words.size(); ++w) {
    std::string bare = BareWord(words[w]);
    lower[w] = LowerCase(bare);
    markAfter[w] = EndsClause(words[w]) || bare != WithoutOpeners(WithoutClosers(words[w]));
    markBefore[w] = WithoutOpeners(words[w]) != words[w];
  }
  std::vector<WordSpan> spans;
  for (size_t first = 0; first < words.size();) {
    WordSpan found;
    std::string headword = lower[first];
    for (size_t end = first + 1; end < words.size() && end - first < longestPhrase; ++end) {
      if (markAfter[end - 1]) break;
      const std::string& next = lower[end];
      if (next.empty() || markBefore[end]) break;
      headword += " " + next;
      if (dict.entries.count(headword)) found = {first, end + 1, headword};
    }
    if (found.end > 0) {
      spans.push_back(found);
      first = found.end;
    } else {
      ++first;
    }
  }
  return spans;
}

std::string PhraseMeaning(const FreeDict& dict, const std::string& headword, const std::vector<std::string>& glosses) {
  std::string meaning;
  int count = 0;
  for (const std::string& sense : Senses(LookUpFreeDict(dict, headword))) {
    bool holds = false;
    for (const std::string& gloss : glosses) holds = holds || (gloss.size() > 2 && HoldsWord(sense, gloss));
    if (!holds || count == 3) continue;
    meaning += (meaning.empty() ? "" : ", ") + sense;
    ++count;
  }
  if (!meaning.empty()) return meaning;
  // An idiom means what the dictionary says, not what its words do.
  for (const std::string& sense : Senses(LookUpFreeDict(dict, headword))) {
    if (count == 3) break;
    meaning += (meaning.empty() ? "" : ", ") + sense;
    ++count;
  }
  if (!meaning.empty()) return meaning;
  for (const std::string& gloss : glosses)
    if (!gloss.empty()) meaning += (meaning.empty() ? "" : " ") + gloss;
  return meaning;
}
