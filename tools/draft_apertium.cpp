// SPDX-License-Identifier: GPL-3.0-or-later
// Drafting with an Apertium pair.
#include "draft_apertium.h"

#include <algorithm>
#include <unordered_map>

#include "draft_fit.h"
#include "utf8_text.h"

namespace {

// Newlines, tabs and the \x01 clause mark count as blanks, a run of blanks becomes one and none is
// left at either end: " a\n\x01b " gives "a b".
std::string Trim(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\t' || c == '\x01') c = ' ';
    // An empty output counts as ending in a blank, which is what drops leading ones.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// There is always one piece more than there are marks, and empty pieces are kept, so that the
// caller can compare their number with the clauses of the source.
std::vector<std::string> SplitAtMarks(const std::string& text) {
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == '\x01') {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  for (std::string& piece : pieces) piece = Trim(piece);
  return pieces;
}

// Asks the pair's generator for the forms, all in one run; a form it cannot
// make is left empty.
bool Inflect(Translator& translator, Inflections& inflections, std::string& problem) {
  // The last matching command wins, as the loop does not stop at the first. The pointer is into
  // the translator's own pair.
  const std::vector<std::string>* generator = nullptr;
  for (const std::vector<std::string>& command : translator.pair.generation)
    if (command[0] == "lt-proc" && std::find(command.begin(), command.end(), "-g") != command.end())
      generator = &command;
  // With no forms, FinishGloss falls back on the uninflected word of each sense.
  if (!generator || inflections.requests.empty()) return true;
  std::string input, output;
  // Each request ends in a null of its own, so that the answers come back in the order of the
  // requests.
  for (const std::string& request : inflections.requests) input += "^" + request + "$" + '\0';
  if (!Run(translator, {*generator}, input, output, problem)) return false;
  size_t start = 0;
  // A form is found by the number of its request, so an empty one must still take its place.
  // Output that stops early leaves forms shorter than requests, which FinishGloss checks.
  while (start < output.size() && inflections.forms.size() < inflections.requests.size()) {
    size_t end = std::min(output.find('\0', start), output.size());
    std::string form = output.substr(start, end - start);
    // "#" marks a form the generator does not have.
    inflections.forms.push_back(form.find_first_of("#*@\\") == std::string::npos ? Trim(form) : "");
    start = end + 1;
  }
  return true;
}

// The chunk of one sentence as the pipeline reads it, a superblank after
// each clause mark so that the translation can be cut there too.
std::string SentenceChunk(const std::vector<std::string>& words, size_t first, size_t end, std::string& plain) {
  std::string chunk;
  plain.clear();
  for (size_t w = first; w < end; ++w) {
    if (w > first) {
      chunk += EndsClause(words[w - 1]) ? "[] " : " ";
      plain += ' ';
    }
    // The chunk is escaped for the stream, but plain keeps the words as they are, because units
    // are placed by their byte offsets in it.
    chunk += EscapeStream(words[w]);
    plain += words[w];
  }
  // The tagger drops a sentence mark that ends its input; a blank after it keeps it.
  return chunk + " " + '\0';
}

}  // namespace

// Chunks are matched by number throughout: chunk i is sentence i, and chunk sentences.size() + g
// is glossary word g. Glosses are made in two passes, the first collecting the English forms they
// need, the second filling them in after one run of the generator. When that run fails, the draft
// already has its translations but no words.
bool DraftWithApertium(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                       Translator& translator, Draft& draft, std::string& problem) {
  std::string input;
  std::vector<std::string> plains(sentences.size());
  for (size_t i = 0; i < sentences.size(); ++i)
    input += SentenceChunk(paragraphs[sentences[i].paragraph].words, sentences[i].first, sentences[i].end, plains[i]);
  // Every distinct word alone, for the words of a multi-word unit, which
  // the analysis of the sentence joins.
  std::vector<std::string> glossaryWords;
  std::unordered_map<std::string, size_t> glossaryIndex;
  for (const DraftParagraph& paragraph : paragraphs)
    for (const std::string& word : paragraph.words) {
      std::string bare = BareWord(word);
      // The index offered is the place the word would take; a word seen before keeps its first.
      // "el", "mar", "el" gives 0 and 1, and the third adds nothing.
      if (!bare.empty() && glossaryIndex.emplace(bare, glossaryWords.size()).second) glossaryWords.push_back(bare);
    }
  for (const std::string& word : glossaryWords) input += EscapeStream(word) + " " + '\0';

  std::string analysed, looked, generated;
  if (!Run(translator, translator.pair.analysis, input, analysed, problem)) return false;
  if (!Run(translator, translator.pair.lexicon, WithoutSurfaces(analysed), looked, problem)) return false;
  // Only the sentences go on to be translated, not the glossary.
  size_t cut = 0;
  // Steps past one null for each sentence: with two sentences, "A\0B\0mar\0" is cut at 2, then at
  // 4, which leaves "A\0B\0". Output with too few nulls goes on whole.
  for (size_t n = 0; n < sentences.size() && cut != std::string::npos; ++n) {
    cut = looked.find('\0', cut);
    if (cut != std::string::npos) ++cut;
  }
  if (cut == std::string::npos) cut = looked.size();
  if (!Run(translator, translator.pair.generation, looked.substr(0, cut), generated, problem)) return false;

  std::vector<StreamChunk> analysis = ParseStream(analysed, true), lexicon = ParseStream(looked, false);
  std::vector<std::string> translated;
  size_t start = 0;
  // A null at the very end adds no empty sentence, since the loop stops there.
  while (start < generated.size()) {
    size_t end = generated.find('\0', start);
    if (end == std::string::npos) end = generated.size();
    translated.push_back(TranslationText(generated.substr(start, end - start)));
    start = end + 1;
  }
  // PlaceUnits can fail with some units already placed, so they are cleared: an empty list is the
  // one sign of failure the callers test.
  auto chunkGloss = [&](size_t chunk, const std::string& text, std::vector<PlacedUnit>& placed) {
    const StreamChunk* lex = chunk < lexicon.size() ? &lexicon[chunk] : nullptr;
    if (chunk >= analysis.size() || !lex || !PlaceUnits(analysis[chunk], lex, text, placed)) placed.clear();
  };
  Inflections inflections;
  std::vector<Gloss> glossary(glossaryWords.size());
  for (size_t g = 0; g < glossaryWords.size(); ++g) {
    std::vector<PlacedUnit> placed;
    chunkGloss(sentences.size() + g, glossaryWords[g], placed);
    std::vector<const LexicalUnit*> parts;
    for (const PlacedUnit& unit : placed)
      if (HasLetterOrDigit(unit.surface)) parts.insert(parts.end(), unit.parts.begin(), unit.parts.end());
    if (placed.empty()) {
      glossary[g].unknown = true;
    } else {
      glossary[g] = GlossOf(parts, glossaryWords[g], inflections);
    }
  }

  // A word's gloss, and that of the multi-word unit it is part of.
  struct WordGlosses {
    Gloss own, unit;
    bool inUnit = false;
  };
  std::vector<std::vector<WordGlosses>> glosses(sentences.size());
  for (size_t i = 0; i < sentences.size(); ++i) {
    const Sentence& s = sentences[i];
    const std::vector<std::string>& words = paragraphs[s.paragraph].words;
    std::vector<PlacedUnit> placed;
    chunkGloss(i, plains[i], placed);
    size_t position = 0;
    for (size_t w = s.first; w < s.end; ++w) {
      // Offsets in plain, where one blank parts the words: in "El mar" the first is 0 to 2, the
      // second 3 to 6.
      size_t wordStart = position, wordEnd = position + words[w].size();
      position = wordEnd + 1;
      std::vector<const LexicalUnit*> parts;
      const PlacedUnit* multiword = nullptr;
      for (const PlacedUnit& unit : placed) {
        if (unit.end <= wordStart || unit.start >= wordEnd || !HasLetterOrDigit(unit.surface)) continue;
        // A unit reaching past either edge of the word covers its neighbours too: one from 0 to 10
        // is a multi-word unit for the word at 2 to 7.
        if (unit.start < wordStart || unit.end > wordEnd) {
          multiword = &unit;
        } else {
          parts.insert(parts.end(), unit.parts.begin(), unit.parts.end());
        }
      }
      std::string bare = BareWord(words[w]);
      auto inGlossary = glossaryIndex.find(bare);
      WordGlosses word;
      // Inside a multi-word unit, or where the sentence could not be placed, the word takes the
      // gloss it has standing alone.
      if (multiword || placed.empty()) {
        if (inGlossary != glossaryIndex.end()) word.own = glossary[inGlossary->second];
      } else {
        word.own = GlossOf(parts, bare, inflections);
      }
      if (multiword) {
        word.unit = GlossOf(multiword->parts, multiword->surface, inflections);
        word.inUnit = true;
      }
      glosses[i].push_back(word);
    }
    std::string translation = i < translated.size() ? translated[i] : "";
    std::vector<std::string> clauses = SplitAtMarks(translation);
    size_t clauseCount = 1;
    // The last word is left out, as SentenceChunk puts no superblank after it: two clause ends
    // before it make three clauses.
    for (size_t w = s.first; w + 1 < s.end; ++w) clauseCount += EndsClause(words[w]) ? 1 : 0;
    draft.translations.push_back(Trim(translation));
    // When the counts differ, the pieces cannot be paired with the clauses, so an empty list is
    // added, which keeps this in step with translations.
    draft.clauseTexts.push_back(clauses.size() == clauseCount ? clauses : std::vector<std::string>{});
  }

  // It has to run after the last GlossOf, which adds requests, and before the first FinishGloss,
  // which reads the forms.
  if (!Inflect(translator, inflections, problem)) return false;
  for (size_t i = 0; i < sentences.size(); ++i) {
    std::vector<WordSource> drafted;
    for (size_t w = 0; w < glosses[i].size(); ++w) {
      WordGlosses& glossed = glosses[i][w];
      // GlossOf leaves the translation empty; it is put together here, before the word is made
      // from it.
      FinishGloss(glossed.own, inflections);
      WordSource word =
          MakeWord(paragraphs[sentences[i].paragraph].words[sentences[i].first + w], glossed.own, translator, draft);
      if (glossed.inUnit) {
        FinishGloss(glossed.unit, inflections);
        std::string phrase = glossed.unit.translation;
        // A verb's phrase also shows its lemma in brackets after the translation.
        if (glossed.unit.infinitive) phrase += " (" + glossed.unit.lemma + ")";
        if (!glossed.unit.translation.empty()) word.phrase = PhraseNumber(draft, CutText(phrase, 64));
      }
      drafted.push_back(word);
    }
    draft.sentenceWords.push_back(drafted);
  }
  return true;
}
