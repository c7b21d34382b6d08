// SPDX-License-Identifier: GPL-3.0-or-later
// The stages of drafting with an Apertium pair and the records that pass
// from one to the next. Each stage is a function of its own file that reads
// the records before it and fills its own; it starts no thread and keeps no
// time. The driver (DraftWithApertium) runs them in order, the work of a
// stage on runs of sentences or words at once, and the sentence
// translations beside the choosing of senses:
//   analyse (stage_analyse)       sentences and words -> AnalysedText
//   translate (stage_translate)   AnalysedText -> a translation a sentence
//     or, with a neural model (stage_neural), a translation a sentence and
//     the words of it aligned to each source word
//   choose senses (stage_senses)  AnalysedText -> a Gloss a word alone,
//                                 SentenceGlosses a sentence
//   rules (stage_rules)           SentenceGlosses -> the senses where a word stands
//   group (stage_group)           SentenceGlosses -> word groupings and phrases
//   inflect (stage_inflect)       Inflections -> their forms
//   fit (stage_fit)               SentenceGlosses -> the Draft's words and phrases
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "apertium.h"
#include "draft_apertium.h"
#include "draft_gloss.h"
#include "draft_phrases.h"

// The text as the analyse stage leaves it: the sentences, every distinct
// word alone (for the words of a multi-word unit, which the analysis of a
// sentence joins) and words read again as one part of speech, through the
// tagger and the bilingual dictionary, chunk by chunk in that order.
struct AnalysedText {
  std::vector<std::string> plains;  // each sentence's text, as its units are placed in
  std::vector<std::string> glossaryWords;
  std::unordered_map<std::string, size_t> glossaryIndex;
  std::vector<std::string> partWords;  // the words read again, after the glossary
  std::vector<StreamChunk> tagged;     // the tagger's chunks
  std::string looked;                  // the bilingual dictionary's output
  size_t sentenceBytes = 0;            // the part of looked that holds the sentences
  std::vector<StreamChunk> lexicon;    // looked, read
};

// What choosing senses reads beside the analysis: the readings of each word
// alone and the pair.
struct SenseSources {
  const AnalysedText& text;
  const WordReadings& readings;
  const Translator& translator;
  std::string language;  // the ISO 639-3 code of the glosses' language
};

// A word's gloss, and that of the multi-word unit or the word grouping
// ("se" with its verb) it is part of; each occurrence its own phrase.
struct WordGlosses {
  Gloss own, unit;
  const PlacedUnit* group = nullptr;
  std::string grouping;  // the source words of a word grouping, and its pronominal lemma
  std::string pronominal;
  size_t span = 0;  // the dictionary phrase it is part of, from 1; 0 for none
  bool name = false;
  std::string referent;       // the gender of the last person named before the word
  bool referentHere = false;  // and named in the word's own sentence
  std::string aligned;        // the words of the neural translation aligned to it, or empty
  size_t alignedPhrase = 0;   // the phrase of words aligned together it is part of, from 1; 0 for none
};

// One sentence through the stages: its units placed in its text, its words'
// glosses and where each word starts, its dictionary phrases and the word
// a unit reaches on to, glossed.
struct SentenceGlosses {
  std::vector<PlacedUnit> placed;
  std::vector<WordGlosses> words;
  std::vector<size_t> wordStarts;
  std::vector<WordSpan> spans;
  std::unordered_map<const PlacedUnit*, std::string> unitTails;
  std::string named;     // the gender of the person it names last, or empty
  std::string referent;  // that of the last person named before it
  std::vector<std::string> alignedPhrases;  // the texts of the phrases of words aligned together
};

// A source word as the neural translation gives it: the words of the
// translation aligned to it, by their places in the translation, each bare
// of punctuation, and their text joined by blanks.
struct AlignedWord {
  std::vector<int> targets;
  std::vector<std::string> words;
  std::string text;
};

// A sentence's words: those of its paragraph, first to end.
struct SentenceText {
  const std::vector<std::string>& words;
  size_t first = 0, end = 0;
};

