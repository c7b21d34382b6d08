// SPDX-License-Identifier: GPL-3.0-or-later
// Drafting with FreeDict alone.
#include "draft_freedict.h"

#include "draft_fit.h"
#include "draft_phrases.h"
#include "platform/cp437.h"
#include "utf8_text.h"

// Builds each sentence's words from dictionary glosses, then gives the words of each dictionary
// phrase a shared phrase number. The words come first because a phrase's meaning is worked out
// from their finished translations.
void DraftFromFreeDict(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                       Translator& translator, Draft& draft) {
  for (const Sentence& s : sentences) {
    std::vector<WordSource> words;
    std::vector<std::string> texts(paragraphs[s.paragraph].words.begin() + static_cast<long>(s.first),
                                   paragraphs[s.paragraph].words.begin() + static_cast<long>(s.end));
    // The dictionary's headwords of several words ("parce que") are phrases,
    // and their words no unknown ones.
    std::vector<WordSpan> spans = DictionaryPhrases(texts, translator.dict);
    std::vector<bool> inPhrase(texts.size(), false);
    for (const WordSpan& span : spans)
      for (size_t w = span.first; w < span.end; ++w) inPhrase[w] = true;
    for (size_t w = 0; w < texts.size(); ++w) {
      Gloss gloss;
      // A lone dash or quote has nothing to look up, so it is not unknown either.
      gloss.unknown = HasLetterOrDigit(texts[w]) && !inPhrase[w];
      words.push_back(MakeWord(texts[w], gloss, translator, draft));
    }
    // Starts empty for each sentence, and its phrases share it.
    std::vector<int> sentenceNumbers;
    for (const WordSpan& span : spans) {
      std::vector<std::string> glosses;
      // The words hold CP437 text by now, while the phrase text is put together in UTF-8.
      for (size_t w = span.first; w < span.end; ++w) glosses.push_back(Cp437ToUtf8(words[w].translation));
      int phrase = PhraseNumber(
          draft, CutText(span.headword + ": " + PhraseMeaning(translator.dict, span.headword, glosses), 64),
          sentenceNumbers);
      for (size_t w = span.first; w < span.end; ++w) words[w].phrase = phrase;
    }
    draft.sentenceWords.push_back(words);
    // Empty entries keep both lists in step with sentenceWords, one for each sentence.
    draft.translations.emplace_back();
    draft.clauseTexts.emplace_back();
  }
}
