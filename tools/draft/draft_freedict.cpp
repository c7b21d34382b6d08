// SPDX-License-Identifier: GPL-3.0-or-later
// Drafting with FreeDict alone.
#include "draft_freedict.h"

#include "draft_fit.h"
#include "draft_phrases.h"
#include "platform/cp437.h"
#include "utf8_text.h"

namespace {

// The dictionary's translations of a word's units joined by blanks ("l'homme":
// "the man"); empty when it knows none of them.
std::string LemmaGlosses(const FreeDict& dict, const std::vector<std::string>& lemmas) {
  std::string joined;
  bool known = false;
  for (const std::string& lemma : lemmas) {
    std::string found = FromFreeDict(dict, {lemma});
    known = known || !found.empty();
    if (!found.empty()) joined += (joined.empty() ? "" : " ") + found.substr(0, found.find(", "));
  }
  if (lemmas.size() == 1) return FromFreeDict(dict, lemmas, 3);
  return known ? joined : "";
}

}  // namespace

void DraftFromFreeDict(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                       const SentenceLemmas& lemmas, Translator& translator, Draft& draft) {
  for (size_t i = 0; i < sentences.size(); ++i) {
    const Sentence& s = sentences[i];
    std::vector<WordSource> words;
    std::vector<std::string> texts(paragraphs[s.paragraph].words.begin() + static_cast<long>(s.first),
                                   paragraphs[s.paragraph].words.begin() + static_cast<long>(s.end));
    // The dictionary's headwords of several words ("parce que") are phrases,
    // and their words no unknown ones.
    std::vector<WordSpan> spans = DictionaryPhrases(texts, translator.dict);
    // A headword of dictionary forms ("se lever" for "se lève") where the
    // words as they stand make none.
    if (i < lemmas.size() && lemmas[i].size() == texts.size()) {
      std::vector<std::string> forms = texts;
      for (size_t w = 0; w < texts.size(); ++w) {
        std::string bare = BareWord(texts[w]);
        size_t at = texts[w].find(bare);
        if (lemmas[i][w].size() == 1 && !bare.empty() && at != std::string::npos)
          forms[w] = lemmas[i][w][0] + texts[w].substr(at + bare.size());
      }
      for (const WordSpan& span : DictionaryPhrases(forms, translator.dict)) {
        bool free = true;
        for (const WordSpan& other : spans) free = free && (span.end <= other.first || span.first >= other.end);
        if (free) spans.push_back(span);
      }
    }
    std::vector<bool> inPhrase(texts.size(), false);
    for (const WordSpan& span : spans)
      for (size_t w = span.first; w < span.end; ++w) inPhrase[w] = true;
    for (size_t w = 0; w < texts.size(); ++w) {
      Gloss gloss;
      gloss.unknown = HasLetterOrDigit(texts[w]) && !inPhrase[w];
      if (i < lemmas.size() && w < lemmas[i].size()) gloss.translation = LemmaGlosses(translator.dict, lemmas[i][w]);
      words.push_back(MakeWord(texts[w], gloss, translator, draft));
    }
    std::vector<int> sentenceNumbers;
    for (const WordSpan& span : spans) {
      std::vector<std::string> glosses;
      for (size_t w = span.first; w < span.end; ++w) glosses.push_back(Cp437ToUtf8(words[w].translation));
      int phrase = PhraseNumber(
          draft, CutText(span.headword + ": " + PhraseMeaning(translator.dict, span.headword, glosses), 64),
          sentenceNumbers);
      for (size_t w = span.first; w < span.end; ++w) words[w].phrase = phrase;
    }
    draft.sentenceWords.push_back(words);
    draft.translations.emplace_back();
    draft.clauseTexts.emplace_back();
  }
}
