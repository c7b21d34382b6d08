// SPDX-License-Identifier: GPL-3.0-or-later
// The group stage: the words of a sentence that make one thing together,
// word groupings ("se" with its verb, "le gustaba"), units that reach on to
// the word after them, and runs of words the dictionary has as one headword.
#include <algorithm>

#include "draft_cutting.h"
#include "draft_stages.h"
#include "utf8_text.h"

size_t GroupWords(const SentenceText& sentence, SentenceGlosses& glosses, size_t first, size_t last,
                  const std::string& lemma) {
  std::vector<WordGlosses>& words = glosses.words;
  const std::vector<PlacedUnit>& placed = glosses.placed;
  size_t firstWord = words.size(), lastWord = 0;
  for (size_t w = 0; w < words.size(); ++w) {
    size_t wordEnd = glosses.wordStarts[w] + sentence.words[sentence.first + w].size();
    if (wordEnd > placed[first].start && glosses.wordStarts[w] < placed[last].end) {
      firstWord = std::min(firstWord, w);
      lastWord = w;
    }
  }
  if (firstWord >= words.size() || firstWord == lastWord) return words.size();
  for (size_t w = firstWord; w <= lastWord; ++w)
    if (words[w].group && words[w].group != &placed[last]) return words.size();
  std::string grouping;
  for (size_t w = firstWord; w <= lastWord; ++w)
    grouping += (w > firstWord ? " " : "") + LowerCase(BareWord(sentence.words[sentence.first + w]));
  for (size_t w = firstWord; w <= lastWord; ++w) {
    words[w].group = &placed[last];
    words[w].grouping = grouping;
    words[w].pronominal = lemma;
  }
  return firstWord;
}

