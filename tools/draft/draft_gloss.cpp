// SPDX-License-Identifier: GPL-3.0-or-later
// A word's gloss from the units the Apertium analyser and bilingual
// dictionary give for it.
#include "draft_gloss.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "neighbour_senses.h"
#include "platform/cp437.h"
#include "utf8_text.h"
#include "verb_senses.h"

int RequestForm(Inflections& inflections, const std::string& request) {
  auto [found, added] = inflections.index.emplace(request, static_cast<int>(inflections.requests.size()));
  if (added) inflections.requests.push_back(request);
  return found->second;
}

bool LemmaAmong(const std::string& reading, const char* lemmas) {
  return !PartLemma(reading).empty() &&
         std::string(lemmas).find("|" + LowerCase(PartLemma(reading)) + "|") != std::string::npos;
}

bool ToWhomPronoun(const std::string& source) {
  return PartHasTag(source, "prn") && PartHasTag(source, "pro") && !PartHasTag(source, "ref") &&
         (PartHasTag(source, "mf") || PartHasTag(source, "p1") || PartHasTag(source, "p2"));
}

std::string SourceLanguageOf(const GlossContext& context) { return context.pair.substr(0, context.pair.find('-')); }

namespace {

// The words whose several senses are worth showing; a preposition's or an
// article's other senses would only crowd its box.
bool HasSenses(const std::string& source) {
  for (const char* tag : {"n", "adj", "adv", "vblex"})
    if (PartHasTag(source, tag)) return true;
  return false;
}

// Where a sense stands in a dictionary entry, as a whole word; npos for nowhere.
size_t PlaceInEntry(const std::string& entry, const std::string& sense) {
  for (size_t at = entry.find(sense); at != std::string::npos; at = entry.find(sense, at + 1)) {
    auto bounded = [&](size_t i) { return i >= entry.size() || !std::isalpha(static_cast<unsigned char>(entry[i])); };
    if ((at == 0 || bounded(at - 1)) && bounded(at + sense.size())) return at;
  }
  return std::string::npos;
}

// The dictionary's translations of a part (its targets), at most three, the
// ones the FreeDict entry of the lemma names first in the entry's order.
std::vector<std::string> RankedTargets(const LexicalUnit& unit, const std::string& lemma, const FreeDict* dict) {
  std::vector<std::string> targets;
  for (size_t r = 1; r < unit.readings.size(); ++r) {
    if (unit.readings[r].empty() || unit.readings[r][0] == '@' || PartLemma(unit.readings[r]).empty()) continue;
    bool seen = false;
    for (const std::string& t : targets) seen = seen || PartLemma(t) == PartLemma(unit.readings[r]);
    if (!seen) targets.push_back(unit.readings[r]);
  }
  if (dict && targets.size() > 1) {
    std::string entry = FreeDictEntry(*dict, lemma);
    std::stable_sort(targets.begin(), targets.end(), [&](const std::string& a, const std::string& b) {
      return PlaceInEntry(entry, PartLemma(a)) < PlaceInEntry(entry, PartLemma(b));
    });
  }
  if (targets.size() > 3) targets.resize(3);
  return targets;
}

// The full form of a Spanish adjective or determiner shortened before a noun
// ("gran casa" is "grande"), which is where root search finds it; the lemma
// itself in other pairs.
std::string FullForm(const std::string& lemma, const std::string& pair) {
  static const struct {
    const char *shortened, *full;
  } shortenings[] = {{"gran", "grande"},    {"buen", "bueno"},     {"mal", "malo"},
                     {"primer", "primero"}, {"tercer", "tercero"}, {"algún", "alguno"},
                     {"ningún", "ninguno"}, {"san", "santo"},      {"cualquier", "cualquiera"}};
  for (const auto& row : shortenings)
    if (pair == "spa-eng" && LowerCase(lemma) == row.shortened) return row.full;
  return lemma;
}

// The root of a quantifier, an ordinal or an indefinite that agrees with its
// noun as an adjective does ("muchas": "mucho", "primera": "primero",
// "unos": "uno"): the lemma of the analyser's first such reading of the
// word, since the tagger may have read it as a pronoun ("muchos<prn>"). The
// articles, the demonstratives and the possessives have none; nor does the
// singular "un", "una", the indefinite article.
std::string AgreeingRoot(const std::string& source, const std::vector<std::string>* offered, const std::string& pair) {
  bool agrees = PartHasTag(source, "det") || PartHasTag(source, "predet") || PartHasTag(source, "prn");
  if (!agrees || !offered || PartHasTag(source, "def") || PartHasTag(source, "dem") || PartHasTag(source, "pos") ||
      PartHasTag(source, "pers") || PartHasTag(source, "rel") || PartHasTag(source, "itg"))
    return "";
  for (const std::string& reading : *offered) {
    bool quantifies = PartHasTag(reading, "qnt") || PartHasTag(reading, "ord") || PartHasTag(reading, "predet") ||
                      PartHasTag(reading, "ind");
    if (!quantifies || !(PartHasTag(reading, "det") || PartHasTag(reading, "predet") || PartHasTag(reading, "adj")))
      continue;
    std::string lemma = LowerCase(PartLemma(reading));
    if (lemma == "uno" && !PartHasTag(reading, "pl")) return "";
    return FullForm(lemma, pair);
  }
  return "";
}

// The sense a verb has beside what stands around it, by the first row of
// VerbSenses for the language that holds; empty where none does.
std::string SenseBeside(const std::string& language, const std::string& source, const std::string& next,
                        const std::string& previous) {
  bool pronoun = PartHasTag(previous, "prn") && PartHasTag(previous, "pro") && !PartHasTag(previous, "ref");
  bool toWhom = ToWhomPronoun(previous);
  for (const VerbSense& row : VerbSenses()) {
    if (language != row.language || PartLemma(source) != row.lemma || !IsVerb(source)) continue;
    for (const char* tag : row.nextTags)
      if (tag && PartHasTag(next, tag)) return row.sense;
    if ((row.before == PronounBefore::object && pronoun && !toWhom) || (row.before == PronounBefore::toWhom && toWhom))
      return row.sense;
  }
  return "";
}

// The targets of a verb in the preterite by PreteriteSenses; empty for
// other verbs and tenses.
std::vector<std::string> PreteriteTargets(const std::string& language, const std::string& source) {
  if (!PartHasTag(source, "ifi")) return {};
  for (const PreteriteSense& row : PreteriteSenses())
    if (language == row.language && PartLemma(source) == row.lemma && IsVerb(source))
      return {row.targets[0], row.targets[1]};
  return {};
}

// The senses of a word by FixedSenses; empty where no row holds.
std::vector<std::string> FixedSensesOf(const std::string& language, const std::string& source) {
  for (const FixedSense& row : FixedSenses())
    if (language == row.language && LowerCase(PartLemma(source)) == row.lemma && PartHasTag(source, row.tag))
      return {row.senses[0], row.senses[1]};
  return {};
}

// The sense of a counted plural by CountedSenses; empty where no row holds.
std::string CountedSenseOf(const std::string& language, const std::string& source) {
  if (!PartHasTag(source, "pl") || !(PartHasTag(source, "det") || PartHasTag(source, "prn"))) return "";
  for (const CountedSense& row : CountedSenses())
    if (language == row.language &&
        (LowerCase(PartLemma(source)) == row.lemma || LowerCase(PartLemma(source)) == row.lemma + std::string("s")))
      return row.plural;
  return "";
}

// What a word that joins others means by what stands beside it, by the
// first row of NeighbourSenses for the source language that holds; empty
// where none does.
std::vector<std::string> SensesBeside(const std::string& source, const GlossContext& context) {
  const std::string &before = context.precededBy, &after = context.followedBy, &later = context.followedLater;
  std::string language = SourceLanguageOf(context);
  for (const NeighbourSense& row : NeighbourSenses()) {
    if (language != row.language || LowerCase(PartLemma(source)) != row.lemma || !PartHasTag(source, row.tag)) continue;
    if (row.beforeVerb && (PartLemma(before) != row.beforeVerb || !IsVerb(before))) continue;
    if ((row.beforeTag && !PartHasTag(before, row.beforeTag)) || (row.afterTag && !PartHasTag(after, row.afterTag)) ||
        (row.afterLemmas && !LemmaAmong(after, row.afterLemmas)) ||
        (row.laterTag && !PartHasTag(later, row.laterTag)) ||
        (row.laterLemmas && LemmaAmong(later, row.laterLemmas) == row.laterNotAmong))
      continue;
    return {row.senses[0], row.senses[1]};
  }
  return {};
}

// The subject a Spanish verb of the first or second person leaves out, in
// brackets as the English needs it ("tienes": "(you) have"); empty for the
// third person, whose ending does not say who, after a subject pronoun
// ("tú tienes"), and where the first person singular has the third's form
// (the imperfect, the conditional and the subjunctive: "tenía").
std::string DroppedSubject(const std::string& verb, const std::string& before) {
  bool finite = IsVerb(verb) && !PartHasTag(verb, "inf") && !PartHasTag(verb, "ger") && !PartHasTag(verb, "pp") &&
                !PartHasTag(verb, "imp");
  if (!finite || (PartHasTag(before, "prn") && PartHasTag(before, "tn"))) return "";
  bool plural = PartHasTag(verb, "pl");
  if (PartHasTag(verb, "p2")) return "(you)";
  if (!PartHasTag(verb, "p1")) return "";
  if (plural) return "(we)";
  for (const char* shared : {"pii", "cni", "prs", "pis"})
    if (PartHasTag(verb, shared)) return "";
  return "(I)";
}

}  // namespace

