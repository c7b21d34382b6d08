// SPDX-License-Identifier: GPL-3.0-or-later
// A word's gloss from the units the Apertium analyser and bilingual
// dictionary give for it.
#include "draft_gloss.h"

#include <algorithm>
#include <cctype>

#include "utf8_text.h"

namespace {

int RequestForm(Inflections& inflections, const std::string& request) {
  auto [found, added] = inflections.index.emplace(request, static_cast<int>(inflections.requests.size()));
  if (added) inflections.requests.push_back(request);
  return found->second;
}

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

}  // namespace

bool IsVerb(const std::string& part) {
  for (const char* tag : {"vblex", "vbser", "vbhaver", "vbmod", "vaux", "vbdo"})
    if (PartHasTag(part, tag)) return true;
  return false;
}

std::string Pronoun(const std::string& source, bool object) {
  bool plural = PartHasTag(source, "pl");
  if (PartHasTag(source, "p1")) return plural ? (object ? "us" : "we") : (object ? "me" : "I");
  if (PartHasTag(source, "p2")) return "you";
  if (plural) return object ? "them" : "they";
  if (PartHasTag(source, "nt")) return "it";
  if (PartHasTag(source, "m")) return object ? "him" : "he";
  if (PartHasTag(source, "f")) return object ? "her" : "she";
  // "le", "se" and "les" do not say whom they stand for.
  if (PartHasTag(source, "sp")) return object ? "him/her/them" : "he/she/they";
  return object ? "him/her" : "he/she";
}

std::string ReflexivePronoun(const std::string& verb) {
  bool plural = PartHasTag(verb, "pl");
  if (PartHasTag(verb, "p1")) return plural ? "ourselves" : "myself";
  if (PartHasTag(verb, "p2")) return plural ? "yourselves" : "yourself";
  if (PartHasTag(verb, "p3")) return plural ? "themselves" : "itself";
  return "oneself";
}

void FinishGloss(Gloss& gloss, const Inflections& inflections, size_t limit) {
  auto form = [&](const std::pair<std::string, int>& sense) -> const std::string& {
    size_t request = static_cast<size_t>(sense.second);
    return sense.second >= 0 && request < inflections.forms.size() && !inflections.forms[request].empty()
               ? inflections.forms[request]
               : sense.first;
  };
  gloss.translation.clear();
  if (gloss.pieces.size() == 1) {
    for (const auto& sense : gloss.pieces[0].senses) {
      std::string more = (gloss.translation.empty() ? "" : ", ") + form(sense);
      if (!gloss.translation.empty() && gloss.translation.size() + more.size() > limit) break;
      gloss.translation += more;
    }
    return;
  }
  for (const GlossPiece& piece : gloss.pieces)
    if (!piece.senses.empty()) gloss.translation += (gloss.translation.empty() ? "" : " ") + form(piece.senses[0]);
}

Gloss GlossOf(const std::vector<const LexicalUnit*>& parts, const std::string& surface, const GlossContext& context,
              Inflections& inflections) {
  Gloss gloss;
  for (size_t i = 0; i < parts.size(); ++i) {
    const LexicalUnit& unit = *parts[i];
    if (unit.readings.empty()) continue;
    const std::string& source = unit.readings[0];
    if (!source.empty() && source[0] == '*') {
      gloss.unknown = true;
      continue;
    }
    std::string lemma = PartLemma(source);
    if (i == 0) {
      // The analyser gives the dictionary's case: "Marina", "ONU", "dormir".
      gloss.lemma = lemma;
      // Roots of the words that inflect; an article's or a pronoun's would
      // only be noise, and so would an abbreviation's ("sr."). A verb
      // always has its infinitive, so that root search finds "mirar" too.
      bool inflects = PartHasTag(source, "n") || PartHasTag(source, "adj");
      bool abbreviation = !lemma.empty() && lemma.back() == '.';
      if (!abbreviation && (IsVerb(source) || (inflects && LowerCase(lemma) != LowerCase(surface)))) gloss.root = lemma;
      gloss.infinitive = IsVerb(source) && !gloss.root.empty();
    }
    // A verb with its own "se" after it ("sentarse") has the pronominal verb as its root.
    bool pronominal = gloss.root.size() > 2 && gloss.root.compare(gloss.root.size() - 2, 2, "se") == 0;
    if (i > 0 && gloss.infinitive && !pronominal && PartHasTag(source, "ref") && PartHasTag(source, "enc") &&
        lemma == "se")
      gloss.root += "se";
    if (unit.readings.size() < 2) continue;
    const std::string& target = unit.readings[1];
    if (!target.empty() && target[0] == '@') {
      gloss.unknown = true;
      continue;
    }
    if (LowerCase(lemma) == "prpers" || LowerCase(PartLemma(target)) == "prpers") {
      // The gender and number are the source's: "verla" is "see her".
      bool object = PartHasTag(source, "enc") || PartHasTag(source, "pro") ||
                    (PartHasTag(source, "tn") && context.afterPreposition) || PartHasTag(target, "obj");
      gloss.pieces.push_back({{{Pronoun(source, object), -1}}});
      continue;
    }
    if (PartLemma(target).empty()) {
      // The dictionary leaves a reflexive "se" untranslated; after a verb
      // ("dárselo") it stands for the person given something.
      if (PartHasTag(source, "ref"))
        gloss.pieces.push_back({{{PartHasTag(source, "enc") ? Pronoun(source, true) : "oneself", -1}}});
      continue;
    }
    GlossPiece piece;
    std::vector<std::string> targets =
        HasSenses(source) ? RankedTargets(unit, lemma, context.dict) : std::vector<std::string>{target};
    for (const std::string& t : targets) {
      Inflection inflection = EnglishInflection(t, source);
      if (!inflection.phrase.empty()) {
        piece.senses.emplace_back(inflection.phrase, -1);
      } else {
        piece.senses.emplace_back(PartLemma(t),
                                  inflection.request.empty() ? -1 : RequestForm(inflections, inflection.request));
      }
    }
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
