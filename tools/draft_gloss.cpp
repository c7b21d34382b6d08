// SPDX-License-Identifier: GPL-3.0-or-later
// A word's gloss from the units the Apertium analyser and bilingual
// dictionary give for it.
#include "draft_gloss.h"

#include "utf8_text.h"

namespace {

// One English personal pronoun for the tags of Apertium's "prpers".
std::string Pronoun(const std::string& part) {
  bool object = PartHasTag(part, "obj");
  bool plural = PartHasTag(part, "pl");
  if (PartHasTag(part, "p1")) return plural ? (object ? "us" : "we") : (object ? "me" : "I");
  if (PartHasTag(part, "p2")) return "you";
  if (plural) return object ? "them" : "they";
  if (PartHasTag(part, "m")) return object ? "him" : "he";
  if (PartHasTag(part, "f")) return object ? "her" : "she";
  return "it";
}

bool IsVerb(const std::string& part) {
  for (const char* tag : {"vblex", "vbser", "vbhaver", "vbmod", "vaux", "vbdo"})
    if (PartHasTag(part, tag)) return true;
  return false;
}

int RequestForm(Inflections& inflections, const std::string& request) {
  auto [found, added] = inflections.index.emplace(request, static_cast<int>(inflections.requests.size()));
  if (added) inflections.requests.push_back(request);
  return found->second;
}

}  // namespace

void FinishGloss(Gloss& gloss, const Inflections& inflections) {
  gloss.translation.clear();
  for (const auto& [word, request] : gloss.pieces) {
    const std::string& form = request >= 0 && static_cast<size_t>(request) < inflections.forms.size() &&
                                      !inflections.forms[static_cast<size_t>(request)].empty()
                                  ? inflections.forms[static_cast<size_t>(request)]
                                  : word;
    gloss.translation += (gloss.translation.empty() ? "" : " ") + form;
  }
}

// The gloss of one analysed unit from the bilingual dictionary's units for
// its parts; the forms it wants go into inflections.
Gloss GlossOf(const std::vector<const LexicalUnit*>& parts, const std::string& surface, Inflections& inflections) {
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
    bool proper = PartHasTag(source, "np");
    if (i == 0) {
      gloss.lemma = proper ? lemma : LowerFirst(lemma);
      // Roots of the words that inflect; an article's or a pronoun's would only be noise.
      bool inflects = IsVerb(source) || PartHasTag(source, "n") || PartHasTag(source, "adj");
      if (inflects && LowerCase(lemma) != LowerCase(surface)) gloss.root = gloss.lemma;
      gloss.infinitive = IsVerb(source) && !gloss.root.empty();
    }
    if (unit.readings.size() < 2) continue;
    const std::string& target = unit.readings[1];
    // The dictionary leaves the reflexive "se" untranslated.
    if (PartLemma(target).empty() && PartHasTag(source, "ref")) {
      gloss.pieces.emplace_back("oneself", -1);
      continue;
    }
    if (!target.empty() && target[0] == '@') {
      gloss.unknown = true;
      continue;
    }
    std::string word = PartLemma(target);
    if (word == "prpers" || word == "Prpers") {
      gloss.pieces.emplace_back(Pronoun(target), -1);
      continue;
    }
    if (word.empty()) continue;
    if (proper) {
      gloss.pieces.emplace_back(word, -1);
      continue;
    }
    Inflection inflection = EnglishInflection(LowerFirst(target), source);
    if (!inflection.phrase.empty()) {
      gloss.pieces.emplace_back(inflection.phrase, -1);
    } else {
      gloss.pieces.emplace_back(LowerFirst(word),
                                inflection.request.empty() ? -1 : RequestForm(inflections, inflection.request));
    }
  }
  return gloss;
}

bool PlaceUnits(const StreamChunk& analysis, const StreamChunk* lexicon, const std::string& text,
                std::vector<PlacedUnit>& placed) {
  placed.clear();
  size_t cursor = 0, next = 0;
  for (const LexicalUnit& unit : analysis.units) {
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
