// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the rules stage.
#include "placed_rules.h"

namespace {

// Catalan words the dictionary translates alone as they stand before a noun
// ("no" is "no") mean something else before a verb; its "anar" in the
// present before an infinitive makes the past of that verb, the two one
// phrase ("va canviar": "changed", "vaig obrir": "(I) opened"), where
// "anar" alone goes ("va a casa"). Spanish "no" with
// more of its clause after it negates that ("no de tristeza", "ya no
// tenía": "not"), where alone it answers ("No, gracias"); "nada" after a
// verb is its object ("no dijo nada": "nothing"), not the sentence's "at
// all". "haber" with no participle after it says that something exists:
// "había un faro" is "there was a lighthouse", not "had", and so does
// Catalan's "haver" ("hi havia un far").
const std::vector<PlacedRule> rules = {
    {"cat", Placing::beforeVerb, "no", "not", {"No ho sé.", "No", "not"}, {"No, gràcies.", "No,", "not"}},
    {"cat",
     Placing::pastOfNext,
     "anar",
     nullptr,
     {"Va obrir la porta.", "Va", "opened"},
     {"Vol obrir la porta.", "obrir", "opened"}},
    {"spa", Placing::beforeMore, "no", "not", {"Ya no tenía miedo.", "no", "not"}, {"No, gracias.", "No,", "not"}},
    {"spa",
     Placing::afterVerb,
     "nada",
     "nothing",
     {"No dijo nada.", "nada.", "nothing"},
     {"Nada, gracias.", "Nada,", "nothing"}},
    {"spa",
     Placing::existential,
     nullptr,
     nullptr,
     {"Había un faro.", "Había", "there was"},
     {"Había visto el faro.", "Había", "there was"}},
    {"cat",
     Placing::existential,
     nullptr,
     nullptr,
     {"Hi havia un far.", "havia", "there was"},
     {"Havia vist el far.", "Havia", "there was"}},
};

}  // namespace

const std::vector<PlacedRule>& PlacedRules() { return rules; }

const PlacedRule* PastOfNextRule(const std::string& language, const std::string& lemma) {
  for (const PlacedRule& rule : rules)
    if (rule.placing == Placing::pastOfNext && language == rule.language && lemma == rule.word) return &rule;
  return nullptr;
}
