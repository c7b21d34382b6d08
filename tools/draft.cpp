// SPDX-License-Identifier: GPL-3.0-or-later
// qvtool draft: from a plain UTF-8 story to an authoring source whose every
// word has a first translation, for its author to correct.
#include "draft.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>

#include "checked_output.h"
#include "cp437_text.h"
#include "draft_apertium.h"
#include "draft_fit.h"
#include "draft_freedict.h"
#include "draft_pivot.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "source_json.h"

namespace {

// Runs the draft as one chain of steps in DraftCommand, each working on what the one before it
// left. The words are analysed before long paragraphs are cut and sentences found, because both of
// those steps need the abbreviations the analysis yields. After that the sentence list is the
// shared index: the draft's words, translations and clause texts are read by sentence number, and
// MakeSource picks out the sentences of one Title. The sources are all test-built before the first
// is written. Messages go to stderr, which keeps them out of the JSON that the usage text
// redirects from stdout.
struct DraftOptions {
  std::string pair = "spa-eng";
  std::string path;
  std::array<std::string, infoTextCount> info;
  bool split = false, timings = false, listPairs = false;
};

void Warn(const std::string& message) { std::fprintf(stderr, "qvtool: %s\n", message.c_str()); }
// Hands the status back so that a caller can report and leave in one return statement.
// DraftCommand uses 2 for bad options and 1 for failures in the text or the work on it.
int Refuse(const std::string& message, int status) {
  Warn(message);
  return status;
}

void PrintDraftUsage() {
  std::fputs(
      "Usage: qvtool draft [--pair spa-eng] [--title T] [--title2 T] [--author A] [--translator T]\n"
      "                    [--presenter P] [--split] [--timings] STORY.txt > STORY.json\n"
      "       qvtool draft --list-pairs\n",
      stderr);
}

// Starts at argv[2], after the program name and the subcommand. False means that the usage text
// should be shown; options may then be partly filled.
bool ReadDraftOptions(int argc, char** argv, DraftOptions& options) {
  // The position in this table is the index into info. The two null entries, 1 and 2, have no
  // option because MakeSource fills them with the names of the pair's languages.
  static const char* const infoOptions[infoTextCount] = {"--title",  nullptr,        nullptr,      "--title2",
                                                         "--author", "--translator", "--presenter"};
  for (int i = 2; i < argc; ++i) {
    std::string argument = argv[i];
    bool known = false;
    if (argument == "--split" || argument == "--timings" || argument == "--list-pairs") {
      (argument == "--split" ? options.split : argument == "--timings" ? options.timings : options.listPairs) = true;
      continue;
    }
    // An option that takes a value matches only when an argument follows it. A trailing --pair
    // therefore falls through to the test for unknown options below and is refused.
    if (argument == "--pair" && i + 1 < argc) {
      options.pair = argv[++i];
      continue;
    }
    for (int n = 0; n < infoTextCount; ++n) {
      if (infoOptions[n] && argument == infoOptions[n] && i + 1 < argc) {
        options.info[static_cast<size_t>(n)] = argv[++i];
        known = true;
      }
    }
    if (known) continue;
    // Refuses an unknown option, an option whose value is missing, and a second story path.
    if (argument.rfind("--", 0) == 0 || !options.path.empty()) return false;
    options.path = argument;
  }
  // Without a path, --list-pairs is accepted only as the sole argument, which is what argc == 3
  // checks.
  return !options.path.empty() || (options.listPairs && argc == 3);
}

// The source of one Title from the sentences of the paragraphs first to end.
TitleSource MakeSource(const DraftOptions& options, const Translator& translator, const Draft& draft,
                       const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                       size_t first, size_t end) {
  // The caller passes a half-open range of paragraph indices, and sentences must still be the list
  // from which the draft was made, since index i is used for both.
  TitleSource source;
  for (int i = 0; i < infoTextCount; ++i)
    source.info[static_cast<size_t>(i)] = ToTitleText(options.info[static_cast<size_t>(i)]);
  source.info[1] = ToTitleText(translator.language->fromName);
  source.info[2] = ToTitleText(translator.language->toName);
  source.phrases = draft.phrases;
  // This is the first note in the list, which is why the warning in DraftCommand can call it note
  // 1. Each part gets it once the draft has an unknown word, even a part that holds none.
  if (draft.unknownNote) source.notes.push_back("not in the dictionary\x14");
  for (size_t i = 0; i < sentences.size(); ++i) {
    const Sentence& s = sentences[i];
    if (s.paragraph < first || s.paragraph >= end) continue;
    // Paragraphs are numbered from 0 within the Title: with first = 12, a sentence of paragraph 14
    // goes into entry 2, and the list grows to 3 entries.
    if (source.paragraphs.size() < s.paragraph - first + 1) source.paragraphs.resize(s.paragraph - first + 1);
    // Clause ends are counted from the start of the sentence, not of the paragraph. A sentence
    // over words 10 to 14 with a comma after word 12 gives 3 and 5; its last word closes a clause
    // whatever its punctuation.
    std::vector<size_t> clauseEnds;
    for (size_t w = s.first; w < s.end; ++w)
      if (w + 1 == s.end || EndsClause(paragraphs[s.paragraph].words[w])) clauseEnds.push_back(w + 1 - s.first);
    std::vector<std::string> clauses;
    for (const std::string& clause : draft.clauseTexts[i]) clauses.push_back(ToTitleText(clause));
    for (const SegmentSource& segment :
         FitSentence(draft.sentenceWords[i], clauseEnds, ToTitleText(draft.translations[i]), clauses))
      source.paragraphs[s.paragraph - first].push_back(segment);
  }
  return source;
}

// The words of a Title with the note of unknown words, each with its
// location as the reader's locate takes it (segment-word).
std::string UnknownWords(const TitleSource& source, int note, const std::string& place) {
  std::string list;
  // The segment number runs on through the whole Title and does not restart at a paragraph. The
  // second word of the third segment is listed as (3-2), or as (part 2, 3-2) when the story has
  // several parts. A note of 0 leaves the list empty.
  size_t segment = 0;
  for (const auto& paragraph : source.paragraphs)
    for (const SegmentSource& s : paragraph) {
      ++segment;
      for (size_t w = 0; w < s.words.size(); ++w)
        if (note && std::find(s.words[w].notes.begin(), s.words[w].notes.end(), note) != s.words[w].notes.end())
          list += " " + TitleTextToUtf8(s.words[w].text) + " (" + place + std::to_string(segment) + "-" +
                  std::to_string(w + 1) + ")";
    }
  return list;
}

}  // namespace

