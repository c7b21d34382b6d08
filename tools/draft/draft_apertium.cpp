// SPDX-License-Identifier: GPL-3.0-or-later
// Drafting with an Apertium pair: the driver that runs the stages of
// draft_stages.h, owning their threads and the time Apertium takes.
#include "draft_apertium.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <new>
#include <set>
#include <thread>
#include <unordered_map>

#include "draft_stages.h"
#include "parallel_work.h"
#include "platform/cp437.h"
#include "utf8_text.h"

std::string Trim(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\t' || c == '\x01') c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

namespace {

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

// The first letter of a translation as a capital when its sentence begins
// with one: the analyser gives the dictionary's case, and so the pair's
// translation begins "the dog" for "El perro".
std::string LikeSentenceStart(const std::string& translation, const std::string& source) {
  std::string bare = BareWord(source);
  size_t at = 0, first = translation.find_first_not_of(" -\"'(\x01\xC2\xBF\xA1\xAB");
  if (bare.empty() || first == std::string::npos) return translation;
  char32_t initial = DecodeUtf8(bare, at);
  if (!IsUpper(initial) || !std::islower(static_cast<unsigned char>(translation[first]))) return translation;
  std::string out = translation;
  out[first] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[first])));
  return out;
}

// The forms a run of glosses asked for, added to all where new: their
// numbers there, by their numbers in the run. Runs joined in the order of
// their glosses number every form as one pass over all the glosses would.
std::vector<int> JoinForms(Inflections& all, const Inflections& run) {
  std::vector<int> numbers;
  for (const std::string& request : run.requests) numbers.push_back(RequestForm(all, request));
  return numbers;
}

// A gloss of a run with the numbers of its forms among all the runs'.
void RenumberForms(Gloss& gloss, const std::vector<int>& numbers) {
  for (GlossPiece& piece : gloss.pieces)
    for (auto& sense : piece.senses)
      if (sense.second >= 0) sense.second = numbers[static_cast<size_t>(sense.second)];
}

}  // namespace

std::string SentenceChunk(const std::vector<std::string>& words, size_t first, size_t end, std::string& plain,
                          const std::set<std::string>* abbreviations) {
  std::string chunk;
  plain.clear();
  for (size_t w = first; w < end; ++w) {
    if (w > first) {
      chunk += EndsClause(words[w - 1]) ? "[] " : " ";
      plain += ' ';
    }
    std::string stopped = WithoutClosers(words[w]);
    size_t stop = stopped.find_last_not_of('.') + 1;
    if (abbreviations && w + 1 == end && stop > 0 && stop < stopped.size() &&
        !abbreviations->count(WithoutOpeners(stopped))) {
      chunk += EscapeStream(words[w].substr(0, stop)) + "[~]" + EscapeStream(words[w].substr(stop));
    } else {
      chunk += EscapeStream(words[w]);
    }
    plain += words[w];
  }
  // The tagger drops a sentence mark that ends its input; a blank after it keeps it.
  return chunk + " " + '\0';
}

void AddTranslations(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                     const std::vector<std::string>& translated, Draft& draft) {
  for (size_t i = 0; i < sentences.size(); ++i) {
    const Sentence& s = sentences[i];
    const std::vector<std::string>& words = paragraphs[s.paragraph].words;
    std::string translation = i < translated.size() ? LikeSentenceStart(translated[i], words[s.first]) : "";
    std::vector<std::string> clauses = SplitAtMarks(translation);
    size_t clauseCount = 1;
    for (size_t w = s.first; w + 1 < s.end; ++w) clauseCount += EndsClause(words[w]) ? 1 : 0;
    draft.translations.push_back(Trim(translation));
    draft.clauseTexts.push_back(clauses.size() == clauseCount ? clauses : std::vector<std::string>{});
  }
}

