// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the senses verbs take from their neighbours and forms, and
// of counted quantities.
#include "verb_senses.h"

namespace {

// Spanish "hacer" straight before a noun or an infinitive makes something
// ("hacía ruido": "made noise", "hacía girar": "made turn"), where alone it
// is "do"; a determiner after it may begin its subject as well as its
// object ("como hacía su abuelo"), so it says nothing there. A verb whose
// English takes its object after a preposition has it before a noun, a
// name, a determiner, a pronoun joined to it or one before it ("miró el
// mar": "looked at", "escucharlo": "listen to it", "la esperaba": "waited
// for"), and not before the "a" that brings a person ("miró a su abuelo":
// "looked"; "a" is "at"). "seguir" before a gerund goes on doing ("siguió
// subiendo": "kept (on) climbing"); "saber" before an infinitive knows how
// ("sabía nadar": "knew (how to)"); "contar" to someone a pronoun names
// tells ("le contó": "told").
const std::vector<VerbSense> verbSenses = {
    {.language = "spa",
     .lemma = "hacer",
     .sense = "make",
     .nextTags = {"n", "inf"},
     .must = {"Hacía ruido.", "Hacía", "made"},
     .mustNot = {"Lo hacía su abuelo.", "hacía", "made"}},
    {.language = "spa",
     .lemma = "mirar",
     .sense = "look at",
     .nextTags = {"n", "np", "det", "enc"},
     .before = PronounBefore::object,
     .must = {"Miró el mar.", "Miró", "looked at"},
     .mustNot = {"Miró a su abuelo.", "Miró", "looked at"}},
    {.language = "spa",
     .lemma = "escuchar",
     .sense = "listen to",
     .nextTags = {"n", "np", "det", "enc"},
     .before = PronounBefore::object,
     .must = {"Escuchó la radio.", "Escuchó", "listened to"},
     .mustNot = {"Escuchó con atención.", "Escuchó", "listened to"}},
    {.language = "spa",
     .lemma = "esperar",
     .sense = "wait for",
     .nextTags = {"n", "np", "det", "enc"},
     .before = PronounBefore::object,
     .must = {"Esperó el barco.", "Esperó", "waited for"},
     .mustNot = {"Esperó mucho.", "Esperó", "waited for"}},
    {.language = "spa",
     .lemma = "seguir",
     .sense = "keep (on)",
     .nextTags = {"ger"},
     .must = {"Siguió subiendo la escalera.", "Siguió", "kept (on)"},
     .mustNot = {"Siguió el camino.", "Siguió", "kept (on)"}},
    {.language = "spa",
     .lemma = "saber",
     .sense = "know (how to)",
     .nextTags = {"inf"},
     .must = {"Sabía nadar.", "Sabía", "knew (how to)"},
     .mustNot = {"Sabía la verdad.", "Sabía", "knew (how to)"}},
    {.language = "spa",
     .lemma = "contar",
     .sense = "tell",
     .before = PronounBefore::toWhom,
     .must = {"Le contó una historia.", "contó", "told"},
     .mustNot = {"Contó las monedas.", "Contó", "told"}},
};

// Spanish "supo" is "found out", "conoció" "met".
const std::vector<PreteriteSense> preteriteSenses = {
    {.language = "spa",
     .lemma = "saber",
     .targets = {"find# out<vblex>", "learn<vblex>"},
     .must = {"Supo la verdad.", "Supo", "found out, learnt"},
     .mustNot = {"Sabía la verdad.", "Sabía", "found out, learnt"}},
    {.language = "spa",
     .lemma = "conocer",
     .targets = {"meet<vblex>", "get# to know<vblex>"},
     .must = {"Conoció a Marina.", "Conoció", "met, got to know"},
     .mustNot = {"Conocía a Marina.", "Conocía", "met, got to know"}},
};

// Spanish "mucho" is "a lot of" in every number to the dictionary, where
// before a plural English says "many" ("muchos barcos": "many boats"), and
// "pocos" "few".
const std::vector<CountedSense> countedSenses = {
    {.language = "spa",
     .lemma = "mucho",
     .plural = "many",
     .must = {"Vio muchos barcos.", "muchos", "many, a lot of"},
     .mustNot = {"Tenía mucho miedo.", "mucho", "many, a lot of"}},
    {.language = "spa",
     .lemma = "poco",
     .plural = "few",
     .must = {"Vio pocos barcos.", "pocos", "few"},
     .mustNot = {"Tenía poco miedo.", "poco", "few"}},
};

// Spanish "nadie" is "nobody", where the dictionary's "anybody" reverses
// the sentence ("Nadie lo sabe": "anybody knows it"); "mejor" is "better"
// or "best", where the dictionary gives the comparative's lemma "good".
const std::vector<FixedSense> fixedSenses = {
    {.language = "spa",
     .lemma = "nadie",
     .tag = "prn",
     .senses = {"nobody", "no one"},
     .must = {"Nadie lo sabe.", "Nadie", "nobody, no one"},
     .mustNot = {"No vino nadie.", "nadie.", "anybody"}},
    {.language = "spa",
     .lemma = "mejor",
     .tag = "adj",
     .senses = {"better", "best"},
     .must = {"Es mejor así.", "mejor", "better, best"},
     .mustNot = {"Era el mejor.", "mejor.", "good"}},
};

// Spanish "su" is whose, "le" (Catalan "li") to whom: the last person
// named, a man or a woman; "le" after a person named in its own sentence
// is someone named before ("Marina llegó. Julián le daba": "(to) her"),
// and where no one was, it claims neither first ("(to) him, (to) her").
const std::vector<ReferentSense> referentSenses = {
    {.language = "spa",
     .lemma = "suyo",
     .tags = {"det", "pos"},
     .forMan = {"his", "her", "their"},
     .forWoman = {"her", "his", "their"},
     .must = {"Marina vivía con su abuelo.", "su", "her, his, their"},
     .mustNot = {"Julián vivía con su hija.", "su", "her, his, their"}},
    {.language = "spa",
     .lemma = "prpers",
     .tags = {"pro", "p3", "mf", "sg"},
     .notSubject = true,
     .forMan = {"(to) him", "(to) her"},
     .forWoman = {"(to) her", "(to) him"},
     .unnamed = {"(to) him", "(to) her"},
     .must = {"Marina llegó. Julián le daba el paquete.", "le", "(to) her, (to) him"},
     .mustNot = {"Julián llegó. El abuelo le enseñaba a leer.", "le", "(to) her, (to) him"}},
    {.language = "cat",
     .lemma = "li",
     .tags = {"pro", "p3", "mf", "sg"},
     .notSubject = true,
     .forMan = {"(to) him", "(to) her"},
     .forWoman = {"(to) her", "(to) him"},
     .unnamed = {"(to) him", "(to) her"},
     .must = {"En Julià va arribar. Li va donar el paquet.", "Li", "(to) him, (to) her"},
     .mustNot = {"En Julià somreia i li donava el paquet.", "li", "him/her"}},
};

}  // namespace

const std::vector<VerbSense>& VerbSenses() { return verbSenses; }
const std::vector<PreteriteSense>& PreteriteSenses() { return preteriteSenses; }
const std::vector<CountedSense>& CountedSenses() { return countedSenses; }
const std::vector<FixedSense>& FixedSenses() { return fixedSenses; }
const std::vector<ReferentSense>& ReferentSenses() { return referentSenses; }
