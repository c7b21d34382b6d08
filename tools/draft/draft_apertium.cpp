// SPDX-License-Identifier: GPL-3.0-or-later
// Drafting with an Apertium pair.
#include "draft_apertium.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <new>
#include <set>
#include <thread>
#include <unordered_map>

#include "draft_fit.h"
#include "draft_phrases.h"
#include "parallel_work.h"
#include "platform/cp437.h"
#include "utf8_text.h"

namespace {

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
// make is left empty. A verb of several words that the generator does not
// have whole ("move# away", whose words English may part) is its first word's
// form with the others after it ("moved away").
bool Inflect(Translator& translator, Inflections& inflections, std::string& problem) {
  const std::vector<std::string>* generator = nullptr;
  for (const std::vector<std::string>& command : translator.pair.generation)
    if (command[0] == "lt-proc" && std::find(command.begin(), command.end(), "-g") != command.end())
      generator = &command;
  if (!generator || inflections.requests.empty()) return true;
  // Each request's answer, and for one of several words that of its first
  // word too, the answer after it.
  std::string input, output;
  for (const std::string& request : inflections.requests) {
    input += "^" + request + "$" + '\0';
    if (request.find('#') != std::string::npos) input += "^" + request.substr(0, request.find('#')) + "$" + '\0';
  }
  if (!Run(translator, {*generator}, input, output, problem)) return false;
  std::vector<std::string> answers = SplitAtFlushes(output);
  // "#" marks a form the generator does not have.
  auto known = [&](size_t answer) {
    return answer < answers.size() && answers[answer].find_first_of("#*@\\") == std::string::npos;
  };
  size_t answer = 0;
  for (const std::string& request : inflections.requests) {
    size_t tail = request.find('#');
    inflections.forms.push_back(known(answer) ? Trim(answers[answer])
                                : tail != std::string::npos && known(answer + 1)
                                    ? Trim(answers[answer + 1]) + request.substr(tail + 1)
                                    : "");
    answer += tail == std::string::npos ? 1 : 2;
  }
  return true;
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

// A capitalised word inside a sentence that the analyser offers as a name,
// or only as a verb (which Spanish never capitalises there), or not at all;
// a shortened word it knows ("Sr.") is none.
bool IsName(const std::string& word, const WordReadings& readings, bool sentenceStart) {
  std::string bare = BareWord(word);
  if (sentenceStart || bare.empty() || readings.abbreviations.count(WithoutOpeners(WithoutClosers(word)))) return false;
  size_t at = 0;
  bool capital = IsUpper(DecodeUtf8(bare, at)), lowerAfter = at == bare.size();
  while (!lowerAfter && at < bare.size()) lowerAfter = IsLower(DecodeUtf8(bare, at));
  if (!capital || !lowerAfter) return false;
  auto offered = readings.readings.find(bare);
  if (offered == readings.readings.end() || offered->second.empty()) return true;
  bool onlyVerbs = true;
  for (const std::string& reading : offered->second) {
    if (reading.empty() || reading[0] == '*' || PartHasTag(reading, "np")) return true;
    onlyVerbs = onlyVerbs && IsVerb(reading);
  }
  return onlyVerbs;
}

// The tagged source reading of a placed unit's first part.
std::string SourceOf(const PlacedUnit& unit) {
  return unit.parts.empty() || unit.parts[0]->readings.empty() ? "" : unit.parts[0]->readings[0];
}

// The units of a sentence's analysis that one of its words is made of
// (the word's bytes first to one past the last in the sentence's text), and
// the source readings of the units around them.
struct WordUnits {
  std::vector<const LexicalUnit*> parts;  // those of the units inside the word
  const PlacedUnit* multiword = nullptr;  // a unit reaching beyond the word
  bool afterPreposition = false;
  std::string followedBy, precededBy, followedLater;
};

WordUnits UnitsOfWord(const std::vector<PlacedUnit>& placed, size_t wordStart, size_t wordEnd) {
  WordUnits units;
  bool firstUnit = true;
  for (size_t u = 0; u < placed.size(); ++u) {
    const PlacedUnit& unit = placed[u];
    if (unit.end <= wordStart || unit.start >= wordEnd || !HasLetterOrDigit(unit.surface)) continue;
    units.followedBy = u + 1 < placed.size() ? SourceOf(placed[u + 1]) : "";
    units.followedLater = u + 2 < placed.size() ? SourceOf(placed[u + 2]) : "";
    if (firstUnit) {
      firstUnit = false;
      units.precededBy = u > 0 ? SourceOf(placed[u - 1]) : "";
      units.afterPreposition = PartHasTag(units.precededBy, "pr");
    }
    if (unit.start < wordStart || unit.end > wordEnd) {
      units.multiword = &unit;
    } else {
      units.parts.insert(units.parts.end(), unit.parts.begin(), unit.parts.end());
    }
  }
  return units;
}

// The gender of the person a word's units name last, or empty when they
// name none.
std::string PersonNamedBy(const WordUnits& units) {
  std::string named;
  for (const LexicalUnit* part : units.multiword ? units.multiword->parts : units.parts)
    if (!part->readings.empty() && !PersonNamed(part->readings[0]).empty()) named = PersonNamed(part->readings[0]);
  return named;
}

// The gender of the person a sentence (its words first to end, its units
// placed) names last, or empty: the only thing the glossing of one sentence
// takes from those before it.
std::string LastPersonNamed(const std::vector<std::string>& words, size_t first, size_t end,
                            const std::vector<PlacedUnit>& placed) {
  std::string last;
  for (size_t w = first, position = 0; w < end; position += words[w++].size() + 1) {
    std::string named = PersonNamedBy(UnitsOfWord(placed, position, position + words[w].size()));
    if (!named.empty()) last = named;
  }
  return last;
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
  std::string input;
  std::vector<std::string> plains(sentences.size());
  for (size_t i = 0; i < sentences.size(); ++i)
    input += SentenceChunk(paragraphs[sentences[i].paragraph].words, sentences[i].first, sentences[i].end, plains[i],
                           &readings.abbreviations);
  // Every distinct word alone, for the words of a multi-word unit, which
  // the analysis of the sentence joins.
  std::vector<std::string> glossaryWords;
  std::unordered_map<std::string, size_t> glossaryIndex;
  for (const DraftParagraph& paragraph : paragraphs)
    for (const std::string& word : paragraph.words) {
      std::string bare = BareWord(word);
      if (!bare.empty() && glossaryIndex.emplace(bare, glossaryWords.size()).second) glossaryWords.push_back(bare);
    }
  for (const std::string& word : glossaryWords) input += EscapeStream(word) + " " + '\0';

  std::string analysed, looked, generated;
  if (!Run(translator, translator.pair.analysis, input, analysed, problem)) return false;
  std::vector<StreamChunk> tagged = ParseStream(analysed, true);
  // A word of a multi-word unit is read alone by the tagger; after a noun of
  // the unit it is the adjective the analyser offers, as Spanish puts one
  // after its noun ("baja" in "en voz baja" is "low", not the noun "drop"),
  // and after an article the noun.
  auto taggedAlone = [&](const std::string& bare) -> std::string {
    auto inGlossary = glossaryIndex.find(bare);
    if (inGlossary == glossaryIndex.end()) return "";
    size_t chunk = sentences.size() + inGlossary->second;
    if (chunk >= tagged.size() || tagged[chunk].units.size() != 1 || tagged[chunk].units[0].readings.empty()) return "";
    return tagged[chunk].units[0].readings[0];
  };
  std::vector<std::string> partWords;
  std::string partChunks;
  for (size_t i = 0; i < sentences.size() && i < tagged.size(); ++i)
    for (const LexicalUnit& unit : tagged[i].units) {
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
        const char* wanted = PartHasTag(taggedAlone(previous), "n") ? "adj" : afterArticle ? "n" : nullptr;
        previous = bare;
        auto offered = readings.readings.find(bare);
        if (!wanted || offered == readings.readings.end() || PartHasTag(taggedAlone(bare), wanted) ||
            std::find(partWords.begin(), partWords.end(), bare) != partWords.end())
          continue;
        for (const std::string& reading : offered->second)
          if (PartHasTag(reading, wanted)) {
            partWords.push_back(bare);
            partChunks += "^" + reading + "$ " + '\0';
            break;
          }
      }
    }
  // Each stage ends its output with an empty chunk of its own; the part
  // chunks come straight after the last real one.
  std::string lexiconInput = WithoutSurfaces(analysed);
  while (!lexiconInput.empty() && (lexiconInput.back() == '\0' || lexiconInput.back() == '\n')) lexiconInput.pop_back();
  lexiconInput += '\0' + partChunks;
  if (!Run(translator, translator.pair.lexicon, lexiconInput, looked, problem)) return false;
  // Only the sentences go on to be translated, not the glossary.
  size_t cut = 0;
  for (size_t n = 0; n < sentences.size() && cut != std::string::npos; ++n) {
    cut = looked.find('\0', cut);
    if (cut != std::string::npos) ++cut;
  }
  if (cut == std::string::npos) cut = looked.size();
  // The sentences are translated while the glosses are made and their forms
  // asked for: the translation needs no more than the lexicon's answer.
  std::string generationProblem;
  bool generatedAll = false;
  double apertiumBefore = translator.apertiumSeconds;
  auto generationBegan = std::chrono::steady_clock::now(), generationEnded = generationBegan;
  PipelineJobs generationJobs = translator.running;  // its own count of passes, not shared with the forms
  std::jthread generation([&] {
    try {
      generatedAll = RunPipelineInParts(translator.pair.generation, looked.substr(0, cut), generationJobs, generated,
                                        generationProblem);
    } catch (const std::bad_alloc&) {
      generationProblem = "not enough memory";
    }
    generationEnded = std::chrono::steady_clock::now();
  });
  std::vector<StreamChunk> lexicon = ParseStream(looked, false);
  auto chunkGloss = [&](size_t chunk, const std::string& text, std::vector<PlacedUnit>& placed) {
    const StreamChunk* lex = chunk < lexicon.size() ? &lexicon[chunk] : nullptr;
    if (chunk >= tagged.size() || !lex || !PlaceUnits(tagged[chunk], lex, text, placed)) placed.clear();
  };
  std::string language = TargetLanguage(*translator.language);
  int jobs = translator.running.jobs;
  // The glosses are made in runs of words and sentences at once, each run
  // asking for its forms in its own list; the lists are joined in order.
  Inflections inflections;
  std::vector<Gloss> glossary(glossaryWords.size());
  std::vector<size_t> glossaryRuns = RunEnds(glossaryWords.size(), jobs);
  std::vector<Inflections> runForms(glossaryRuns.size());
  InRuns(glossaryRuns, [&](size_t firstWord, size_t endWord, size_t run) {
    for (size_t g = firstWord; g < endWord; ++g) {
      std::vector<PlacedUnit> placed;
      chunkGloss(sentences.size() + g, glossaryWords[g], placed);
      std::vector<const LexicalUnit*> parts;
      for (const PlacedUnit& unit : placed)
        if (HasLetterOrDigit(unit.surface)) parts.insert(parts.end(), unit.parts.begin(), unit.parts.end());
      if (placed.empty()) {
        glossary[g].unknown = true;
      } else {
        auto offered = readings.readings.find(glossaryWords[g]);
        GlossContext alone{false,
                           &translator.dict,
                           language,
                           translator.language->code,
                           offered == readings.readings.end() ? nullptr : &offered->second,
                           "",
                           "",
                           "",
                           false,
                           ""};
        glossary[g] = GlossOf(parts, glossaryWords[g], alone, runForms[run]);
      }
    }
  });
  for (size_t run = 0; run < glossaryRuns.size(); ++run) {
    std::vector<int> numbers = JoinForms(inflections, runForms[run]);
    for (size_t g = run ? glossaryRuns[run - 1] : 0; g < glossaryRuns[run]; ++g) RenumberForms(glossary[g], numbers);
  }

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
  };
  std::vector<std::vector<WordGlosses>> glosses(sentences.size());
  std::vector<std::vector<PlacedUnit>> placements(sentences.size());
  std::vector<std::vector<WordSpan>> spans(sentences.size());
  // The word a unit reaches on to, glossed, by sentence.
  std::vector<std::unordered_map<const PlacedUnit*, std::string>> unitTails(sentences.size());
  // The last person named before each sentence, whom "su", "le" and "se" are
  // taken to mean: from who each sentence names last, found at once.
  std::vector<size_t> sentenceRuns = RunEnds(sentences.size(), jobs);
  std::vector<std::string> named(sentences.size()), referents(sentences.size());
  InRuns(sentenceRuns, [&](size_t firstSentence, size_t endSentence, size_t) {
    for (size_t i = firstSentence; i < endSentence; ++i) {
      chunkGloss(i, plains[i], placements[i]);
      named[i] = LastPersonNamed(paragraphs[sentences[i].paragraph].words, sentences[i].first, sentences[i].end,
                                 placements[i]);
    }
  });
  for (size_t i = 1; i < sentences.size(); ++i) referents[i] = named[i - 1].empty() ? referents[i - 1] : named[i - 1];
  runForms.assign(sentenceRuns.size(), inflections);
  InRuns(sentenceRuns, [&](size_t firstSentence, size_t endSentence, size_t run) {
    for (size_t i = firstSentence; i < endSentence; ++i) {
      const Sentence& s = sentences[i];
      const std::vector<std::string>& words = paragraphs[s.paragraph].words;
      const std::vector<PlacedUnit>& placed = placements[i];
      std::string referent = referents[i];
      size_t position = 0;
      bool sentenceStart = true;
      bool referentHere = false;
      std::vector<size_t> wordStarts;
      for (size_t w = s.first; w < s.end; ++w) {
        size_t wordStart = position, wordEnd = position + words[w].size();
        wordStarts.push_back(wordStart);
        position = wordEnd + 1;
        WordUnits units = UnitsOfWord(placed, wordStart, wordEnd);
        const std::vector<const LexicalUnit*>& parts = units.parts;
        const PlacedUnit* multiword = units.multiword;
        std::string bare = BareWord(words[w]);
        auto inGlossary = glossaryIndex.find(bare);
        WordGlosses word;
        auto offered = readings.readings.find(bare);
        GlossContext context{units.afterPreposition,
                             &translator.dict,
                             language,
                             translator.language->code,
                             offered == readings.readings.end() ? nullptr : &offered->second,
                             units.followedBy,
                             units.precededBy,
                             referent,
                             referentHere,
                             units.followedLater};
        word.referent = referent;
        word.referentHere = referentHere;
        if (multiword && multiword->parts.size() > 1) {
          // A unit of several words, one part each ("Se lo"): this word's part.
          size_t index = 0;
          for (size_t k = 0; k < wordStarts.size() - 1; ++k) index += wordStarts[k] >= multiword->start ? 1 : 0;
          if (index < multiword->parts.size())
            word.own = GlossOf({multiword->parts[index]}, bare, context, runForms[run]);
        } else if (multiword || placed.empty()) {
          auto part = std::find(partWords.begin(), partWords.end(), bare);
          size_t partChunk = sentences.size() + glossaryWords.size() + static_cast<size_t>(part - partWords.begin());
          if (multiword && part != partWords.end() && partChunk < lexicon.size() && !lexicon[partChunk].units.empty()) {
            word.own = GlossOf({&lexicon[partChunk].units[0]}, bare, context, runForms[run]);
          } else if (inGlossary != glossaryIndex.end()) {
            word.own = glossary[inGlossary->second];
          }
        } else {
          word.own = GlossOf(parts, bare, context, runForms[run]);
        }
        if (multiword) {
          word.unit = GlossOf(multiword->parts, multiword->surface, context, runForms[run]);
          word.group = multiword;
          size_t index = 0;
          for (size_t k = 0; k < wordStarts.size() - 1; ++k) index += wordStarts[k] >= multiword->start ? 1 : 0;
          std::string modal = multiword->parts.size() == 1 ? ModalPartSense(*multiword->parts[0], index) : "";
          if (!modal.empty()) word.own.pieces = {{{{modal, -1}}}};
          // A part of a unit the dictionary translates is no unknown word.
          if (!word.unit.unknown && !word.unit.pieces.empty()) word.own.unknown = false;
        }
        // What follows a colon or opens with a quote, a dash or a bracket may
        // begin a sentence of its own ("dijo: «Ven»").
        bool opens =
            WithoutOpeners(words[w]) != words[w] || (w > s.first && WithoutClosers(words[w - 1]).back() == ':');
        word.name = !multiword && IsName(words[w], readings, sentenceStart || opens);
        // Who is named changes here only as LastPersonNamed reads it, which
        // gives the next sentences their first referent.
        std::string person = PersonNamedBy(units);
        if (!person.empty()) {
          referent = person;
          referentHere = true;
        }
        if (HasLetterOrDigit(words[w])) sentenceStart = false;
        glosses[i].push_back(word);
      }
      // The word a unit stands in whole, or none (past the last).
      auto wordHolding = [&](const PlacedUnit& unit) {
        size_t w = 0;
        while (w < glosses[i].size() &&
               !(wordStarts[w] <= unit.start && unit.end <= wordStarts[w] + words[s.first + w].size()))
          ++w;
        return w;
      };
      // Words the dictionary translates alone as they stand before a noun
      // ("no" is "no") that mean something else before a verb; Catalan's
      // "anar" before an infinitive makes its past ("va canviar": "did change").
      static const struct {
        const char* lemma;
        const char* beforeVerb;
      } beforeVerbGlosses[] = {{"no", "not"}, {"anar", "did"}};
      for (size_t u = 0; u + 1 < placed.size(); ++u) {
        size_t verb = u + 1;
        while (verb < placed.size() && PartHasTag(SourceOf(placed[verb]), "prn")) ++verb;
        if (verb >= placed.size() || !IsVerb(SourceOf(placed[verb]))) continue;
        for (const auto& row : beforeVerbGlosses) {
          if (LowerCase(PartLemma(SourceOf(placed[u]))) != row.lemma) continue;
          size_t w = wordHolding(placed[u]);
          if (w < glosses[i].size() && !glosses[i][w].group) glosses[i][w].own.pieces = {{{{row.beforeVerb, -1}}}};
        }
      }
      // Spanish words the dictionary translates as they stand alone, or for the
      // whole sentence, that mean something else where they stand: "no" with more of
      // its clause after it negates that ("no de tristeza", "ya no tenía":
      // "not"), where alone it answers ("No, gracias"); "nada" after a verb is
      // its object ("no dijo nada": "nothing"), not the sentence's "at all".
      static const struct {
        const char* word;
        bool beforeMore;  // else after a verb
        const char* gloss;
      } placedGlosses[] = {{"no", true, "not"}, {"nada", false, "nothing"}};
      for (size_t w = 0; w < glosses[i].size() && translator.language->code == std::string("spa-eng"); ++w) {
        const std::string& text = words[s.first + w];
        for (const auto& row : placedGlosses) {
          if (LowerCase(BareWord(text)) != row.word) continue;
          bool holds = row.beforeMore ? w + 1 < glosses[i].size() && WithoutClosers(text) == text &&
                                            !std::ispunct(static_cast<unsigned char>(text.back())) &&
                                            HasLetterOrDigit(words[s.first + w + 1])
                                      : w > 0 && glosses[i][w - 1].own.infinitive;
          if (holds) glosses[i][w].own.pieces = {{{{row.gloss, -1}}}};
        }
      }
      // "haber" with no participle after it says that something exists: "había
      // un faro" is "there was a lighthouse", not "had".
      for (size_t u = 0; u < placed.size(); ++u) {
        std::string source = SourceOf(placed[u]);
        if (!PartHasTag(source, "vbhaver") || !PartHasTag(source, "p3") || !PartHasTag(source, "sg")) continue;
        std::string next = u + 1 < placed.size() ? SourceOf(placed[u + 1]) : "";
        if (PartHasTag(next, "pp")) continue;
        bool plural = PartHasTag(next, "pl");
        std::string gloss = PartHasTag(source, "pri")   ? (plural ? "there are" : "there is")
                            : PartHasTag(source, "fti") ? "there will be"
                            : PartHasTag(source, "cni") ? "there would be"
                                                        : (plural ? "there were" : "there was");
        size_t w = wordHolding(placed[u]);
        if (w < glosses[i].size() && !glosses[i][w].group) glosses[i][w].own.pieces = {{{{gloss, -1}}}};
      }
      // The words from unit first to unit last as one word grouping, whose
      // verb is unit last and whose lemma names what it means; the first of
      // its words, or none (past the last) where they are fewer than two or
      // another unit holds one of them.
      auto groupWords = [&](size_t first, size_t last, const std::string& lemma) {
        size_t firstWord = glosses[i].size(), lastWord = 0;
        for (size_t w = 0; w < glosses[i].size(); ++w) {
          size_t wordEnd = wordStarts[w] + words[s.first + w].size();
          if (wordEnd > placed[first].start && wordStarts[w] < placed[last].end) {
            firstWord = std::min(firstWord, w);
            lastWord = w;
          }
        }
        if (firstWord >= glosses[i].size() || firstWord == lastWord) return glosses[i].size();
        for (size_t w = firstWord; w <= lastWord; ++w)
          if (glosses[i][w].group && glosses[i][w].group != &placed[last]) return glosses[i].size();
        std::string grouping;
        for (size_t w = firstWord; w <= lastWord; ++w)
          grouping += (w > firstWord ? " " : "") + LowerCase(BareWord(words[s.first + w]));
        for (size_t w = firstWord; w <= lastWord; ++w) {
          glosses[i][w].group = &placed[last];
          glosses[i][w].grouping = grouping;
          glosses[i][w].pronominal = lemma;
        }
        return firstWord;
      };
      // A reflexive "se" and its verb, the clitics between them, as one word grouping.
      for (size_t u = 0; u + 1 < placed.size(); ++u) {
        std::string source = SourceOf(placed[u]);
        if (!PartHasTag(source, "ref") || PartLemma(source) != "se") continue;
        size_t verb = u + 1;
        while (verb < placed.size() && PartHasTag(SourceOf(placed[verb]), "prn")) ++verb;
        if (verb >= placed.size() || !IsVerb(SourceOf(placed[verb]))) continue;
        // "se había ido": the grouping reaches the participle, whose verb "se" belongs to.
        std::string personSource = SourceOf(placed[verb]);
        if (PartHasTag(personSource, "vbhaver") && verb + 1 < placed.size() &&
            PartHasTag(SourceOf(placed[verb + 1]), "pp"))
          ++verb;
        std::string verbSource = SourceOf(placed[verb]);
        // The tagger may have chosen the plain verb ("levantar"); the
        // analyser's pronominal reading names what "se" makes of it.
        std::string pronominalLemma = PartHasTag(verbSource, "pron") ? PartLemma(verbSource) : "";
        auto offered = readings.readings.find(placed[verb].surface);
        if (offered != readings.readings.end())
          for (const std::string& reading : offered->second)
            if (pronominalLemma.empty() && PartHasTag(reading, "pron")) pronominalLemma = PartLemma(reading);
        size_t firstWord = groupWords(u, verb, pronominalLemma);
        if (firstWord >= glosses[i].size()) continue;
        Gloss& se = glosses[i][firstWord].own;
        // Its subject is the person named in the sentence, or at the sentence's
        // start the last one named; a noun just before it is the subject, of its
        // gender if a person ("el abuelo se sentó": "himself"), else a thing.
        const WordGlosses& firstGlosses = glosses[i][firstWord];
        std::string person = firstGlosses.referentHere || firstWord == 0 ? firstGlosses.referent : "";
        std::string before = u > 0 ? SourceOf(placed[u - 1]) : "";
        bool nounSubject = PartHasTag(before, "n") && PartHasTag(before, "sg") && PartHasTag(personSource, "sg");
        if (nounSubject) person = PartHasTag(before, "f") ? "f" : PartHasTag(before, "m") ? "m" : "";
        GlossPiece reflexive{{{ReflexivePronoun(personSource, person), -1}}};
        if (nounSubject && !person.empty()) reflexive.senses.emplace_back("itself", -1);
        se.pieces = {reflexive};
        se.unknown = false;
      }
      // A verb of feeling and the pronoun of whom it is felt by before it, as
      // one word grouping: Spanish says "le gustaba" where English says
      // "she liked" ("le dolía", "me parece").
      static const char* const feelingVerbs =
          "|gustar|doler|parecer|encantar|importar|interesar|faltar|molestar|apetecer|preocupar|sorprender|";
      for (size_t u = 0; u + 1 < placed.size(); ++u) {
        std::string verbSource = SourceOf(placed[u + 1]);
        if (ToWhomPronoun(SourceOf(placed[u])) && IsVerb(verbSource) && LemmaAmong(verbSource, feelingVerbs))
          groupWords(u, u + 1, LowerCase(PartLemma(verbSource)));
      }
      // An adverb of several words before "de" or "que" makes a preposition or
      // a conjunction of them: "al lado de", "un poco de", "cada vez que".
      static const struct {
        const char* word;
        const char* gloss;
      } unitLinks[] = {{"de", "of"}, {"que", "that"}};
      for (size_t w = 1; w < glosses[i].size(); ++w) {
        const PlacedUnit* unit = glosses[i][w - 1].group;
        if (!unit || !glosses[i][w - 1].grouping.empty() || glosses[i][w].group || EndsClause(words[s.first + w - 1]) ||
            !PartHasTag(SourceOf(*unit), "adv") || unit->end != wordStarts[w - 1] + words[s.first + w - 1].size())
          continue;
        for (const auto& link : unitLinks)
          if (words[s.first + w] == link.word) {
            glosses[i][w].group = unit;
            unitTails[i][unit] = link.gloss;
          }
      }
      // Runs of words that FreeDict has as one headword, where no word grouping
      // and no unit reaching beyond the run holds them.
      std::vector<std::string> sentenceWords(words.begin() + static_cast<long>(s.first),
                                             words.begin() + static_cast<long>(s.end));
      spans[i] = DictionaryPhrases(sentenceWords, translator.dict);
      for (size_t k = 0; k < spans[i].size(); ++k) {
        const WordSpan& span = spans[i][k];
        size_t spanStart = wordStarts[span.first],
               spanEnd = wordStarts[span.end - 1] + sentenceWords[span.end - 1].size();
        // A unit of the pair that is the whole run keeps the pair's translation.
        const PlacedUnit* unit = glosses[i][span.first].group;
        bool free = !(unit && unit->start == spanStart && unit->end == spanEnd);
        for (size_t w = span.first; w < span.end; ++w) {
          const WordGlosses& word = glosses[i][w];
          free = free && (!word.group ||
                          (word.grouping.empty() && word.group->start >= spanStart && word.group->end <= spanEnd));
        }
        if (!free) continue;
        for (size_t w = span.first; w < span.end; ++w) {
          glosses[i][w].span = k + 1;
          glosses[i][w].group = nullptr;
        }
      }
    }
  });
  for (size_t run = 0; run < sentenceRuns.size(); ++run) {
    std::vector<int> numbers = JoinForms(inflections, runForms[run]);
    for (size_t i = run ? sentenceRuns[run - 1] : 0; i < sentenceRuns[run]; ++i)
      for (WordGlosses& word : glosses[i]) {
        RenumberForms(word.own, numbers);
        RenumberForms(word.unit, numbers);
      }
  }