bool AnalyseWords(const std::vector<DraftParagraph>& paragraphs, Translator& translator, WordReadings& words,
                  std::string& problem) {
  words = WordReadings{};
  if (translator.pair.analysis.empty()) return true;
  // Every distinct word without its punctuation, and the words with a full
  // stop, which may end a sentence or be shortened words.
  std::vector<std::string> candidates;
  std::set<std::string> seen;
  for (const DraftParagraph& paragraph : paragraphs)
    for (size_t w = 0; w < paragraph.words.size(); ++w) {
      std::string bare = BareWord(paragraph.words[w]), stopped = WithoutOpeners(WithoutClosers(paragraph.words[w]));
      if (!bare.empty() && seen.insert(bare).second) candidates.push_back(bare);
      if (stopped.size() > 1 && stopped.back() == '.' && seen.insert(stopped).second) candidates.push_back(stopped);
    }
  if (candidates.empty()) return true;
  std::string input, output;
  for (const std::string& word : candidates) input += EscapeStream(word) + " " + '\0';
  if (!Run(translator, {translator.pair.analysis[0]}, input, output, problem)) return false;
  std::vector<StreamChunk> chunks = ParseStream(output, true);
  for (size_t c = 0; c < chunks.size() && c < candidates.size(); ++c) {
    const std::vector<LexicalUnit>& units = chunks[c].units;
    if (units.empty() || units[0].surface != candidates[c] || units[0].readings.empty()) continue;
    words.readings[candidates[c]] = units[0].readings;
  }
  // A word the analyser reads with its full stop is a shortened one
  // ("Sr."), unless it is also a word without it ("mar.", shortened "marzo",
  // is far more often "mar" ending a sentence).
  for (const std::string& candidate : candidates) {
    auto stopped = words.readings.find(candidate), alone = words.readings.find(BareWord(candidate));
    if (candidate.back() == '.' && stopped != words.readings.end() && stopped->second[0][0] != '*' &&
        (alone == words.readings.end() || alone->second.empty() || alone->second[0][0] == '*'))
      words.abbreviations.insert(candidate);
  }
  return true;
}

