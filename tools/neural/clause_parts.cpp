// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting a long sentence at its clause marks.
#include "clause_parts.h"

#include <string_view>

namespace {

// Splits a sentence that is over the token limit into byte ranges that cover it without gaps or
// overlaps. Clauses cuts after each mark found here, and ClauseParts then joins neighbouring
// clauses for as long as the caller's token count allows.
bool IsClauseMark(const std::string& text, size_t at, size_t& length) {
  static const char* const marks[] = {",", ";", ":", "\xe2\x80\x94" /* em dash */, "\xe2\x80\x93" /* en dash */};
  for (const char* mark : marks) {
    std::string_view view(mark);
    if (text.compare(at, view.size(), view) == 0) {
      length = view.size();
      return true;
    }
  }
  return false;
}

// The clauses: each ends after its mark and the blanks that follow it.
std::vector<SentencePart> Clauses(const std::string& sentence) {
  std::vector<SentencePart> clauses;
  size_t begin = 0;
  for (size_t at = 0; at < sentence.size();) {
    size_t length = 0;
    if (!IsClauseMark(sentence, at, length)) {
      ++at;
      continue;
    }
    at += length;
    while (at < sentence.size() && sentence[at] == ' ') ++at;
    // "Yes, but no" gives {0, 5} and {5, 11}: the comma and its blank stay with the clause before
    // them.
    clauses.push_back({begin, at});
    begin = at;
  }
  if (begin < sentence.size()) clauses.push_back({begin, sentence.size()});
  return clauses;
}

}  // namespace

std::vector<SentencePart> ClauseParts(const std::string& sentence, size_t limit,
                                      const std::function<size_t(const std::string&)>& tokensOf) {
  auto fits = [&](size_t begin, size_t end) { return tokensOf(sentence.substr(begin, end - begin)) <= limit; };
  if (fits(0, sentence.size())) return {{0, sentence.size()}};
  std::vector<SentencePart> parts;
  for (const SentencePart& clause : Clauses(sentence)) {
    // Counts the joined text afresh, because the token counts of two clauses need not add up to
    // that of both together.
    if (!parts.empty() && fits(parts.back().begin, clause.end)) {
      parts.back().end = clause.end;
    } else {
      // Drops the parts already made, so a caller never gets only some of the sentence.
      if (!fits(clause.begin, clause.end)) return {};
      parts.push_back(clause);
    }
  }
  return parts;
}
