// SPDX-License-Identifier: GPL-3.0-or-later
// The authoring source of a drafted Title.
#include "draft_title_source.h"

#include <algorithm>

#include "cp437_text.h"
#include "draft_fit.h"

TitleSource MakeSource(const std::array<std::string, infoTextCount>& info, const Translator& translator,
                       const Draft& draft, const std::vector<DraftParagraph>& paragraphs,
                       const std::vector<Sentence>& sentences, size_t first, size_t end, size_t* droppedPhrases) {
  TitleSource source;
  for (int i = 0; i < infoTextCount; ++i)
    source.info[static_cast<size_t>(i)] =
        ToTitleText(CutText(info[static_cast<size_t>(i)], static_cast<size_t>(infoTextLimits[static_cast<size_t>(i)])));
  source.info[1] = ToTitleText(translator.language->fromName);
  source.info[2] = ToTitleText(translator.language->toName);
  if (draft.unknownNote) source.notes.push_back("not in the dictionary\x14");
  for (size_t i = 0; i < sentences.size(); ++i) {
    const Sentence& s = sentences[i];
    if (s.paragraph < first || s.paragraph >= end) continue;
    if (source.paragraphs.size() < s.paragraph - first + 1) source.paragraphs.resize(s.paragraph - first + 1);
    std::vector<size_t> clauseEnds;
    for (size_t w = s.first; w < s.end; ++w)
      if (w + 1 == s.end || EndsClause(paragraphs[s.paragraph].words[w])) clauseEnds.push_back(w + 1 - s.first);
    std::vector<std::string> clauses;
    for (const std::string& clause : draft.clauseTexts[i]) clauses.push_back(ToTitleText(clause));
    for (const SegmentSource& segment :
         FitSentence(draft.sentenceWords[i], clauseEnds, ToTitleText(draft.translations[i]), clauses))
      source.paragraphs[s.paragraph - first].push_back(segment);
  }
  // The Title holds the phrases of its own words, numbered as they first
  // come: a long text's phrases would not all fit in one Title's phrase text.
  // A phrase past the room there is (each takes a line end too) is left out.
  std::vector<int> numbers(draft.phrases.size() + 1, 0);
  size_t bytes = 0, dropped = 0;
  for (auto& paragraph : source.paragraphs)
    for (SegmentSource& segment : paragraph)
      for (WordSource& word : segment.words) {
        if (word.phrase <= 0 || static_cast<size_t>(word.phrase) >= numbers.size()) continue;
        int& number = numbers[static_cast<size_t>(word.phrase)];
        const std::string& phrase = draft.phrases[static_cast<size_t>(word.phrase) - 1];
        if (!number && (bytes + phrase.size() + 1 > static_cast<size_t>(maxPhraseTextSize) ||
                        source.phrases.size() >= static_cast<size_t>(maxCount))) {
          number = -1;
          ++dropped;
        } else if (!number) {
          source.phrases.push_back(phrase);
          bytes += phrase.size() + 1;
          number = static_cast<int>(source.phrases.size());
        }
        word.phrase = std::max(number, 0);
      }
  if (droppedPhrases) *droppedPhrases = dropped;
  return source;
}