bool DraftWithApertium(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                       const WordReadings& readings, Translator& translator, Draft& draft, std::string& problem) {
  AnalysedText text;
  if (!AnalyseSentences(paragraphs, sentences, readings, translator, text, problem)) return false;
  // The sentences are translated while the glosses are made and their forms
  // asked for: the translation needs no more than the lexicon's answer.
  std::vector<std::string> translated;
  std::vector<std::vector<AlignedWord>> aligned;  // by the neural engine, for each word of each sentence
  std::string translationProblem;
  bool translatedAll = false;
  double apertiumBefore = translator.apertiumSeconds;
  auto translationBegan = std::chrono::steady_clock::now(), translationEnded = translationBegan;
  PipelineJobs translationJobs = translator.running;  // its own count of passes, not shared with the forms
  std::jthread translation([&] {
    translatedAll = translator.neuralModel.empty()
                        ? TranslateSentences(translator, translationJobs, text, translated, translationProblem)
                        : TranslateNeurally(translator, text, translated, aligned, translationProblem);
    translationEnded = std::chrono::steady_clock::now();
  });
  text.lexicon = ParseStream(text.looked, false);
  const SenseSources sources{text, readings, translator, TargetLanguage(*translator.language)};
  int jobs = translator.running.jobs;
  std::string source = SourceLanguage(*translator.language);
  // The work of a stage goes in runs of words or sentences at once, each run
  // asking for its forms in its own list; the lists are joined in order.
  Inflections inflections;
  std::vector<Gloss> glossary(text.glossaryWords.size());
  std::vector<size_t> glossaryRuns = RunEnds(glossary.size(), jobs);
  std::vector<Inflections> runForms(glossaryRuns.size());
  InRuns(glossaryRuns, [&](size_t first, size_t end, size_t run) {
    for (size_t g = first; g < end; ++g) glossary[g] = GlossAlone(sources, g, runForms[run]);
  });
  for (size_t run = 0; run < glossaryRuns.size(); ++run) {
    std::vector<int> numbers = JoinForms(inflections, runForms[run]);
    for (size_t g = run ? glossaryRuns[run - 1] : 0; g < glossaryRuns[run]; ++g) RenumberForms(glossary[g], numbers);
  }
  auto sentenceText = [&](size_t i) {
    return SentenceText{paragraphs[sentences[i].paragraph].words, sentences[i].first, sentences[i].end};
  };
  std::vector<SentenceGlosses> glosses(sentences.size());
  std::vector<size_t> sentenceRuns = RunEnds(sentences.size(), jobs);
  // The last person named before each sentence, whom "su", "le" and "se" are
  // taken to mean: from who each sentence names last, found at once.
  InRuns(sentenceRuns, [&](size_t first, size_t end, size_t) {
    for (size_t i = first; i < end; ++i) {
      PlaceChunk(text, i, text.plains[i], glosses[i].placed);
      glosses[i].named = LastPersonNamed(sentenceText(i), glosses[i].placed);
    }
  });
  for (size_t i = 1; i < sentences.size(); ++i)
    glosses[i].referent = glosses[i - 1].named.empty() ? glosses[i - 1].referent : glosses[i - 1].named;
  runForms.assign(sentenceRuns.size(), inflections);
  InRuns(sentenceRuns, [&](size_t first, size_t end, size_t run) {
    for (size_t i = first; i < end; ++i) {
      GlossSentenceWords(sources, glossary, sentenceText(i), glosses[i], runForms[run]);
      ApplyPlacedRules(source, sentenceText(i), glosses[i]);
      GroupSentenceWords(readings, translator.dict, sentenceText(i), glosses[i]);
    }
  });
  for (size_t run = 0; run < sentenceRuns.size(); ++run) {
    std::vector<int> numbers = JoinForms(inflections, runForms[run]);
    for (size_t i = run ? sentenceRuns[run - 1] : 0; i < sentenceRuns[run]; ++i)
      for (WordGlosses& word : glosses[i].words) {
        RenumberForms(word.own, numbers);
        RenumberForms(word.unit, numbers);
      }
  }

  auto inflectionBegan = std::chrono::steady_clock::now();
  bool inflected = Inflect(translator, inflections, problem);
  auto inflectionEnded = std::chrono::steady_clock::now();
  translation.join();
  // Apertium's time is the time some pipeline ran.
  auto seconds = [](auto from, auto to) { return std::max(std::chrono::duration<double>(to - from).count(), 0.0); };
  translator.apertiumSeconds =
      apertiumBefore + seconds(translationBegan, translationEnded) + seconds(inflectionBegan, inflectionEnded) -
      seconds(std::max(translationBegan, inflectionBegan), std::min(translationEnded, inflectionEnded));
  if (!inflected) return false;
  if (!translatedAll) {
    problem = translator.neuralModel.empty() ? "Apertium failed: " + translationProblem : translationProblem;
    return false;
  }
  for (size_t i = 0; i < aligned.size() && i < glosses.size(); ++i) GroupAlignedWords(sentenceText(i), aligned[i], glosses[i]);
  AddTranslations(paragraphs, sentences, translated, draft);
  std::vector<DraftedSentence> drafted(sentences.size());
  std::vector<Draft> runDrafts(sentenceRuns.size());  // the unknown words of each run
  InRuns(sentenceRuns, [&](size_t first, size_t end, size_t run) {
    for (size_t i = first; i < end; ++i)
      drafted[i] = FitSentence(sentenceText(i), glosses[i], inflections, translator, runDrafts[run]);
  });
  for (const Draft& run : runDrafts) {
    if (run.unknownNote) draft.unknownNote = run.unknownNote;
    draft.unknownWords += run.unknownWords;
  }
  AddDraftedSentences(drafted, draft);
  return true;
}