bool IsVerb(const std::string& part) {
  for (const char* tag : {"vblex", "vbser", "vbhaver", "vbmod", "vaux", "vbdo"})
    if (PartHasTag(part, tag)) return true;
  return false;
}

std::string ModalPartSense(const LexicalUnit& unit, size_t word) {
  if (word != 1 || unit.readings.size() < 2) return "";
  const std::string &source = unit.readings[0], &target = unit.readings[1];
  if (!PartHasTag(source, "vbmod") || !PartHasTag(target, "vbmod")) return "";
  std::string sourceLemma = PartLemma(source), targetLemma = PartLemma(target);
  size_t sourceCut = sourceLemma.find(' '), targetCut = targetLemma.find(' ');
  if (sourceCut == std::string::npos || targetCut == std::string::npos ||
      sourceLemma.find(' ', sourceCut + 1) != std::string::npos ||
      targetLemma.find(' ', targetCut + 1) != std::string::npos)
    return "";
  return "(" + targetLemma.substr(targetCut + 1) + ")";
}

namespace {

// The personal pronouns of a target language, subject and object forms, by
// the source pronoun's person, number and gender.
struct PronounTable {
  const char* language;
  const char* forms[11][2];  // the rows of PronounRow
};
const PronounTable pronounTables[] = {
    {"eng",
     {{"I", "me"},
      {"you", "you"},
      {"we", "us"},
      {"you", "you"},
      {"they", "them"},
      {"it", "it"},
      {"he", "him"},
      {"she", "her"},
      {"he/she/they", "him/her/them"},
      {"he/she", "him/her"},
      {"they", "them"}}},
    {"spa",
     {{"yo", "me"},
      {"tú", "te"},
      {"nosotros", "nos"},
      {"vosotros", "os"},
      {"ellos", "los"},
      {"ello", "lo"},
      {"él", "lo"},
      {"ella", "la"},
      {"él/ella/ellos", "le/les"},
      {"él/ella", "lo/la"},
      {"ellas", "las"}}},
};

size_t PronounRow(const std::string& source) {
  bool plural = PartHasTag(source, "pl");
  if (PartHasTag(source, "p1")) return plural ? 2 : 0;
  if (PartHasTag(source, "p2")) return plural ? 3 : 1;
  if (plural) return PartHasTag(source, "f") ? 10 : 4;
  if (PartHasTag(source, "nt")) return 5;
  if (PartHasTag(source, "m")) return 6;
  if (PartHasTag(source, "f")) return 7;
  // "le", "se" and "les" do not say whom they stand for.
  if (PartHasTag(source, "sp")) return 8;
  return 9;
}

}  // namespace

