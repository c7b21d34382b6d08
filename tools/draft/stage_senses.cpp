// SPDX-License-Identifier: GPL-3.0-or-later
// The choose-senses stage: each word's gloss from the units the analysis
// of its sentence gives it, with the words around it as its context, and
// each distinct word's gloss alone.
#include <algorithm>

#include "draft_stages.h"
#include "placed_rules.h"
#include "platform/cp437.h"
#include "utf8_text.h"

namespace {

// The units of a sentence's analysis that one of its words is made of
// (the word's bytes first to one past the last in the sentence's text), and
// the source readings of the units around them.
struct WordUnits {
  std::vector<const LexicalUnit*> parts;  // those of the units inside the word
  const PlacedUnit* multiword = nullptr;  // a unit reaching beyond the word
  bool afterPreposition = false;
  std::string followedBy, precededBy, followedLater;
};

WordUnits UnitsOfWord(const std::vector<PlacedUnit>& placed, size_t wordStart, size_t wordEnd) {
  WordUnits units;
  bool firstUnit = true;
  for (size_t u = 0; u < placed.size(); ++u) {
    const PlacedUnit& unit = placed[u];
    if (unit.end <= wordStart || unit.start >= wordEnd || !HasLetterOrDigit(unit.surface)) continue;
    units.followedBy = u + 1 < placed.size() ? SourceOf(placed[u + 1]) : "";
    units.followedLater = u + 2 < placed.size() ? SourceOf(placed[u + 2]) : "";
    if (firstUnit) {
      firstUnit = false;
      units.precededBy = u > 0 ? SourceOf(placed[u - 1]) : "";
      units.afterPreposition = PartHasTag(units.precededBy, "pr");
    }
    if (unit.start < wordStart || unit.end > wordEnd) {
      units.multiword = &unit;
    } else {
      units.parts.insert(units.parts.end(), unit.parts.begin(), unit.parts.end());
    }
  }
  return units;
}

// The gender of the person a word's units name last, or empty when they
// name none.
std::string PersonNamedBy(const WordUnits& units) {
  std::string named;
  for (const LexicalUnit* part : units.multiword ? units.multiword->parts : units.parts)
    if (!part->readings.empty() && !PersonNamed(part->readings[0]).empty()) named = PersonNamed(part->readings[0]);
  return named;
}

// A capitalised word inside a sentence that the analyser offers as a name,
// or only as a verb (which Spanish never capitalises there), or not at all;
// a shortened word it knows ("Sr.") is none.
bool IsName(const std::string& word, const WordReadings& readings, bool sentenceStart) {
  std::string bare = BareWord(word);
  if (sentenceStart || bare.empty() || readings.abbreviations.count(WithoutOpeners(WithoutClosers(word)))) return false;
  size_t at = 0;
  bool capital = IsUpper(DecodeUtf8(bare, at)), lowerAfter = at == bare.size();
  while (!lowerAfter && at < bare.size()) lowerAfter = IsLower(DecodeUtf8(bare, at));
  if (!capital || !lowerAfter) return false;
  auto offered = readings.readings.find(bare);
  if (offered == readings.readings.end() || offered->second.empty()) return true;
  bool onlyVerbs = true;
  for (const std::string& reading : offered->second) {
    if (reading.empty() || reading[0] == '*' || PartHasTag(reading, "np")) return true;
    onlyVerbs = onlyVerbs && IsVerb(reading);
  }
  return onlyVerbs;
}

// Whether the unit before a verb is a pronoun of the verb's own person
// ("se", or "me" before a verb of the first person singular) and the
// analyser offers the verb as a pronominal one: the verb is then the
// pronominal verb ("me levanto": "(I) get up").
bool ReflexiveBefore(const std::string& before, const std::string& verb, const std::vector<std::string>* offered) {
  if (!offered || !IsVerb(verb) || !PartHasTag(before, "prn") || !PartHasTag(before, "pro")) return false;
  bool ownPerson = PartHasTag(before, "ref") || (PartHasTag(before, "p1") && PartHasTag(verb, "p1")) ||
                   (PartHasTag(before, "p2") && PartHasTag(verb, "p2"));
  bool sameNumber = PartHasTag(before, "ref") || PartHasTag(before, "sg") == PartHasTag(verb, "sg");
  if (!ownPerson || !sameNumber) return false;
  for (const std::string& reading : *offered)
    if (PartHasTag(reading, "pron")) return true;
  return false;
}

// The readings the analyser offers for a word alone, or null.
const std::vector<std::string>* Offered(const WordReadings& readings, const std::string& bare) {
  auto offered = readings.readings.find(bare);
  return offered == readings.readings.end() ? nullptr : &offered->second;
}

// How many of the sentence's words so far (the last one excluded) start
// inside a unit: the unit's part that the last word is.
size_t PartIndex(const std::vector<size_t>& wordStarts, const PlacedUnit& unit) {
  size_t index = 0;
  for (size_t k = 0; k < wordStarts.size() - 1; ++k) index += wordStarts[k] >= unit.start ? 1 : 0;
  return index;
}

// A word's own gloss where a unit reaches beyond it, or the sentence could
// not be placed: its part of a unit of several parts ("Se lo"), its reading
// again as one part of speech, or its gloss alone.
Gloss OwnGlossInUnit(const SenseSources& sources, const std::vector<Gloss>& glossary, const SentenceGlosses& glosses,
                     const WordUnits& units, const std::string& bare, const GlossContext& context, Inflections& forms) {
  const PlacedUnit* multiword = units.multiword;
  const AnalysedText& text = sources.text;
  if (multiword && multiword->parts.size() > 1) {
    size_t index = PartIndex(glosses.wordStarts, *multiword);
    return index < multiword->parts.size() ? GlossOf({multiword->parts[index]}, bare, context, forms) : Gloss{};
  }
  auto part = std::find(text.partWords.begin(), text.partWords.end(), bare);
  size_t partChunk =
      text.plains.size() + text.glossaryWords.size() + static_cast<size_t>(part - text.partWords.begin());
  if (multiword && part != text.partWords.end() && partChunk < text.lexicon.size() &&
      !text.lexicon[partChunk].units.empty())
    return GlossOf({&text.lexicon[partChunk].units[0]}, bare, context, forms);
  auto inGlossary = text.glossaryIndex.find(bare);
  return inGlossary != text.glossaryIndex.end() ? glossary[inGlossary->second] : Gloss{};
}

// An infinitive after a verb in the present that makes its past (Catalan
// "va obrir"), read as the preterite of that verb's person: "opened",
// "vaig obrir" "(I) opened". Empty where the parts are read as they are.
std::vector<LexicalUnit> InPastOfBefore(const std::vector<const LexicalUnit*>& parts, const std::string& before,
                                        const std::string& language) {
  if (parts.size() != 1 || parts[0]->readings.empty() || !PartHasTag(parts[0]->readings[0], "inf") || !IsVerb(before) ||
      !PartHasTag(before, "pri") || !PastOfNextRule(language, LowerCase(PartLemma(before))))
    return {};
  std::string past = "<ifi>" + before.substr(before.find("<pri>") + 5);
  LexicalUnit unit = *parts[0];
  for (std::string& reading : unit.readings) {
    size_t at = reading.find("<inf>");
    if (at != std::string::npos) reading.replace(at, 5, past);
  }
  return {unit};
}

}  // namespace

