// SPDX-License-Identifier: GPL-3.0-or-later
// The fit stage: each word's finished gloss made a word of the Title, and
// the phrases its unit, word grouping or dictionary run opens.
#include "draft_fit.h"
#include "draft_stages.h"
#include "utf8_text.h"

namespace {

// The phrase of a dictionary run, from its headword and its words' glosses.
std::string SpanPhrase(const FreeDict& dict, const SentenceGlosses& glosses, const WordSpan& span,
                       const Inflections& inflections) {
  std::vector<std::string> parts;
  for (size_t k = span.first; k < span.end; ++k) {
    Gloss part = glosses.words[k].own;
    FinishGloss(part, inflections, maxTranslationLength);
    parts.push_back(part.translation.substr(0, part.translation.find(", ")));
  }
  return CutText(span.headword + ": " + PhraseMeaning(dict, span.headword, parts), 64);
}

// The phrase of the word grouping word w begins: the verb's own gloss says
// what it means.
std::string GroupingPhrase(const FreeDict& dict, const SentenceGlosses& glosses, size_t w,
                           const Inflections& inflections) {
  const WordGlosses& glossed = glosses.words[w];
  size_t verbWord = w;
  while (verbWord + 1 < glosses.words.size() && glosses.words[verbWord + 1].group == glossed.group &&
         !glosses.words[verbWord].own.infinitive)
    ++verbWord;
  // The verb's own gloss, that of the verb's unit ("dio cuenta"), or
  // the dictionary's entry for the pronominal verb.
  Gloss verb = glosses.words[verbWord].unit.pieces.empty() ? glosses.words[verbWord].own : glosses.words[verbWord].unit;
  FinishGloss(verb, inflections, maxTranslationLength);
  std::string first = verb.translation.substr(0, verb.translation.find(", "));
  // A compound tense: the participle after "haber" ("se había ido": "had
  // gone"); the verb's own word again adds nothing ("va obrir": "opened").
  for (size_t k = verbWord + 1; k < glosses.words.size() && glosses.words[k].group == glossed.group; ++k) {
    Gloss participle = glosses.words[k].own;
    FinishGloss(participle, inflections, maxTranslationLength);
    if (participle.infinitive && participle.lemma != verb.lemma)
      first += " " + participle.translation.substr(0, participle.translation.find(", "));
  }
  if (verb.unknown || first.empty()) first = FromFreeDict(dict, {glossed.pronominal});
  std::string meaning = glossed.pronominal.empty() ? first : first + " (" + glossed.pronominal + ")";
  return CutText("%" + glossed.grouping + ": " + meaning, 64);
}

}  // namespace

DraftedSentence FitSentence(const SentenceText& sentence, SentenceGlosses& glosses, const Inflections& inflections,
                            Translator& translator, Draft& draft) {
  DraftedSentence drafted;
  auto opened = [&drafted](const std::string& text) {
    drafted.phrases.push_back(text);
    return static_cast<int>(drafted.phrases.size()) - 1;
  };
  const PlacedUnit* lastGroup = nullptr;
  int phrase = -1;
  for (size_t w = 0; w < glosses.words.size(); ++w) {
    WordGlosses& glossed = glosses.words[w];
    const std::string& text = sentence.words[sentence.first + w];
    FinishGloss(glossed.own, inflections, maxTranslationLength);
    PutAlignedFirst(glossed.own, glossed.aligned, maxTranslationLength);
    if (glossed.name) {
      glossed.own = Gloss{};
      glossed.own.translation = BareWord(text);
    }
    WordSource word = MakeWord(text, glossed.own, translator, draft);
    bool opens = glossed.group != lastGroup;
    if (glossed.span) {
      if (w == 0 || glosses.words[w - 1].span != glossed.span)
        phrase = opened(SpanPhrase(translator.dict, glosses, glosses.spans[glossed.span - 1], inflections));
    } else if (glossed.group && !glossed.grouping.empty()) {
      if (opens) phrase = opened(GroupingPhrase(translator.dict, glosses, w, inflections));
    } else if (glossed.alignedPhrase) {
      if (w == 0 || glosses.words[w - 1].alignedPhrase != glossed.alignedPhrase)
        phrase = opened(CutText(glosses.alignedPhrases[glossed.alignedPhrase - 1], 64));
    } else if (glossed.group && opens) {
      FinishGloss(glossed.unit, inflections, maxTranslationLength);
      std::string unitText = glossed.unit.translation;
      auto tail = glosses.unitTails.find(glossed.group);
      if (tail != glosses.unitTails.end()) unitText += " " + tail->second;
      if (glossed.unit.infinitive) unitText += " (" + glossed.unit.lemma + ")";
      phrase = glossed.unit.translation.empty() ? -1 : opened(CutText(unitText, 64));
    }
    lastGroup = glossed.group;
    drafted.words.push_back(word);
    drafted.wordPhrases.push_back(glossed.span || glossed.group || glossed.alignedPhrase ? phrase : -1);
  }
  return drafted;
}

void AddDraftedSentences(std::vector<DraftedSentence>& drafted, Draft& draft) {
  for (DraftedSentence& sentence : drafted) {
    std::vector<int> sentenceNumbers, numbers;
    for (const std::string& text : sentence.phrases) numbers.push_back(PhraseNumber(draft, text, sentenceNumbers));
    for (size_t w = 0; w < sentence.words.size(); ++w)
      if (sentence.wordPhrases[w] >= 0)
        sentence.words[w].phrase = numbers[static_cast<size_t>(sentence.wordPhrases[w])];
    draft.sentenceWords.push_back(std::move(sentence.words));
  }
}