std::string Pronoun(const std::string& source, bool object, const std::string& language) {
  for (const PronounTable& table : pronounTables)
    if (language == table.language) return table.forms[PronounRow(source)][object ? 1 : 0];
  return "";
}

bool HasPronounTable(const std::string& language) {
  return std::any_of(std::begin(pronounTables), std::end(pronounTables),
                     [&](const PronounTable& table) { return language == table.language; });
}

std::string ReflexivePronoun(const std::string& verb, const std::string& referent) {
  bool plural = PartHasTag(verb, "pl");
  if (PartHasTag(verb, "p1")) return plural ? "ourselves" : "myself";
  if (PartHasTag(verb, "p2")) return plural ? "yourselves" : "yourself";
  if (PartHasTag(verb, "p3") && !plural && !referent.empty()) return referent == "f" ? "herself" : "himself";
  if (PartHasTag(verb, "p3")) return plural ? "themselves" : "itself";
  return "oneself";
}

std::string PersonNamed(const std::string& source) {
  // The nouns that name people by who they are to others or by their trade
  // stand for a person as a name does ("el abuelo", "la capitana").
  static const char* const personNouns =
      "|abuelo|abuela|padre|madre|hijo|hija|hermano|hermana|tío|tía|primo|prima|nieto|nieta|marido|esposo|esposa|"
      "hombre|mujer|niño|niña|chico|chica|muchacho|muchacha|señor|señora|anciano|anciana|viejo|vieja|rey|reina|"
      "capitán|capitana|guardián|guardiana|marinero|marinera|pescador|pescadora|maestro|maestra|médico|médica|"
      "amigo|amiga|vecino|vecina|";
  bool person = (PartHasTag(source, "np") && PartHasTag(source, "ant")) ||
                (LowerCase(PartLemma(source)) == "prpers" && PartHasTag(source, "tn") && PartHasTag(source, "p3")) ||
                (PartHasTag(source, "n") && LemmaAmong(source, personNouns));
  if (!person || !PartHasTag(source, "sg")) return "";
  if (PartHasTag(source, "f")) return "f";
  return PartHasTag(source, "m") ? "m" : "";
}