// The words of one sentence drafted, with the phrases they open in order
// and each word's phrase among them (-1 for none).
struct DraftedSentence {
  std::vector<WordSource> words;
  std::vector<std::string> phrases;
  std::vector<int> wordPhrases;
};

// analyse: the sentences and the words through the tagger and the
// bilingual dictionary; false with the reason when a stage fails.
bool AnalyseSentences(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                      const WordReadings& readings, Translator& translator, AnalysedText& text, std::string& problem);
// translate: the sentences of the dictionary's output through the rest of
// the pair, each translation's text; false with the reason.
bool TranslateSentences(const Translator& translator, PipelineJobs& jobs, const AnalysedText& text,
                        std::vector<std::string>& translated, std::string& problem);
// translate, neurally: the sentences through the neural engine's program
// with the pair's model, each translation's text and, for each word of a
// sentence (its text's blank-separated words), the words of the
// translation aligned to it; false with the reason.
bool TranslateNeurally(const Translator& translator, const AnalysedText& text, std::vector<std::string>& translated,
                       std::vector<std::vector<AlignedWord>>& aligned, std::string& problem);
// A sentence's words given their aligned translations, and the runs of
// neighbours aligned to a word of the translation together ("echaba de
// menos" all to "missed") made one phrase each, where the analyser and the
// dictionary have none.
void GroupAlignedWords(const SentenceText& sentence, const std::vector<AlignedWord>& aligned,
                       SentenceGlosses& glosses);
// The aligned translation of a word as its gloss's first sense, followed by
// the dictionary's senses that are not the same, as far as limit bytes hold.
void PutAlignedFirst(Gloss& gloss, const std::string& aligned, size_t limit);
// A text of the pipeline's output with its line breaks, tabs and clause
// marks as blanks, no two blanks together and none at its ends.
std::string Trim(const std::string& text);
// The tagged source reading of a placed unit's first part.
std::string SourceOf(const PlacedUnit& unit);
// choose senses: chunk's units placed in its text, none when the analysis
// and the dictionary do not line up.
void PlaceChunk(const AnalysedText& text, size_t chunk, const std::string& plain, std::vector<PlacedUnit>& placed);
// The gender of the person a sentence's placed units name last, or empty.
std::string LastPersonNamed(const SentenceText& sentence, const std::vector<PlacedUnit>& placed);
// The gloss of glossary word g alone, its forms asked of forms.
Gloss GlossAlone(const SenseSources& sources, size_t g, Inflections& forms);
// The glosses of a placed sentence's words.
void GlossSentenceWords(const SenseSources& sources, const std::vector<Gloss>& glossary, const SentenceText& sentence,
                        SentenceGlosses& glosses, Inflections& forms);
// rules: the senses of words that mean something else where they stand,
// by the rules of the source language (ISO 639-3) alone.
void ApplyPlacedRules(const std::string& language, const SentenceText& sentence, SentenceGlosses& glosses);
// The words from unit first to unit last as one word grouping, whose verb
// is unit last and whose lemma names what it means; the first of its
// words, or none (past the last) where they are fewer than two or another
// unit holds one of them.
size_t GroupWords(const SentenceText& sentence, SentenceGlosses& glosses, size_t first, size_t last,
                  const std::string& lemma);
// group: word groupings ("se" and its verb), units reaching on to a word,
// and the dictionary's phrases.
void GroupSentenceWords(const WordReadings& readings, const FreeDict& dict, const SentenceText& sentence,
                        SentenceGlosses& glosses);
// inflect: the generator's forms for every request, in one run; false with
// the reason.
bool Inflect(Translator& translator, Inflections& inflections, std::string& problem);
// fit: a sentence's words drafted, their unknown words counted in draft.
DraftedSentence FitSentence(const SentenceText& sentence, SentenceGlosses& glosses, const Inflections& inflections,
                            Translator& translator, Draft& draft);
// The drafted sentences into the draft, their phrases numbered in order.
void AddDraftedSentences(std::vector<DraftedSentence>& drafted, Draft& draft);
