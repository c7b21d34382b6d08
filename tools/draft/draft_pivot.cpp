// SPDX-License-Identifier: GPL-3.0-or-later
// Drafting a pair through a pivot language.
#include "draft_pivot.h"

#include "draft_apertium.h"
#include "draft_gloss.h"

namespace {

// A mode's stages after its analysis, as one pipeline.
std::vector<std::vector<std::string>> AfterAnalysis(const ApertiumPair& mode) {
  std::vector<std::vector<std::string>> commands = mode.lexicon;
  commands.insert(commands.end(), mode.generation.begin(), mode.generation.end());
  return commands;
}

// The sentences as the first mode reads them, and their plain texts.
std::string SentenceChunks(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                           std::vector<std::string>& plains) {
  std::string input;
  plains.assign(sentences.size(), "");
  for (size_t i = 0; i < sentences.size(); ++i)
    input += SentenceChunk(paragraphs[sentences[i].paragraph].words, sentences[i].first, sentences[i].end, plains[i]);
  return input;
}

// A translation as the next mode reads it: its clause marks superblanks again.
std::string TranslationChunk(const std::string& translation) {
  std::string chunk, piece;
  for (char c : translation + '\x01') {
    if (c != '\x01') {
      piece += c;
      continue;
    }
    chunk += (chunk.empty() ? "" : "[]") + EscapeStream(piece);
    piece.clear();
  }
  return chunk + " " + '\0';
}

}  // namespace

bool TranslateThroughModes(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                           Translator& translator, std::vector<std::string>& translated, std::string& problem) {
  std::vector<std::string> sources;
  std::string input = SentenceChunks(paragraphs, sentences, sources);
  for (const ApertiumPair& mode : translator.sentenceModes) {
    // The analysis shows each unit's surface, which the stages after it do not read.
    std::string analysed, output;
    if (!Run(translator, mode.analysis, input, analysed, problem) ||
        !Run(translator, AfterAnalysis(mode), WithoutSurfaces(analysed), output, problem))
      return false;
    translated = SplitAtFlushes(output);
    translated.resize(std::min(translated.size(), sentences.size()));
    for (size_t n = 0; n < translated.size(); ++n) translated[n] = TranslationText(translated[n], sources[n]);
    translated.resize(sentences.size());
    input.clear();
    for (const std::string& sentence : translated) input += TranslationChunk(sentence);
    sources = translated;
  }
  return true;
}

bool AnalyseLemmas(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                   Translator& translator, SentenceLemmas& lemmas, std::string& problem) {
  lemmas.assign(sentences.size(), {});
  if (translator.pair.analysis.empty()) return true;
  std::vector<std::string> plains;
  std::string output;
  if (!Run(translator, translator.pair.analysis, SentenceChunks(paragraphs, sentences, plains), output, problem))
    return false;
  std::vector<StreamChunk> tagged = ParseStream(output, true);
  for (size_t i = 0; i < sentences.size() && i < tagged.size(); ++i) {
    std::vector<PlacedUnit> placed;
    if (!PlaceUnits(tagged[i], nullptr, plains[i], placed)) continue;
    const Sentence& s = sentences[i];
    const std::vector<std::string>& words = paragraphs[s.paragraph].words;
    size_t position = 0;
    for (size_t w = s.first; w < s.end; ++w) {
      size_t wordStart = position, wordEnd = position + words[w].size();
      position = wordEnd + 1;
      std::vector<std::string> wordLemmas;
      for (size_t u = 0; u < placed.size(); ++u) {
        // A unit of several words ("parce qu'") is looked up at its first word.
        if (placed[u].end <= wordStart || placed[u].start >= wordEnd || placed[u].start < wordStart) continue;
        const LexicalUnit& unit = tagged[i].units[u];
        std::string reading = unit.readings.empty() ? "" : unit.readings[0];
        if (reading.empty() || reading[0] == '*') {
          wordLemmas.push_back(unit.surface);
          continue;
        }
        // A unit of punctuation has no word to look up.
        if (PartHasTag(reading, "sent") || PartHasTag(reading, "cm") || PartHasTag(reading, "lpar") ||
            PartHasTag(reading, "rpar") || PartHasTag(reading, "lquest") || PartHasTag(reading, "guio"))
          continue;
        for (const std::string& part : ReadingParts(reading)) wordLemmas.push_back(PartLemma(part));
      }
      lemmas[i].push_back(wordLemmas);
    }
  }
  return true;
}
