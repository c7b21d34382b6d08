// SPDX-License-Identifier: GPL-3.0-or-later
// The analyse stage: the sentences, every distinct word alone and some
// words again as one part of speech, through the tagger and the bilingual
// dictionary in one input.
#include <algorithm>

#include "draft_stages.h"
#include "utf8_text.h"

namespace {

// The tagged reading of a glossary word alone, empty where there is none.
std::string TaggedAlone(const AnalysedText& text, size_t sentenceCount, const std::string& bare) {
  auto inGlossary = text.glossaryIndex.find(bare);
  if (inGlossary == text.glossaryIndex.end()) return "";
  size_t chunk = sentenceCount + inGlossary->second;
  if (chunk >= text.tagged.size() || text.tagged[chunk].units.size() != 1 ||
      text.tagged[chunk].units[0].readings.empty())
    return "";
  return text.tagged[chunk].units[0].readings[0];
}

// A word of a multi-word unit is read alone by the tagger; after a noun of
// the unit it is the adjective the analyser offers, as Spanish puts one
// after its noun ("baja" in "en voz baja" is "low", not the noun "drop"),
// and after an article the noun. The chunks of those readings, for the
// bilingual dictionary, with their words in text.partWords.
std::string PartChunks(size_t sentenceCount, const WordReadings& readings, AnalysedText& text) {
  std::string partChunks;
  for (size_t i = 0; i < sentenceCount && i < text.tagged.size(); ++i)
    for (const LexicalUnit& unit : text.tagged[i].units) {
      if (unit.surface.find(' ') == std::string::npos || unit.readings.empty() || IsVerb(unit.readings[0])) continue;
      std::string previous;
      size_t from = 0;
      while (from < unit.surface.size()) {
        size_t to = std::min(unit.surface.find(' ', from), unit.surface.size());
        std::string bare = BareWord(unit.surface.substr(from, to - from));
        from = to + 1;
        // After an article the word is the noun it offers ("por la mañana":
        // "morning", not the adverb "tomorrow").
        auto before = readings.readings.find(previous);
        bool afterArticle =
            before != readings.readings.end() && std::any_of(before->second.begin(), before->second.end(),
                                                             [](const std::string& r) { return PartHasTag(r, "def"); });
        const char* wanted = PartHasTag(TaggedAlone(text, sentenceCount, previous), "n") ? "adj"
                             : afterArticle                                              ? "n"
                                                                                         : nullptr;
        previous = bare;
        auto offered = readings.readings.find(bare);
        if (!wanted || offered == readings.readings.end() ||
            PartHasTag(TaggedAlone(text, sentenceCount, bare), wanted) ||
            std::find(text.partWords.begin(), text.partWords.end(), bare) != text.partWords.end())
          continue;
        for (const std::string& reading : offered->second)
          if (PartHasTag(reading, wanted)) {
            text.partWords.push_back(bare);
            partChunks += "^" + reading + "$ " + '\0';
            break;
          }
      }
    }
  return partChunks;
}

}  // namespace

bool AnalyseSentences(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                      const WordReadings& readings, Translator& translator, AnalysedText& text, std::string& problem) {
  std::string input;
  text.plains.resize(sentences.size());
  for (size_t i = 0; i < sentences.size(); ++i)
    input += SentenceChunk(paragraphs[sentences[i].paragraph].words, sentences[i].first, sentences[i].end,
                           text.plains[i], &readings.abbreviations);
  for (const DraftParagraph& paragraph : paragraphs)
    for (const std::string& word : paragraph.words) {
      std::string bare = BareWord(word);
      if (!bare.empty() && text.glossaryIndex.emplace(bare, text.glossaryWords.size()).second)
        text.glossaryWords.push_back(bare);
    }
  for (const std::string& word : text.glossaryWords) input += EscapeStream(word) + " " + '\0';

  std::string analysed;
  if (!Run(translator, translator.pair.analysis, input, analysed, problem)) return false;
  text.tagged = ParseStream(analysed, true);
  std::string partChunks = PartChunks(sentences.size(), readings, text);
  // Each stage ends its output with an empty chunk of its own; the part
  // chunks come straight after the last real one.
  std::string lexiconInput = WithoutSurfaces(analysed);
  while (!lexiconInput.empty() && (lexiconInput.back() == '\0' || lexiconInput.back() == '\n')) lexiconInput.pop_back();
  lexiconInput += '\0' + partChunks;
  if (!Run(translator, translator.pair.lexicon, lexiconInput, text.looked, problem)) return false;
  // Only the sentences go on to be translated, not the glossary.
  size_t cut = 0;
  for (size_t n = 0; n < sentences.size() && cut != std::string::npos; ++n) {
    cut = text.looked.find('\0', cut);
    if (cut != std::string::npos) ++cut;
  }
  text.sentenceBytes = cut == std::string::npos ? text.looked.size() : cut;
  return true;
}