namespace {

// The senses of a word that says neither whose nor whom, by the first row
// of ReferentSenses for the source language that holds; empty where none
// does, or no person was named and the row gives no order of its own.
std::vector<std::string> SensesByReferent(const std::string& source, const GlossContext& context) {
  if (context.language != "eng") return {};
  std::string language = SourceLanguageOf(context);
  for (const ReferentSense& row : ReferentSenses()) {
    if (language != row.language || LowerCase(PartLemma(source)) != row.lemma) continue;
    if (!std::all_of(std::begin(row.tags), std::end(row.tags),
                     [&source](const char* tag) { return !tag || PartHasTag(source, tag); }))
      continue;
    const std::string& referent = row.notSubject ? context.objectReferent : context.referent;
    const char* const* senses = referent == "f" ? row.forWoman : referent == "m" ? row.forMan : row.unnamed;
    std::vector<std::string> found;
    for (size_t k = 0; k < 3 && senses[k]; ++k) found.push_back(senses[k]);
    return found;
  }
  return {};
}

// A pronoun joined to or before a verb of the third person singular stands
// for a thing as often as for a person ("dámela", the rucksack: "give me
// it"): unless the last person named has its gender, "it" comes first and
// the person after it ("it, her"); after "Marina" the person first.
GlossPiece ThingOrPerson(const std::string& source, const std::string& pronoun, const GlossContext& context) {
  bool clitic = PartHasTag(source, "enc") || PartHasTag(source, "pro");
  bool gendered = PartHasTag(source, "f") || PartHasTag(source, "m");
  if (context.language != "eng" || !clitic || !gendered || !PartHasTag(source, "p3") || !PartHasTag(source, "sg") ||
      PartHasTag(source, "ref") || ToWhomPronoun(source))
    return {{{pronoun, -1}}};
  bool person = context.referent == (PartHasTag(source, "f") ? "f" : "m");
  return person ? GlossPiece{{{pronoun, -1}, {"it", -1}}} : GlossPiece{{{"it", -1}, {pronoun, -1}}};
}

// Spanish names a part of the body with the article where English says
// whose it is ("le dolía el pecho": "his chest", "abrió los ojos": "his
// eyes"): before such a noun the article's owner is the last person named,
// in brackets after it ("the (his)"), or the first or second person of the
// verb before it ("abrí los ojos": "the (my)"). Where "de" names the owner after the
// noun ("la mano de su madre"), or the noun is no part of a body, or no
// person was named, empty. Nouns that are as often something else ("la
// lengua": a language, "la muñeca": a doll) are not among them.
std::string OwnerArticle(const std::string& source, const GlossContext& context) {
  static const char* const bodyParts =
      "|cara|mano|pie|pierna|brazo|cabeza|ojo|boca|nariz|oreja|oído|pelo|cabello|diente|dedo|pecho|espalda|hombro|"
      "rodilla|cuello|corazón|estómago|labio|garganta|uña|piel|hueso|respiración|mejilla|tobillo|codo|puño|"
      "barbilla|ceja|pestaña|";
  if (context.language != "eng" || LowerCase(PartLemma(source)) != "el" || !PartHasTag(source, "det") ||
      !PartHasTag(source, "def") || !PartHasTag(context.followedBy, "n") ||
      !LemmaAmong(context.followedBy, bodyParts) || PartLemma(context.followedLater) == "de")
    return "";
  // After a verb of the first or second person, the body is its subject's.
  const std::string& verb = context.precededBy;
  bool plural = PartHasTag(verb, "pl");
  if (IsVerb(verb) && PartHasTag(verb, "p1")) return plural ? "the (our)" : "the (my)";
  if (IsVerb(verb) && PartHasTag(verb, "p2")) return "the (your)";
  if (context.referent.empty()) return "";
  return context.referent == "f" ? "the (her)" : "the (his)";
}

// English's word for a Spanish demonstrative the bilingual dictionary gives
// wrongly or not at all: "ese" is "that" as "aquel" is ("esa noche": "that
// night"), where the dictionary has "this"; as a pronoun too ("ese es
// mío"). Empty for any other word.
std::string Demonstrative(const std::string& source) {
  if (!PartHasTag(source, "dem") || LowerCase(PartLemma(source)) != "ese") return "";
  return PartHasTag(source, "pl") ? "those" : "that";
}

// Whether a source reading is a pronoun joined to its verb that stands for
// the verb's own subject: a reflexive "se", or "me", "te", "nos" and "os"
// where the analyser offers the word as a pronominal verb ("quedarnos":
// "quedarse", where "mirarnos" is "look at us").
bool JoinedOwnPronoun(const std::string& source, const std::vector<std::string>* offered) {
  if (!PartHasTag(source, "enc")) return false;
  if (PartLemma(source) == "se") return PartHasTag(source, "ref");
  bool pronominal = false;
  for (size_t r = 0; offered && r < offered->size(); ++r) pronominal = pronominal || PartHasTag((*offered)[r], "pron");
  return pronominal && (PartHasTag(source, "p1") || PartHasTag(source, "p2"));
}

// The senses of a pronominal verb the dictionary lists under its own
// headword ("levantarse": "get up", where "levantar" is "raise"), at most
// three, each as an English verb of the dictionary's kind ("get# up<vblex>")
// for inflecting like its source; empty where the dictionary lacks it.
std::vector<std::string> PronominalTargets(const std::string& lemma, const FreeDict* dict) {
  std::vector<std::string> targets;
  std::vector<std::string> senses = dict ? FreeDictSenses(*dict, lemma + "se") : std::vector<std::string>{};
  for (size_t at = 0; !senses.empty() && at <= senses[0].size() && targets.size() < 3;) {
    size_t end = std::min(senses[0].find(", ", at), senses[0].size());
    std::string sense = senses[0].substr(at, end - at);
    at = end + 2;
    if (sense.empty() || sense.find_first_not_of("abcdefghijklmnopqrstuvwxyz ") != std::string::npos) continue;
    size_t blank = sense.find(' ');
    targets.push_back(blank == std::string::npos ? sense + "<vblex>"
                                                 : sense.substr(0, blank) + "#" + sense.substr(blank) + "<vblex>");
  }
  return targets;
}

}  // namespace