namespace {

// A reflexive "se" and its verb, the clitics between them, as one word grouping.
void GroupReflexives(const WordReadings& readings, const SentenceText& sentence, SentenceGlosses& glosses) {
  const std::vector<PlacedUnit>& placed = glosses.placed;
  for (size_t u = 0; u + 1 < placed.size(); ++u) {
    std::string source = SourceOf(placed[u]);
    if (!PartHasTag(source, "ref") || PartLemma(source) != "se") continue;
    size_t verb = u + 1;
    while (verb < placed.size() && PartHasTag(SourceOf(placed[verb]), "prn")) ++verb;
    if (verb >= placed.size() || !IsVerb(SourceOf(placed[verb]))) continue;
    // "se había ido": the grouping reaches the participle, whose verb "se" belongs to.
    std::string personSource = SourceOf(placed[verb]);
    if (PartHasTag(personSource, "vbhaver") && verb + 1 < placed.size() && PartHasTag(SourceOf(placed[verb + 1]), "pp"))
      ++verb;
    std::string verbSource = SourceOf(placed[verb]);
    // The tagger may have chosen the plain verb ("levantar"); the
    // analyser's pronominal reading names what "se" makes of it.
    std::string pronominalLemma = PartHasTag(verbSource, "pron") ? PartLemma(verbSource) : "";
    auto offered = readings.readings.find(placed[verb].surface);
    if (offered != readings.readings.end())
      for (const std::string& reading : offered->second)
        if (pronominalLemma.empty() && PartHasTag(reading, "pron")) pronominalLemma = PartLemma(reading);
    size_t firstWord = GroupWords(sentence, glosses, u, verb, pronominalLemma);
    if (firstWord >= glosses.words.size()) continue;
    Gloss& se = glosses.words[firstWord].own;
    // Its subject is the person named in the sentence, or at the sentence's
    // start the last one named; a noun just before it is the subject, of its
    // gender if a person ("el abuelo se sentó": "himself"), else a thing.
    const WordGlosses& firstGlosses = glosses.words[firstWord];
    std::string person = firstGlosses.referentHere || firstWord == 0 ? firstGlosses.referent : "";
    std::string before = u > 0 ? SourceOf(placed[u - 1]) : "";
    bool nounSubject = PartHasTag(before, "n") && PartHasTag(before, "sg") && PartHasTag(personSource, "sg");
    if (nounSubject) person = PartHasTag(before, "f") ? "f" : PartHasTag(before, "m") ? "m" : "";
    GlossPiece reflexive{{{ReflexivePronoun(personSource, person), -1}}};
    if (nounSubject && !person.empty()) reflexive.senses.emplace_back("itself", -1);
    se.pieces = {reflexive};
    se.unknown = false;
  }
}

// A verb of feeling and the pronoun of whom it is felt by before it, as
// one word grouping: Spanish says "le gustaba" where English says
// "she liked" ("le dolía", "me parece").
void GroupFeelingVerbs(const SentenceText& sentence, SentenceGlosses& glosses) {
  static const char* const feelingVerbs =
      "|gustar|doler|parecer|encantar|importar|interesar|faltar|molestar|apetecer|preocupar|sorprender|";
  const std::vector<PlacedUnit>& placed = glosses.placed;
  for (size_t u = 0; u + 1 < placed.size(); ++u) {
    std::string verbSource = SourceOf(placed[u + 1]);
    if (ToWhomPronoun(SourceOf(placed[u])) && IsVerb(verbSource) && LemmaAmong(verbSource, feelingVerbs))
      GroupWords(sentence, glosses, u, u + 1, LowerCase(PartLemma(verbSource)));
  }
}

// An adverb of several words before "de" or "que" makes a preposition or
// a conjunction of them: "al lado de", "un poco de", "cada vez que".
void LinkAdverbUnits(const SentenceText& sentence, SentenceGlosses& glosses) {
  static const struct {
    const char* word;
    const char* gloss;
  } unitLinks[] = {{"de", "of"}, {"que", "that"}};
  const std::vector<std::string>& words = sentence.words;
  for (size_t w = 1; w < glosses.words.size(); ++w) {
    const PlacedUnit* unit = glosses.words[w - 1].group;
    if (!unit || !glosses.words[w - 1].grouping.empty() || glosses.words[w].group ||
        EndsClause(words[sentence.first + w - 1]) || !PartHasTag(SourceOf(*unit), "adv") ||
        unit->end != glosses.wordStarts[w - 1] + words[sentence.first + w - 1].size())
      continue;
    for (const auto& link : unitLinks)
      if (words[sentence.first + w] == link.word) {
        glosses.words[w].group = unit;
        glosses.unitTails[unit] = link.gloss;
      }
  }
}

// Runs of words that FreeDict has as one headword, where no word grouping
// and no unit reaching beyond the run holds them.
void MarkDictionaryPhrases(const FreeDict& dict, const SentenceText& sentence, SentenceGlosses& glosses) {
  std::vector<std::string> sentenceWords(sentence.words.begin() + static_cast<long>(sentence.first),
                                         sentence.words.begin() + static_cast<long>(sentence.end));
  glosses.spans = DictionaryPhrases(sentenceWords, dict);
  for (size_t k = 0; k < glosses.spans.size(); ++k) {
    const WordSpan& span = glosses.spans[k];
    size_t spanStart = glosses.wordStarts[span.first],
           spanEnd = glosses.wordStarts[span.end - 1] + sentenceWords[span.end - 1].size();
    // A unit of the pair that is the whole run keeps the pair's translation.
    const PlacedUnit* unit = glosses.words[span.first].group;
    bool free = !(unit && unit->start == spanStart && unit->end == spanEnd);
    for (size_t w = span.first; w < span.end; ++w) {
      const WordGlosses& word = glosses.words[w];
      free = free &&
             (!word.group || (word.grouping.empty() && word.group->start >= spanStart && word.group->end <= spanEnd));
    }
    if (!free) continue;
    for (size_t w = span.first; w < span.end; ++w) {
      glosses.words[w].span = k + 1;
      glosses.words[w].group = nullptr;
    }
  }
}

}  // namespace

void GroupSentenceWords(const WordReadings& readings, const FreeDict& dict, const SentenceText& sentence,
                        SentenceGlosses& glosses) {
  GroupReflexives(readings, sentence, glosses);
  GroupFeelingVerbs(sentence, glosses);
  LinkAdverbUnits(sentence, glosses);
  MarkDictionaryPhrases(dict, sentence, glosses);
}
