// SPDX-License-Identifier: GPL-3.0-or-later
// The rules stage: words whose sense depends on the units around them in
// their sentence, once every word has its own gloss, by the rows of
// placed_rules for the text's own language.
#include <cctype>

#include "draft_stages.h"
#include "placed_rules.h"
#include "utf8_text.h"

namespace {

// The word a unit stands in whole, or none (past the last).
size_t WordHolding(const SentenceText& sentence, const SentenceGlosses& glosses, const PlacedUnit& unit) {
  size_t w = 0;
  while (w < glosses.words.size() && !(glosses.wordStarts[w] <= unit.start &&
                                       unit.end <= glosses.wordStarts[w] + sentence.words[sentence.first + w].size()))
    ++w;
  return w;
}

// The gloss of the word holding a unit, unless a unit of several words or
// a word grouping holds it.
void GlossUnitWord(const SentenceText& sentence, SentenceGlosses& glosses, const PlacedUnit& unit,
                   const std::string& gloss) {
  size_t w = WordHolding(sentence, glosses, unit);
  if (w < glosses.words.size() && !glosses.words[w].group) glosses.words[w].own.pieces = {{{{gloss, -1}}}};
}

void GlossBeforeVerb(const PlacedRule& rule, const SentenceText& sentence, SentenceGlosses& glosses) {
  const std::vector<PlacedUnit>& placed = glosses.placed;
  for (size_t u = 0; u + 1 < placed.size(); ++u) {
    size_t verb = u + 1;
    while (verb < placed.size() && PartHasTag(SourceOf(placed[verb]), "prn")) ++verb;
    if (verb >= placed.size() || !IsVerb(SourceOf(placed[verb]))) continue;
    if (LowerCase(PartLemma(SourceOf(placed[u]))) == rule.word) GlossUnitWord(sentence, glosses, placed[u], rule.gloss);
  }
}

void GlossWhereItStands(const PlacedRule& rule, const SentenceText& sentence, SentenceGlosses& glosses) {
  const std::vector<std::string>& words = sentence.words;
  for (size_t w = 0; w < glosses.words.size(); ++w) {
    const std::string& text = words[sentence.first + w];
    if (LowerCase(BareWord(text)) != rule.word) continue;
    bool holds = rule.placing == Placing::beforeMore ? w + 1 < glosses.words.size() && WithoutClosers(text) == text &&
                                                           !std::ispunct(static_cast<unsigned char>(text.back())) &&
                                                           HasLetterOrDigit(words[sentence.first + w + 1])
                                                     : w > 0 && glosses.words[w - 1].own.infinitive;
    if (holds) glosses.words[w].own.pieces = {{{{rule.gloss, -1}}}};
  }
}

void GlossExistential(const SentenceText& sentence, SentenceGlosses& glosses) {
  const std::vector<PlacedUnit>& placed = glosses.placed;
  for (size_t u = 0; u < placed.size(); ++u) {
    std::string source = SourceOf(placed[u]);
    if (!PartHasTag(source, "vbhaver") || !PartHasTag(source, "p3") || !PartHasTag(source, "sg")) continue;
    std::string next = u + 1 < placed.size() ? SourceOf(placed[u + 1]) : "";
    if (PartHasTag(next, "pp")) continue;
    bool plural = PartHasTag(next, "pl");
    std::string gloss = PartHasTag(source, "pri")   ? (plural ? "there are" : "there is")
                        : PartHasTag(source, "fti") ? "there will be"
                        : PartHasTag(source, "cni") ? "there would be"
                                                    : (plural ? "there were" : "there was");
    GlossUnitWord(sentence, glosses, placed[u], gloss);
  }
}

// The verb that makes the past of the infinitive after it and that
// infinitive, one word grouping; the verb's word shows the infinitive's
// gloss and root, read in the past as the senses stage read it.
void GroupPastOfNext(const PlacedRule& rule, const SentenceText& sentence, SentenceGlosses& glosses) {
  const std::vector<PlacedUnit>& placed = glosses.placed;
  for (size_t u = 0; u + 1 < placed.size(); ++u) {
    std::string source = SourceOf(placed[u]);
    if (!IsVerb(source) || !PartHasTag(source, "pri") || LowerCase(PartLemma(source)) != rule.word ||
        !PartHasTag(SourceOf(placed[u + 1]), "inf"))
      continue;
    size_t verbWord = WordHolding(sentence, glosses, placed[u]),
           infinitiveWord = WordHolding(sentence, glosses, placed[u + 1]);
    if (infinitiveWord >= glosses.words.size() || GroupWords(sentence, glosses, u, u + 1, "") != verbWord) continue;
    glosses.words[verbWord].own = glosses.words[infinitiveWord].own;
  }
}

}  // namespace

void ApplyPlacedRules(const std::string& language, const SentenceText& sentence, SentenceGlosses& glosses) {
  for (const PlacedRule& rule : PlacedRules()) {
    if (language != rule.language) continue;
    switch (rule.placing) {
      case Placing::beforeVerb:
        GlossBeforeVerb(rule, sentence, glosses);
        break;
      case Placing::beforeMore:
      case Placing::afterVerb:
        GlossWhereItStands(rule, sentence, glosses);
        break;
      case Placing::existential:
        GlossExistential(sentence, glosses);
        break;
      case Placing::pastOfNext:
        GroupPastOfNext(rule, sentence, glosses);
        break;
    }
  }
}