std::string SourceOf(const PlacedUnit& unit) {
  return unit.parts.empty() || unit.parts[0]->readings.empty() ? "" : unit.parts[0]->readings[0];
}

void PlaceChunk(const AnalysedText& text, size_t chunk, const std::string& plain, std::vector<PlacedUnit>& placed) {
  const StreamChunk* lex = chunk < text.lexicon.size() ? &text.lexicon[chunk] : nullptr;
  if (chunk >= text.tagged.size() || !lex || !PlaceUnits(text.tagged[chunk], lex, plain, placed)) placed.clear();
}

std::string LastPersonNamed(const SentenceText& sentence, const std::vector<PlacedUnit>& placed) {
  const std::vector<std::string>& words = sentence.words;
  std::string last;
  for (size_t w = sentence.first, position = 0; w < sentence.end; position += words[w++].size() + 1) {
    std::string named = PersonNamedBy(UnitsOfWord(placed, position, position + words[w].size()));
    if (!named.empty()) last = named;
  }
  return last;
}

Gloss GlossAlone(const SenseSources& sources, size_t g, Inflections& forms) {
  const std::string& word = sources.text.glossaryWords[g];
  std::vector<PlacedUnit> placed;
  PlaceChunk(sources.text, sources.text.plains.size() + g, word, placed);
  std::vector<const LexicalUnit*> parts;
  for (const PlacedUnit& unit : placed)
    if (HasLetterOrDigit(unit.surface)) parts.insert(parts.end(), unit.parts.begin(), unit.parts.end());
  if (placed.empty()) {
    Gloss unknown;
    unknown.unknown = true;
    return unknown;
  }
  GlossContext alone{.dict = &sources.translator.dict,
                     .language = sources.language,
                     .pair = sources.translator.language->code,
                     .offered = Offered(sources.readings, word)};
  return GlossOf(parts, word, alone, forms);
}