int DraftCommand(int argc, char** argv) {
  auto began = std::chrono::steady_clock::now();
  DraftOptions options;
  if (!ReadDraftOptions(argc, argv, options)) return PrintDraftUsage(), 2;
  if (options.listPairs) return PrintResult(ListPairs());
  const std::string& path = options.path;
  // The information texts are checked before the story is read, so a bad option fails before the
  // slow work starts. The limit applies to the length after conversion to code page 437, where an
  // accented letter takes one byte instead of the two it has in UTF-8.
  for (int i = 0; i < infoTextCount; ++i) {
    int dropped = 0;
    std::string text = Utf8ToCp437(options.info[static_cast<size_t>(i)], &dropped);
    if (dropped || text.size() > static_cast<size_t>(infoTextLimits[static_cast<size_t>(i)]))
      return Refuse("the information text \"" + options.info[static_cast<size_t>(i)] + "\" is longer than " +
                        std::to_string(infoTextLimits[static_cast<size_t>(i)]) +
                        " characters or holds characters code page 437 lacks",
                    2);
  }
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return Refuse("cannot read " + path, 1);
  std::string text;
  std::vector<Replacement> replacements;
  size_t badLine = 0, badColumn = 0;
  if (!NormaliseText(std::string(bytes.begin(), bytes.end()), text, replacements, badLine, badColumn))
    return Refuse(path + ": line " + std::to_string(badLine) + ", column " + std::to_string(badColumn) +
                      ": not UTF-8 text; save the story as UTF-8",
                  1);
  if (!replacements.empty()) {
    std::string list;
    // Builds entries such as "x -> y (2 times)", with words in place of an empty or blank
    // replacement that could not be seen in the message.
    for (const Replacement& r : replacements)
      list += (list.empty() ? "" : ", ") + r.from + " -> " +
              (r.to.empty()  ? "nothing"
               : r.to == " " ? "a blank"
                             : r.to) +
              " (" + std::to_string(r.count) + (r.count == 1 ? " time)" : " times)");
    Warn(path + ": replaced characters that the reader's screen cannot show: " + list);
  }
  int brokenWords = 0;
  std::vector<DraftParagraph> paragraphs = CutParagraphs(text, brokenWords);
  if (paragraphs.empty()) return Refuse(path + ": the text is empty", 1);
  if (brokenWords)
    Warn(path + ": " + std::to_string(brokenWords) + (brokenWords == 1 ? " word" : " words") + " longer than " +
         std::to_string(maxWordCharacters) + " characters " + (brokenWords == 1 ? "was" : "were") +
         " broken into pieces");
  Translator translator;
  std::string problem;
  if (int status = SetUpTranslator(options.pair, translator, problem)) return Refuse(problem, status);
  WordReadings readings;
  if (!AnalyseWords(paragraphs, translator, readings, problem)) return Refuse(problem, 1);
  // A reference into readings, which must stay alive and unchanged while the sentences are being
  // found.
  const std::set<std::string>& abbreviations = readings.abbreviations;
  // Must come before the sentences are collected, because cutting changes the paragraph indices
  // that each Sentence stores.
  if (int cut = CutLongParagraphs(paragraphs, abbreviations))
    Warn(path + ": " + std::to_string(cut) + (cut == 1 ? " paragraph is" : " paragraphs are") +
         " longer than one Title holds and " + (cut == 1 ? "was" : "were") + " cut at sentence ends");
  std::vector<Sentence> sentences;
  bool marked = false;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    size_t first = 0;
    // Each end is also the start of the next sentence: ends 4 and 9 give the word ranges 0 to 4
    // and 4 to 9, with the end excluded.
    for (size_t end : SentenceEnds(paragraphs[p].words, abbreviations)) {
      sentences.push_back({p, first, end});
      first = end;
    }
    for (const std::string& word : paragraphs[p].words) {
      // Closing marks are taken off first so that a full stop inside a closing quote still counts.
      // The test for an empty result guards back(), which is undefined on an empty string. The
      // flag serves only the warning below.
      std::string bare = WithoutClosers(word);
      marked = marked || (!bare.empty() && std::strchr(".!?", bare.back()));
    }
  }
  if (!marked) Warn(path + ": the text has no sentence marks; every paragraph is taken as one sentence");
  // Holds the index of the first paragraph of each Title. The first entry is left out of the
  // message below, since a split is needed only before the later ones.
  std::vector<size_t> parts = TitleParts(paragraphs, sentences);
  if (parts.size() > 1 && !options.split) {
    std::string where;
    for (size_t i = 1; i < parts.size(); ++i)
      where += (i > 1 ? ", " : "") + std::to_string(paragraphs[parts[i]].lines[0]);
    return Refuse(path + ": the text is more than one Title holds (" + std::to_string(maxDisplayLines) +
                      " screen lines, " + std::to_string(maxCount) + " segments); split it into " +
                      std::to_string(parts.size()) + " parts, before lines " + where +
                      ", or give --split to write the parts as files",
                  1);
  }

  const LanguagePair& pair = *translator.language;
  // Tells the author how far to trust the draft: no sentence translations at all, translations
  // through a pivot, or, with no warning, a direct Apertium pair.
  if (translator.sentenceModes.empty())
    Warn(std::string("no Apertium pair translates ") + pair.fromName + " into " + pair.toName +
         ": the draft has word translations from FreeDict only and no sentence translations");
  else if (!translator.withApertium)
    Warn(std::string("no Apertium pair translates ") + pair.fromName + " straight into " + pair.toName +
         ": the sentences are translated through a pivot and are rougher; check them by hand");
  Draft draft;
  if (translator.withApertium) {
    if (!DraftWithApertium(paragraphs, sentences, readings, translator, draft, problem)) return Refuse(problem, 1);
  } else {
    SentenceLemmas lemmas;
    std::vector<std::string> translated;
    // The sentences are translated only if the lemmas succeeded and the pair has modes for it;
    // either failure leaves its message in problem.
    if (!AnalyseLemmas(paragraphs, sentences, translator, lemmas, problem) ||
        (!translator.sentenceModes.empty() &&
         !TranslateThroughModes(paragraphs, sentences, translator, translated, problem)))
      return Refuse(problem, 1);
    DraftFromFreeDict(paragraphs, sentences, lemmas, translator, draft);
    // Translations through the pivot take the place of what the FreeDict step left. The lists are
    // cleared first because MakeSource reads them by sentence number, and leftover entries would
    // shift the new ones.
    if (!translator.sentenceModes.empty()) {
      draft.translations.clear();
      draft.clauseTexts.clear();
      AddTranslations(paragraphs, sentences, translated, draft);
    }
  }
  if (options.info[0].empty()) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    options.info[0] = CutText(name.substr(0, name.rfind('.')), infoTextLimits[0]);
  }

  std::string stem = path.substr(path.find_last_of('/') + 1);
  stem = stem.substr(0, stem.rfind('.'));
  // An end marker, so that each part runs from its entry to the next: starts 0 and 12 in a text of
  // 20 paragraphs become 0, 12, 20. From here on the list is one longer than the number of Titles,
  // hence the test for more than 2 below.
  parts.push_back(paragraphs.size());
  std::vector<TitleSource> sources;
  std::string unknown;
  for (size_t part = 0; part + 1 < parts.size(); ++part) {
    sources.push_back(MakeSource(options, translator, draft, paragraphs, sentences, parts[part], parts[part + 1]));
    // The image is built only to prove that the source can be built, and is then dropped. As this
    // loop ends before the writing starts, a part that fails leaves no output from the others.
    TitleImage image;
    if (!BuildTitleImage(sources.back(), image, problem))
      return Refuse(path + ": the draft would not build: " + problem, 1);
    std::string place = parts.size() > 2 ? "part " + std::to_string(part + 1) + ", " : "";
    unknown += UnknownWords(sources.back(), draft.unknownNote, place);
  }
  if (draft.unknownWords)
    Warn(path + ": " + std::to_string(draft.unknownWords) + (draft.unknownWords == 1 ? " word is" : " words are") +
         " not in the dictionary (note 1 says so):" + unknown);
  for (size_t part = 0; part < sources.size(); ++part) {
    std::string json = SourceToJson(sources[part]);
    // More than one part without --split was refused above, so at most one source is printed here.
    // With --split even a single part goes to a file, numbered from 1.
    if (!options.split) {
      if (PrintResult(json) != 0) return 1;
      continue;
    }
    // The stem has no directory, so the parts land in the current directory and not beside the
    // story.
    std::string name = stem + "-" + std::to_string(part + 1) + ".json";
    if (!WriteFileAtomically(name, std::vector<uint8_t>(json.begin(), json.end())))
      return Refuse("cannot write " + name, 1);
    Warn("wrote " + name + " from line " + std::to_string(paragraphs[parts[part]].lines[0]) + " of " + path);
  }
  if (options.timings) {
    // Own work is what remains after the seconds counted for Apertium: 3.2 in total with 2.9 in
    // Apertium leaves 0.3. It includes reading the story and writing the output.
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::fprintf(stderr, "qvtool: timings: total %.3f s, Apertium %.3f s, own work %.3f s\n", total,
                 translator.apertiumSeconds, total - translator.apertiumSeconds);
  }
  return 0;
}
