// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the senses words take from their neighbours.
#include "neighbour_senses.h"

namespace {

// Nouns of time, after which "hasta" is "until".
const char* const times =
    "|día|noche|mañana|tarde|hora|momento|minuto|final|fin|año|mes|semana|invierno|verano|otoño|primavera|"
    "lunes|martes|miércoles|jueves|viernes|sábado|domingo|";

// Spanish: a relative "que" after a comma opens a clause that English
// begins with "who" or "which", never "that"; "quien" after its noun or a
// comma is "who", not the dictionary's "the one who"; "para" before an
// infinitive is "to"; "cada" before a noun is "every"; "en" after "pensar"
// is "about", "a" after "mirar" "at"; "a" before an article and a number is
// "at" ("a las siete", "a los noventa"); "un" and "una" before "día" or
// "vez" count them, "one"; "de" after "cambiar" is part of the verb
// ("cambió de dirección": "changed direction"); "entre" two words joined by
// "y" is "between"; "hasta" before a place, which an article and a noun
// that is not a time make, is "as far as", where "hasta la noche" is
// "until"; "hacia" is "towards", which the dictionary flattens to "to".
const std::vector<NeighbourSense> rows = {
    {.language = "spa",
     .lemma = "que",
     .tag = "rel",
     .beforeTag = "cm",
     .senses = {"who", "which"},
     .must = {"Y Julián, que era un hombre callado, sonreía.", "que", "who, which"},
     .mustNot = {"Dijo que venía.", "que", "who, which"}},
    {.language = "spa",
     .lemma = "quien",
     .tag = "rel",
     .beforeTag = "n",
     .senses = {"who", "whom"},
     .must = {"Fue una niña quien encendió la luz.", "quien", "who, whom"},
     .mustNot = {"No sé quien vino.", "quien", "who, whom"}},
    {.language = "spa",
     .lemma = "quien",
     .tag = "rel",
     .beforeTag = "cm",
     .senses = {"who", "whom"},
     .must = {"Habló con Julián, quien sonreía.", "quien", "who, whom"},
     .mustNot = {"No sé quien vino.", "quien", "who, whom"}},
    {.language = "spa",
     .lemma = "para",
     .tag = "pr",
     .afterTag = "inf",
     .senses = {"to", "in order to"},
     .must = {"Subía para encender la luz.", "para", "to, in order to"},
     .mustNot = {"Trajo pan para Marina.", "para", "to, in order to"}},
    {.language = "spa",
     .lemma = "cada",
     .tag = "det",
     .afterTag = "n",
     .senses = {"every", "each"},
     .must = {"Conocía cada piedra.", "cada", "every, each"},
     .mustNot = {"Costaban dos euros cada uno.", "cada", "every, each"}},
    {.language = "spa",
     .lemma = "en",
     .tag = "pr",
     .beforeVerb = "pensar",
     .senses = {"about", "of"},
     .must = {"Pensó en su madre.", "en", "about, of"},
     .mustNot = {"Vivía en la isla.", "en", "about, of"}},
    {.language = "spa",
     .lemma = "a",
     .tag = "pr",
     .beforeVerb = "mirar",
     .senses = {"at", "to"},
     .must = {"Miró a su abuelo.", "a", "at, to"},
     .mustNot = {"Fue a la playa.", "a", "at, to"}},
    {.language = "spa",
     .lemma = "a",
     .tag = "pr",
     .afterTag = "def",
     .laterTag = "num",
     .senses = {"at", "to"},
     .must = {"A las siete encendió la luz.", "A", "at, to"},
     .mustNot = {"Fue a la playa.", "a", "at, to"}},
    {.language = "spa",
     .lemma = "uno",
     .tag = "det",
     .afterTag = "n",
     .afterLemmas = "|vez|día|",
     .senses = {"one", "a"},
     .must = {"Un día este faro será tuyo.", "Un", "one, a"},
     .mustNot = {"Un perro ladraba.", "Un", "one, a"}},
    {.language = "spa",
     .lemma = "de",
     .tag = "pr",
     .beforeVerb = "cambiar",
     .senses = {"(of)", "of"},
     .must = {"El viento cambió de dirección.", "de", "(of), of"},
     .mustNot = {"La casa de Marina.", "de", "(of), of"}},
    {.language = "spa",
     .lemma = "entre",
     .tag = "pr",
     .laterTag = "cnjcoo",
     .senses = {"between", "among"},
     .must = {"Era un color entre verde y gris.", "entre", "between, among"},
     .mustNot = {"Vivía entre los pescadores del pueblo.", "entre", "between, among"}},
    {.language = "spa",
     .lemma = "hasta",
     .tag = "pr",
     .afterTag = "def",
     .laterTag = "n",
     .laterLemmas = times,
     .laterNotAmong = true,
     .senses = {"as far as", "to"},
     .must = {"Caminó hasta las rocas.", "hasta", "as far as, to"},
     .mustNot = {"Esperó hasta la noche.", "hasta", "as far as, to"}},
    {.language = "spa",
     .lemma = "hacia",
     .tag = "pr",
     .senses = {"towards", "to"},
     .must = {"Miró hacia el mar.", "hacia", "towards, to"},
     .mustNot = {"El mar hacía ruido.", "hacía", "towards, to"}},
};

}  // namespace

const std::vector<NeighbourSense>& NeighbourSenses() { return rows; }