  auto inflectionBegan = std::chrono::steady_clock::now();
  bool inflected = Inflect(translator, inflections, problem);
  auto inflectionEnded = std::chrono::steady_clock::now();
  generation.join();
  // Apertium's time is the time some pipeline ran.
  auto seconds = [](auto from, auto to) { return std::max(std::chrono::duration<double>(to - from).count(), 0.0); };
  translator.apertiumSeconds =
      apertiumBefore + seconds(generationBegan, generationEnded) + seconds(inflectionBegan, inflectionEnded) -
      seconds(std::max(generationBegan, inflectionBegan), std::min(generationEnded, inflectionEnded));
  if (!inflected) return false;
  if (!generatedAll) {
    problem = "Apertium failed: " + generationProblem;
    return false;
  }
  std::vector<std::string> translated = SplitAtFlushes(generated);
  for (size_t n = 0; n < translated.size(); ++n)
    translated[n] = TranslationText(translated[n], n < plains.size() ? plains[n] : "");
  AddTranslations(paragraphs, sentences, translated, draft);
  // The words of runs of sentences are drafted at once; the phrases they
  // open are numbered afterwards, in the order of the sentences.
  struct DraftedSentence {
    std::vector<WordSource> words;
    std::vector<std::string> phrases;  // the phrases its words open, in order
    std::vector<int> wordPhrases;      // each word's phrase among them, -1 for none
  };
  std::vector<DraftedSentence> draftedSentences(sentences.size());
  std::vector<Draft> runDrafts(sentenceRuns.size());  // the unknown words of each run
  InRuns(sentenceRuns, [&](size_t firstSentence, size_t endSentence, size_t run) {
    for (size_t i = firstSentence; i < endSentence; ++i) {
      DraftedSentence& drafted = draftedSentences[i];
      auto opened = [&drafted](const std::string& text) {
        drafted.phrases.push_back(text);
        return static_cast<int>(drafted.phrases.size()) - 1;
      };
      const PlacedUnit* lastGroup = nullptr;
      int phrase = -1;
      for (size_t w = 0; w < glosses[i].size(); ++w) {
        WordGlosses& glossed = glosses[i][w];
        const std::string& text = paragraphs[sentences[i].paragraph].words[sentences[i].first + w];
        FinishGloss(glossed.own, inflections, maxTranslationLength);
        if (glossed.name) {
          glossed.own = Gloss{};
          glossed.own.translation = BareWord(text);
        }
        WordSource word = MakeWord(text, glossed.own, translator, runDrafts[run]);
        if (glossed.span) {
          if (w == 0 || glosses[i][w - 1].span != glossed.span) {
            const WordSpan& span = spans[i][glossed.span - 1];
            std::vector<std::string> parts;
            for (size_t k = span.first; k < span.end; ++k) {
              Gloss part = glosses[i][k].own;
              FinishGloss(part, inflections, maxTranslationLength);
              parts.push_back(part.translation.substr(0, part.translation.find(", ")));
            }
            phrase = opened(CutText(span.headword + ": " + PhraseMeaning(translator.dict, span.headword, parts), 64));
          }
        } else if (glossed.group && !glossed.grouping.empty()) {
          // The verb's own gloss says what the grouping means.
          if (glossed.group != lastGroup) {
            size_t verbWord = w;
            while (verbWord + 1 < glosses[i].size() && glosses[i][verbWord + 1].group == glossed.group &&
                   !glosses[i][verbWord].own.infinitive)
              ++verbWord;
            // The verb's own gloss, that of the verb's unit ("dio cuenta"), or
            // the dictionary's entry for the pronominal verb.
            Gloss verb =
                glosses[i][verbWord].unit.pieces.empty() ? glosses[i][verbWord].own : glosses[i][verbWord].unit;
            FinishGloss(verb, inflections, maxTranslationLength);
            std::string first = verb.translation.substr(0, verb.translation.find(", "));
            // A compound tense: the participle after "haber" ("se había ido": "had gone").
            for (size_t k = verbWord + 1; k < glosses[i].size() && glosses[i][k].group == glossed.group; ++k) {
              Gloss participle = glosses[i][k].own;
              FinishGloss(participle, inflections, maxTranslationLength);
              if (participle.infinitive)
                first += " " + participle.translation.substr(0, participle.translation.find(", "));
            }
            if (verb.unknown || first.empty()) first = FromFreeDict(translator.dict, {glossed.pronominal});
            std::string meaning = glossed.pronominal.empty() ? first : first + " (" + glossed.pronominal + ")";
            phrase = opened(CutText("%" + glossed.grouping + ": " + meaning, 64));
          }
        } else if (glossed.group) {
          if (glossed.group != lastGroup) {
            FinishGloss(glossed.unit, inflections, maxTranslationLength);
            std::string text = glossed.unit.translation;
            auto tail = unitTails[i].find(glossed.group);
            if (tail != unitTails[i].end()) text += " " + tail->second;
            if (glossed.unit.infinitive) text += " (" + glossed.unit.lemma + ")";
            phrase = glossed.unit.translation.empty() ? -1 : opened(CutText(text, 64));
          }
        }
        lastGroup = glossed.group;
        drafted.words.push_back(word);
        drafted.wordPhrases.push_back(glossed.span || glossed.group ? phrase : -1);
      }
    }
  });
  for (const Draft& run : runDrafts) {
    if (run.unknownNote) draft.unknownNote = run.unknownNote;
    draft.unknownWords += run.unknownWords;
  }
  for (DraftedSentence& drafted : draftedSentences) {
    std::vector<int> sentenceNumbers, numbers;
    for (const std::string& text : drafted.phrases) numbers.push_back(PhraseNumber(draft, text, sentenceNumbers));
    for (size_t w = 0; w < drafted.words.size(); ++w)
      if (drafted.wordPhrases[w] >= 0) drafted.words[w].phrase = numbers[static_cast<size_t>(drafted.wordPhrases[w])];
    draft.sentenceWords.push_back(std::move(drafted.words));
  }
  return true;
}