void FinishGloss(Gloss& gloss, const Inflections& inflections, size_t limit) {
  auto form = [&](const std::pair<std::string, int>& sense) -> const std::string& {
    size_t request = static_cast<size_t>(sense.second);
    return sense.second >= 0 && request < inflections.forms.size() && !inflections.forms[request].empty()
               ? inflections.forms[request]
               : sense.first;
  };
  gloss.translation = gloss.subject.empty() || gloss.pieces.empty() ? "" : gloss.subject + " ";
  size_t start = gloss.translation.size();
  if (gloss.pieces.size() == 1) {
    for (const auto& sense : gloss.pieces[0].senses) {
      std::string more = (gloss.translation.size() == start ? "" : ", ") + form(sense) + gloss.particle;
      if (gloss.translation.size() > start && gloss.translation.size() + more.size() > limit) break;
      gloss.translation += more;
    }
    return;
  }
  for (size_t p = 0; p < gloss.pieces.size(); ++p)
    if (!gloss.pieces[p].senses.empty())
      gloss.translation += (gloss.translation.size() == start ? "" : " ") + form(gloss.pieces[p].senses[0]) +
                           (p == 0 ? gloss.particle : "");
}

namespace {

// The root of a unit's first part and its lemma, in the dictionary's case
// ("Marina", "ONU", "dormir"): roots of the words that inflect, adjectives
// and the determiners that agree as they do in their full form; an
// article's or a pronoun's would only be noise, and so would an
// abbreviation's ("sr."). A verb always has its infinitive, so that root
// search finds "mirar" too.
void TakeRoot(const std::string& source, const std::string& surface, const GlossContext& context, Gloss& gloss) {
  std::string lemma = PartLemma(source);
  gloss.lemma = lemma;
  bool abbreviation = !lemma.empty() && lemma.back() == '.';
  std::string agreeing =
      PartHasTag(source, "adj") ? FullForm(lemma, context.pair) : AgreeingRoot(source, context.offered, context.pair);
  if (!abbreviation && IsVerb(source)) {
    gloss.root = lemma;
  } else if (!abbreviation && PartHasTag(source, "n") && LowerCase(lemma) != LowerCase(surface)) {
    gloss.root = lemma;
  } else if (!abbreviation && !agreeing.empty() && LowerCase(agreeing) != LowerCase(surface)) {
    gloss.root = agreeing;
  }
  // An analyser that keeps the case of the text gives a capital to the
  // root of a common word at a sentence's start or after a quote
  // ("Estava": "Estar"); a name's root and a shortened name's ("ONU") keep
  // theirs.
  size_t second = 0;
  if (!gloss.root.empty() && !PartHasTag(source, "np") && IsUpper(DecodeUtf8(gloss.root, second)) &&
      second < gloss.root.size() && IsLower(DecodeUtf8(gloss.root, second)))
    gloss.root = LowerFirst(gloss.root);
  gloss.infinitive = IsVerb(source) && !gloss.root.empty();
}

// The senses of part i from the dictionary's target (or the pronominal
// verb's targets), ranked, chosen by the words beside it and inflected as
// the source word is; a particle the chosen sense brings goes into gloss.
GlossPiece DictionarySenses(const std::vector<const LexicalUnit*>& parts, size_t i, const std::string& target,
                            const std::vector<std::string>& pronominalTargets, const GlossContext& context,
                            Inflections& inflections, Gloss& gloss) {
  GlossPiece piece;
  const LexicalUnit& unit = *parts[i];
  const std::string& source = unit.readings[0];
  std::string lemma = PartLemma(source);
  std::vector<std::string> preterite =
      i == 0 ? PreteriteTargets(SourceLanguageOf(context), source) : std::vector<std::string>{};
  std::vector<std::string> targets = !pronominalTargets.empty() ? pronominalTargets
                                     : !preterite.empty()       ? preterite
                                     : HasSenses(source)        ? RankedTargets(unit, lemma, context.dict)
                                                                : std::vector<std::string>{target};
  // A pronoun joined to the verb ("escucharlo") follows it first.
  const std::string& next =
      parts.size() > 1 && !parts[1]->readings.empty() ? parts[1]->readings[0] : context.followedBy;
  std::string sense = i == 0 ? SenseBeside(SourceLanguageOf(context), source, next, context.precededBy) : "";
  if (!sense.empty()) {
    gloss.particle = sense.find(' ') == std::string::npos ? "" : sense.substr(sense.find(' '));
    targets = {sense.substr(0, sense.find(' ')) + target.substr(target.find('<'))};
  }
  // English has the gerund after "without" ("sin decir nada": "without saying").
  std::string formSource = source;
  if (i == 0 && context.pair == "spa-eng" && LowerCase(PartLemma(context.precededBy)) == "sin" &&
      PartHasTag(context.precededBy, "pr") && formSource.find("<inf>") != std::string::npos)
    formSource.replace(formSource.find("<inf>"), 5, "<ger>");
  for (const std::string& t : targets) {
    Inflection inflection = EnglishInflection(t, formSource);
    if (!inflection.phrase.empty()) {
      piece.senses.emplace_back(inflection.phrase, -1);
    } else {
      piece.senses.emplace_back(PartLemma(t),
                                inflection.request.empty() ? -1 : RequestForm(inflections, inflection.request));
    }
  }
  std::string counted = CountedSenseOf(SourceLanguageOf(context), source);
  if (!counted.empty() && (piece.senses.empty() || piece.senses[0].first != counted))
    piece.senses.insert(piece.senses.begin(), {counted, -1});
  std::vector<std::string> beside = parts.size() == 1 ? SensesBeside(source, context) : std::vector<std::string>{};
  if (beside.empty()) beside = FixedSensesOf(SourceLanguageOf(context), source);
  if (!beside.empty()) {
    piece.senses.clear();
    for (const std::string& b : beside) piece.senses.emplace_back(b, -1);
  }
  return piece;
}

}  // namespace