void GlossSentenceWords(const SenseSources& sources, const std::vector<Gloss>& glossary, const SentenceText& sentence,
                        SentenceGlosses& glosses, Inflections& forms) {
  const std::vector<std::string>& words = sentence.words;
  const std::vector<PlacedUnit>& placed = glosses.placed;
  std::string referent = glosses.referent;
  size_t position = 0;
  bool sentenceStart = true, referentHere = false;
  for (size_t w = sentence.first; w < sentence.end; ++w) {
    size_t wordStart = position, wordEnd = position + words[w].size();
    glosses.wordStarts.push_back(wordStart);
    position = wordEnd + 1;
    WordUnits units = UnitsOfWord(placed, wordStart, wordEnd);
    const PlacedUnit* multiword = units.multiword;
    std::string bare = BareWord(words[w]);
    WordGlosses word;
    GlossContext context{.afterPreposition = units.afterPreposition,
                         .dict = &sources.translator.dict,
                         .language = sources.language,
                         .pair = sources.translator.language->code,
                         .offered = Offered(sources.readings, bare),
                         .followedBy = units.followedBy,
                         .precededBy = units.precededBy,
                         .referent = referent,
                         .objectReferent = referentHere ? glosses.referent : referent,
                         .followedLater = units.followedLater,
                         .reflexiveBefore = !units.parts.empty() && !units.parts[0]->readings.empty() &&
                                            ReflexiveBefore(units.precededBy, units.parts[0]->readings[0],
                                                            Offered(sources.readings, bare))};
    word.referent = referent;
    word.referentHere = referentHere;
    if (multiword || placed.empty()) {
      word.own = OwnGlossInUnit(sources, glossary, glosses, units, bare, context, forms);
    } else {
      std::vector<LexicalUnit> past = InPastOfBefore(units.parts, units.precededBy, SourceLanguageOf(context));
      word.own = past.empty() ? GlossOf(units.parts, bare, context, forms) : GlossOf({&past[0]}, bare, context, forms);
    }
    if (multiword) {
      word.unit = GlossOf(multiword->parts, multiword->surface, context, forms);
      word.group = multiword;
      size_t index = PartIndex(glosses.wordStarts, *multiword);
      std::string modal = multiword->parts.size() == 1 ? ModalPartSense(*multiword->parts[0], index) : "";
      if (!modal.empty()) word.own.pieces = {{{{modal, -1}}}};
      // A part of a unit the dictionary translates is no unknown word.
      if (!word.unit.unknown && !word.unit.pieces.empty()) word.own.unknown = false;
    }
    // What follows a colon or opens with a quote, a dash or a bracket may
    // begin a sentence of its own ("dijo: «Ven»").
    bool opens =
        WithoutOpeners(words[w]) != words[w] || (w > sentence.first && WithoutClosers(words[w - 1]).back() == ':');
    word.name = !multiword && IsName(words[w], sources.readings, sentenceStart || opens);
    // Who is named changes here only as LastPersonNamed reads it, which
    // gives the next sentences their first referent.
    std::string person = PersonNamedBy(units);
    if (!person.empty()) {
      referent = person;
      referentHere = true;
    }
    if (HasLetterOrDigit(words[w])) sentenceStart = false;
    glosses.words.push_back(word);
  }
}
