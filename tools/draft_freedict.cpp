// SPDX-License-Identifier: GPL-3.0-or-later
// Drafting with FreeDict alone.
#include "draft_freedict.h"

#include "utf8_text.h"

void DraftFromFreeDict(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                       Translator& translator, Draft& draft) {
  for (const Sentence& s : sentences) {
    std::vector<WordSource> words;
    for (size_t w = s.first; w < s.end; ++w) {
      const std::string& text = paragraphs[s.paragraph].words[w];
      Gloss gloss;
      gloss.unknown = HasLetterOrDigit(text);
      words.push_back(MakeWord(text, gloss, translator, draft));
    }
    draft.sentenceWords.push_back(words);
    draft.translations.emplace_back();
    draft.clauseTexts.emplace_back();
  }
}
