// SPDX-License-Identifier: GPL-3.0-or-later
// The rules stage: words whose sense depends on the units around them in
// their sentence, once every word has its own gloss.
#include <cctype>

#include "draft_stages.h"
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

// Words the dictionary translates alone as they stand before a noun
// ("no" is "no") that mean something else before a verb; Catalan's
// "anar" before an infinitive makes its past ("va canviar": "did change").
void GlossBeforeVerbs(const SentenceText& sentence, SentenceGlosses& glosses) {
  static const struct {
    const char* lemma;
    const char* beforeVerb;
  } beforeVerbGlosses[] = {{"no", "not"}, {"anar", "did"}};
  const std::vector<PlacedUnit>& placed = glosses.placed;
  for (size_t u = 0; u + 1 < placed.size(); ++u) {
    size_t verb = u + 1;
    while (verb < placed.size() && PartHasTag(SourceOf(placed[verb]), "prn")) ++verb;
    if (verb >= placed.size() || !IsVerb(SourceOf(placed[verb]))) continue;
    for (const auto& row : beforeVerbGlosses) {
      if (LowerCase(PartLemma(SourceOf(placed[u]))) != row.lemma) continue;
      size_t w = WordHolding(sentence, glosses, placed[u]);
      if (w < glosses.words.size() && !glosses.words[w].group) glosses.words[w].own.pieces = {{{{row.beforeVerb, -1}}}};
    }
  }
}

// Spanish words the dictionary translates as they stand alone, or for the
// whole sentence, that mean something else where they stand: "no" with more of
// its clause after it negates that ("no de tristeza", "ya no tenía":
// "not"), where alone it answers ("No, gracias"); "nada" after a verb is
// its object ("no dijo nada": "nothing"), not the sentence's "at all".
void GlossWhereTheyStand(const std::string& pair, const SentenceText& sentence, SentenceGlosses& glosses) {
  static const struct {
    const char* word;
    bool beforeMore;  // else after a verb
    const char* gloss;
  } placedGlosses[] = {{"no", true, "not"}, {"nada", false, "nothing"}};
  const std::vector<std::string>& words = sentence.words;
  for (size_t w = 0; w < glosses.words.size() && pair == "spa-eng"; ++w) {
    const std::string& text = words[sentence.first + w];
    for (const auto& row : placedGlosses) {
      if (LowerCase(BareWord(text)) != row.word) continue;
      bool holds = row.beforeMore ? w + 1 < glosses.words.size() && WithoutClosers(text) == text &&
                                        !std::ispunct(static_cast<unsigned char>(text.back())) &&
                                        HasLetterOrDigit(words[sentence.first + w + 1])
                                  : w > 0 && glosses.words[w - 1].own.infinitive;
      if (holds) glosses.words[w].own.pieces = {{{{row.gloss, -1}}}};
    }
  }
}

// "haber" with no participle after it says that something exists: "había
// un faro" is "there was a lighthouse", not "had".
void GlossExistentialHaber(const SentenceText& sentence, SentenceGlosses& glosses) {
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
    size_t w = WordHolding(sentence, glosses, placed[u]);
    if (w < glosses.words.size() && !glosses.words[w].group) glosses.words[w].own.pieces = {{{{gloss, -1}}}};
  }
}

}  // namespace

void ApplyPlacedRules(const std::string& pair, const SentenceText& sentence, SentenceGlosses& glosses) {
  GlossBeforeVerbs(sentence, glosses);
  GlossWhereTheyStand(pair, sentence, glosses);
  GlossExistentialHaber(sentence, glosses);
}