Gloss GlossOf(const std::vector<const LexicalUnit*>& parts, const std::string& surface, const GlossContext& context,
              Inflections& inflections) {
  Gloss gloss;
  // A verb whose last joined pronoun is its own "se" ("sentarse",
  // "acercándose") is the pronominal verb, which the "se" belongs to: it
  // stands for no one the verb acts on.
  bool ownSe = parts.size() > 1 && !parts[0]->readings.empty() && IsVerb(parts[0]->readings[0]) &&
               !parts.back()->readings.empty() && JoinedOwnPronoun(parts.back()->readings[0], context.offered);
  for (size_t i = 0; i < parts.size(); ++i) {
    const LexicalUnit& unit = *parts[i];
    if (unit.readings.empty()) continue;
    const std::string& source = unit.readings[0];
    if (!source.empty() && source[0] == '*') {
      gloss.unknown = true;
      continue;
    }
    std::string lemma = PartLemma(source);
    if (i == 0) TakeRoot(source, surface, context, gloss);
    // A verb with its own "se" after it ("sentarse") has the pronominal verb as its root.
    bool pronominal = gloss.root.size() > 2 && gloss.root.compare(gloss.root.size() - 2, 2, "se") == 0;
    if (ownSe && i + 1 == parts.size() && gloss.infinitive && !pronominal) gloss.root += "se";
    if (ownSe && i + 1 == parts.size()) continue;
    std::vector<std::string> pronominalTargets =
        (ownSe || context.reflexiveBefore) && i == 0 && !PartHasTag(source, "pron") && context.language == "eng"
            ? PronominalTargets(lemma, context.dict)
            : std::vector<std::string>{};
    std::string demonstrative = context.language == "eng" ? Demonstrative(source) : "";
    if (!demonstrative.empty()) {
      gloss.pieces.push_back({{{demonstrative, -1}}});
      continue;
    }
    if (unit.readings.size() < 2 && pronominalTargets.empty()) continue;
    const std::string& target = pronominalTargets.empty() ? unit.readings[1] : pronominalTargets[0];
    if (!target.empty() && target[0] == '@') {
      gloss.unknown = true;
      continue;
    }
    std::vector<std::string> referentSenses = SensesByReferent(source, context);
    if (!referentSenses.empty()) {
      GlossPiece piece;
      for (const std::string& sense : referentSenses) piece.senses.emplace_back(sense, -1);
      gloss.pieces.push_back(piece);
      continue;
    }
    std::string owner = context.pair == "spa-eng" ? OwnerArticle(source, context) : "";
    if (!owner.empty()) {
      gloss.pieces.push_back({{{owner, -1}}});
      continue;
    }
    if (LowerCase(lemma) == "prpers" || LowerCase(PartLemma(target)) == "prpers") {
      // The gender and number are the source's: "verla" is "see her".
      bool object = PartHasTag(source, "enc") || PartHasTag(source, "pro") ||
                    (PartHasTag(source, "tn") && context.afterPreposition) || PartHasTag(target, "obj");
      gloss.pieces.push_back({ThingOrPerson(source, Pronoun(source, object, context.language), context)});
      continue;
    }
    if (PartLemma(target).empty()) {
      // The dictionary leaves a reflexive "se" untranslated; after a verb
      // ("dárselo") it stands for the person given something.
      if (PartHasTag(source, "ref"))
        gloss.pieces.push_back(
            {{{PartHasTag(source, "enc") ? Pronoun(source, true, context.language) : "oneself", -1}}});
      continue;
    }
    GlossPiece piece = DictionarySenses(parts, i, target, pronominalTargets, context, inflections, gloss);
    if (i == 0 && context.language == "eng") gloss.subject = DroppedSubject(source, context.precededBy);
    if (!piece.senses.empty()) gloss.pieces.push_back(piece);
  }
  return gloss;
}

bool PlaceUnits(const StreamChunk& analysis, const StreamChunk* lexicon, const std::string& text,
                std::vector<PlacedUnit>& placed) {
  placed.clear();
  size_t cursor = 0, next = 0;
  for (size_t u = 0; u < analysis.units.size(); ++u) {
    const LexicalUnit& unit = analysis.units[u];
    PlacedUnit p;
    p.surface = unit.surface;
    size_t found = text.find(unit.surface, cursor);
    if (found == std::string::npos || unit.surface.empty()) return false;
    p.start = found;
    p.end = found + unit.surface.size();
    cursor = p.end;
    size_t count = unit.readings.empty() ? 1 : ReadingParts(unit.readings[0]).size();
    if (lexicon) {
      if (next + count > lexicon->units.size()) return false;
      for (size_t i = 0; i < count; ++i) p.parts.push_back(&lexicon->units[next++]);
    }
    placed.push_back(p);
  }
  return !lexicon || next == lexicon->units.size();
}
