// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the rules stage.
#include "placed_rules.h"

namespace {

// Catalan words the dictionary translates alone as they stand before a noun
// ("no" is "no") mean something else before a verb; its "anar" before an
// infinitive makes its past ("va canviar": "did change"). Spanish "no" with
// more of its clause after it negates that ("no de tristeza", "ya no
// tenía": "not"), where alone it answers ("No, gracias"); "nada" after a
// verb is its object ("no dijo nada": "nothing"), not the sentence's "at
// all". "haber" with no participle after it says that something exists:
// "había un faro" is "there was a lighthouse", not "had", and so does
// Catalan's "haver" ("hi havia un far").
const std::vector<PlacedRule> rules = {
    {"cat", Placing::beforeVerb, "no", "not", {"No ho sé.", "No", "not"}, {"No, gràcies.", "No,", "not"}},
    {"cat",
     Placing::beforeVerb,
     "anar",
     "did",
     {"El vent va canviar de sobte.", "va", "did"},
     {"Va a casa.", "Va", "did"}},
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
