// SPDX-License-Identifier: GPL-3.0-or-later
// A sentence longer than a model takes, cut into parts at its clause marks
// (commas, semicolons, colons, dashes), each part as many whole clauses as
// fit; the parts' translations are joined again. A clause that does not
// fit alone cannot be translated, and the sentence is refused, never cut
// silently.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct SentencePart {
  size_t begin = 0;  // bytes of the sentence
  size_t end = 0;
};

// The parts of the sentence whose token counts (tokensOf) are at most the
// limit; empty where a clause alone is over it.
std::vector<SentencePart> ClauseParts(const std::string& sentence, size_t limit,
                                      const std::function<size_t(const std::string&)>& tokensOf);
