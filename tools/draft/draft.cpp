// SPDX-License-Identifier: GPL-3.0-or-later
// qvtool draft: from a plain UTF-8 story to an authoring source whose every
// word has a first translation, for its author to correct.
#include "draft.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "checked_output.h"
#include "cp437_text.h"
#include "draft_apertium.h"
#include "draft_fit.h"
#include "draft_freedict.h"
#include "draft_pivot.h"
#include "draft_source.h"
#include "draft_title_source.h"
#include "parallel_work.h"
#include "platform/cp437.h"
#include "draft_engine.h"
#include "platform/files.h"
#include "source_json.h"
#include "utf8_text.h"

namespace {

constexpr long maxJobs = 64;  // pipelines at once that --jobs allows

struct DraftOptions {
  std::string pair = LanguagePairs().front().code;
  std::string path;
  std::array<std::string, infoTextCount> info;
  bool split = false, timings = false, listPairs = false, listForScripts = false;
  int jobs = DefaultJobs();
  SourceFormat format = SourceFormat::automatic;
  int chapter = 0;  // from 1; 0 for every chapter
  DraftEngine engine = DraftEngine::apertium;
  std::string model;  // the neural model's folder, where given
};

void Warn(const std::string& message) { PrintMessage(message); }
int Refuse(const std::string& message, int status) {
  Warn(message);
  return status;
}

void PrintDraftUsage() {
  std::fputs(
      "Usage: qvtool draft [--pair spa-eng] [--title T] [--title2 T] [--author A] [--translator T]\n"
      "                    [--presenter P] [--format text|epub|html|srt] [--chapter N] [--split]\n"
      "                    [--timings] [--jobs N] [--engine apertium|neural] [--model DIR]\n"
      "                    STORY > STORY.json\n"
      "       qvtool draft --list-pairs[=tab]\n",
      stderr);
}

bool ReadDraftOptions(int argc, char** argv, DraftOptions& options) {
  static const char* const infoOptions[infoTextCount] = {"--title",  nullptr,        nullptr,      "--title2",
                                                         "--author", "--translator", "--presenter"};
  for (int i = 2; i < argc; ++i) {
    std::string argument = argv[i];
    bool known = false;
    if (argument == "--split" || argument == "--timings" || argument == "--list-pairs") {
      (argument == "--split" ? options.split : argument == "--timings" ? options.timings : options.listPairs) = true;
      continue;
    }
    if (argument == "--list-pairs=tab") {
      options.listPairs = options.listForScripts = true;
      continue;
    }
    if (argument == "--pair" && i + 1 < argc) {
      options.pair = argv[++i];
      continue;
    }
    if (argument == "--engine" && i + 1 < argc) {
      if (!ParseDraftEngine(argv[++i], options.engine)) return false;
      continue;
    }
    if (argument == "--model" && i + 1 < argc) {
      options.model = argv[++i];
      options.engine = DraftEngine::neural;
      continue;
    }
    if (argument == "--format" && i + 1 < argc) {
      if (!ParseSourceFormat(argv[++i], options.format)) return false;
      continue;
    }
    if ((argument == "--chapter" || argument == "--jobs") && i + 1 < argc) {
      bool chapter = argument == "--chapter";
      char* end = nullptr;
      long number = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || end == argv[i] || number < 1 || number > (chapter ? 9999 : maxJobs)) return false;
      (chapter ? options.chapter : options.jobs) = static_cast<int>(number);
      continue;
    }
    for (int n = 0; n < infoTextCount; ++n) {
      if (infoOptions[n] && argument == infoOptions[n] && i + 1 < argc) {
        options.info[static_cast<size_t>(n)] = argv[++i];
        known = true;
      }
    }
    if (known) continue;
    if (argument.rfind("--", 0) == 0 || !options.path.empty()) return false;
    options.path = argument;
  }
  return !options.path.empty() || (options.listPairs && argc == 3);
}

// A chapter's text cut into paragraphs and sentences, with the paragraphs
// where each Title of it begins.
struct PreparedText {
  std::vector<DraftParagraph> paragraphs;
  std::vector<Sentence> sentences;
  std::vector<size_t> parts;
  WordReadings readings;  // the analyser's readings of its words
};

// Normalises and cuts a text, warning of what it changed; false with the
// message (naming the text as name) when it cannot be drafted.
bool PrepareText(const std::string& name, const std::string& utf8, bool split, Translator& translator,
                 PreparedText& prepared, std::string& problem) {
  std::string text;
  std::vector<Replacement> replacements;
  size_t badLine = 0, badColumn = 0;
  if (!NormaliseText(utf8, text, replacements, badLine, badColumn)) {
    problem = name + ": line " + std::to_string(badLine) + ", column " + std::to_string(badColumn) +
              ": not UTF-8 text; save the story as UTF-8";
    return false;
  }
  if (!replacements.empty()) {
    std::string list;
    for (const Replacement& r : replacements)
      list += (list.empty() ? "" : ", ") + r.from + " -> " +
              (r.to.empty()  ? "nothing"
               : r.to == " " ? "a blank"
                             : r.to) +
              " (" + std::to_string(r.count) + (r.count == 1 ? " time)" : " times)");
    Warn(name + ": replaced characters that the reader's screen cannot show: " + list);
  }
  int brokenWords = 0;
  std::vector<DraftParagraph>& paragraphs = prepared.paragraphs;
  paragraphs = CutParagraphs(text, brokenWords);
  if (paragraphs.empty()) {
    problem = name + ": the text is empty";
    return false;
  }
  if (brokenWords)
    Warn(name + ": " + std::to_string(brokenWords) + (brokenWords == 1 ? " word" : " words") + " longer than " +
         std::to_string(maxWordCharacters) + " characters " + (brokenWords == 1 ? "was" : "were") +
         " broken into pieces");
  if (!AnalyseWords(paragraphs, translator, prepared.readings, problem)) return false;
  const std::set<std::string>& abbreviations = prepared.readings.abbreviations;
  if (int cut = CutLongParagraphs(paragraphs, abbreviations))
    Warn(name + ": " + std::to_string(cut) + (cut == 1 ? " paragraph is" : " paragraphs are") +
         " longer than one Title holds and " + (cut == 1 ? "was" : "were") + " cut at sentence ends");
  bool marked = false;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    size_t first = 0;
    for (size_t end : SentenceEnds(paragraphs[p].words, abbreviations)) {
      prepared.sentences.push_back({p, first, end});
      first = end;
    }
    for (const std::string& word : paragraphs[p].words) {
      std::string bare = WithoutClosers(word);
      marked = marked || (!bare.empty() && std::strchr(".!?", bare.back()));
    }
  }
  if (!marked) Warn(name + ": the text has no sentence marks; every paragraph is taken as one sentence");
  prepared.parts = TitleParts(paragraphs, prepared.sentences);
  if (prepared.parts.size() > 1 && !split) {
    std::string where;
    for (size_t i = 1; i < prepared.parts.size(); ++i)
      where += (i > 1 ? ", " : "") + std::to_string(paragraphs[prepared.parts[i]].lines[0]);
    problem = name + ": the text is more than one Title holds (" + std::to_string(maxDisplayLines) + " screen lines, " +
              std::to_string(maxCount) + " segments); split it into " + std::to_string(prepared.parts.size()) +
              " parts, before lines " + where + ", or give --split to write the parts as files";
    return false;
  }
  prepared.parts.push_back(paragraphs.size());
  return true;
}

// The first title line of part number (from 1) of a draft of parts Titles:
// the title with "(2 of 5)" after it, cut to leave room for that, so that
// the parts stand apart in the reader's list. The second line holds the
// part's chapter title.
std::string NumberedTitle(const std::string& title, size_t number, size_t parts) {
  if (parts < 2) return title;
  std::string part = " (" + std::to_string(number) + " of " + std::to_string(parts) + ")";
  return CutText(title, static_cast<size_t>(infoTextLimits[0]) - part.size()) + part;
}

// The information texts: the options first, then what the file says, then
// the file's name for the title.
std::array<std::string, infoTextCount> InfoTexts(const DraftOptions& options, const DraftSource& source,
                                                 const SourceChapter& chapter) {
  std::array<std::string, infoTextCount> info = options.info;
  if (info[0].empty()) info[0] = source.title;
  if (info[0].empty()) {
    std::string name = options.path.substr(options.path.find_last_of('/') + 1);
    info[0] = name.substr(0, name.rfind('.'));
  }
  if (info[3].empty()) info[3] = chapter.title;
  if (info[4].empty()) info[4] = source.author;
  return info;
}

// The words of a Title with the note of unknown words, each with its
// location as the reader's locate takes it (segment-word).
std::string UnknownWords(const TitleSource& source, int note, const std::string& place) {
  std::string list;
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

// How many words of a text have letters or digits, and how many of them the
// pair's analyser does not know: where most are unknown, the text is
// plainly in another language.
void CountUnknownWords(const PreparedText& text, size_t& words, size_t& unknown) {
  for (const DraftParagraph& paragraph : text.paragraphs)
    for (const std::string& word : paragraph.words) {
      std::string bare = BareWord(word);
      if (!HasLetterOrDigit(bare)) continue;
      ++words;
      auto found = text.readings.readings.find(bare);
      unknown += found == text.readings.readings.end() || found->second.empty() || found->second[0][0] == '*';
    }
}

// A draft where no Apertium pair glosses the words: FreeDict by the
// analyser's lemmas, the sentences through the pair's modes where it has any.
bool DraftWithoutPair(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences,
                      Translator& translator, Draft& draft, std::string& problem) {
  SentenceLemmas lemmas;
  std::vector<std::string> translated;
  if (!AnalyseLemmas(paragraphs, sentences, translator, lemmas, problem)) return false;
  DraftFromFreeDict(paragraphs, sentences, lemmas, translator, draft);
  if (translator.sentenceModes.empty()) return true;
  if (!TranslateThroughModes(paragraphs, sentences, translator, translated, problem)) return false;
  draft.translations.clear();
  draft.clauseTexts.clear();
  AddTranslations(paragraphs, sentences, translated, draft);
  return true;
}

// The words of a text as the progress line counts them: runs of characters
// between blanks.
size_t TextWords(const std::string& text) {
  size_t words = 0;
  for (size_t i = 0; i < text.size(); ++i)
    words += !std::isspace(static_cast<unsigned char>(text[i])) &&
             (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])));
  return words;
}

// User and system time of this process or of its ended children.
double ProcessorSeconds(int who) {
  rusage usage = {};
  getrusage(who, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Refuses (status 2) an information text too long for its field or with
// characters code page 437 lacks; 0 when all fit.
int CheckInfoTexts(const DraftOptions& options) {
  for (int i = 0; i < infoTextCount; ++i) {
    int dropped = 0;
    std::string text = Utf8ToCp437(options.info[static_cast<size_t>(i)], &dropped);
    if (dropped || text.size() > static_cast<size_t>(infoTextLimits[static_cast<size_t>(i)]))
      return Refuse("the information text \"" + options.info[static_cast<size_t>(i)] + "\" is longer than " +
                        std::to_string(infoTextLimits[static_cast<size_t>(i)]) +
                        " characters or holds characters code page 437 lacks",
                    2);
  }
  return 0;
}

// The chapters to draft: the one --chapter names, or all of them, which
// more than one needs --split for, and no more text than drafting takes at
// once; false with the message.
bool ChooseChapters(const DraftOptions& options, const DraftSource& input, std::vector<SourceChapter>& chapters,
                    std::string& problem) {
  const std::string& path = options.path;
  chapters = input.chapters;
  if (options.chapter > 0) {
    if (static_cast<size_t>(options.chapter) > chapters.size()) {
      problem = path + ": there is no chapter " + std::to_string(options.chapter) + "; the book has " +
                std::to_string(chapters.size());
      return false;
    }
    chapters = {chapters[static_cast<size_t>(options.chapter) - 1]};
  } else if (chapters.size() > 1 && !options.split) {
    problem = path + ": the book has " + std::to_string(chapters.size()) +
              " chapters; give --split to write one Title each, or --chapter N for one";
    return false;
  }
  size_t textBytes = 0;
  for (const SourceChapter& chapter : chapters) textBytes += chapter.text.size();
  if (textBytes > maxDraftTextBytes) {
    problem = path + ": the text to draft is larger than " + std::to_string(maxDraftTextBytes >> 20) +
              " MB, more than drafting takes at once; draft a book a chapter at a time (--chapter N), or cut the "
              "text into files";
    return false;
  }
  return true;
}

// What the draft will lack: a text mostly unknown to the analyser, and a
// pair without sentence translations or with them through a pivot.
void WarnOfPair(const std::string& path, const std::vector<PreparedText>& prepared, const Translator& translator) {
  const LanguagePair& pair = *translator.language;
  size_t words = 0, unknown = 0;
  for (const PreparedText& text : prepared) CountUnknownWords(text, words, unknown);
  if (!translator.pair.analysis.empty() && unknown * 2 > words)
    Warn(path + ": " + std::to_string(unknown * 100 / words) + "% of the words are unknown to the " + pair.fromName +
         " analyser: is the text in " + pair.fromName + "? qvtool draft --list-pairs names the pairs for --pair");
  if (pair.stages == PairStages::dictionaryOnly)
    Warn(std::string("no Apertium pair translates ") + pair.fromName + " into " + pair.toName +
         ": the draft has word translations from FreeDict only and no sentence translations");
  else if (pair.stages == PairStages::lookedUp)
    Warn(std::string("no Apertium pair translates ") + pair.fromName + " straight into " + pair.toName +
         ": the sentences are translated through a pivot and are rougher; check them by hand");
}

// The files a draft writes, named and in order, and the lines that say so.
struct DraftFiles {
  std::string stem;       // the story's file name without its folder and extension
  size_t titleCount = 0;  // the Titles of every chapter
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  std::vector<std::string> wrote;
};

// The Titles of one chapter's parts, made at once and added to out in
// order; false with the message when one would not build.
bool AddChapterTitles(const DraftOptions& options, const DraftSource& input, const std::vector<SourceChapter>& chapters,
                      size_t c, const PreparedText& text, Translator& translator, Draft& draft, DraftFiles& out,
                      std::string& problem) {
  const std::string& path = options.path;
  std::array<std::string, infoTextCount> info = InfoTexts(options, input, chapters[c]);
  struct PartTitle {
    std::string json, unknown, problem;
    bool built = false;
    size_t droppedPhrases = 0;
  };
  size_t partCount = text.parts.size() - 1, firstFile = out.files.size();
  std::vector<PartTitle> titles(partCount);
  int jobsEach = std::max(1, options.jobs / static_cast<int>(std::max<size_t>(partCount, 1)));
  InRuns(RunEnds(partCount, options.jobs), [&](size_t firstPart, size_t endPart, size_t) {
    for (size_t part = firstPart; part < endPart; ++part) {
      PartTitle& title = titles[part];
      std::array<std::string, infoTextCount> partInfo = info;
      partInfo[0] = NumberedTitle(info[0], firstFile + part + 1, out.titleCount);
      TitleSource source = MakeSource(partInfo, translator, draft, text.paragraphs, text.sentences, text.parts[part],
                                      text.parts[part + 1], &title.droppedPhrases);
      TitleImage image;
      title.built = BuildTitleImage(source, image, title.problem);
      if (!title.built) continue;
      std::string place =
          chapters.size() > 1 || partCount > 1 ? "part " + std::to_string(firstFile + part + 1) + ", " : "";
      title.unknown = UnknownWords(source, draft.unknownNote, place);
      title.json = SourceToJson(source, jobsEach);
    }
  });
  std::string unknown;
  for (size_t part = 0; part < partCount; ++part) {
    PartTitle& title = titles[part];
    if (!title.built) {
      problem = path + ": the draft would not build: " + title.problem;
      return false;
    }
    unknown += title.unknown;
    std::string name = out.stem + "-" + std::to_string(out.files.size() + 1) + ".json";
    if (title.droppedPhrases)
      Warn((options.split ? name : path) + ": " + std::to_string(title.droppedPhrases) +
           (title.droppedPhrases == 1 ? " phrase does" : " phrases do") + " not fit in the " +
           std::to_string(maxPhraseTextSize) + " bytes of a Title's phrase texts and " +
           (title.droppedPhrases == 1 ? "was" : "were") + " left out; split the text into smaller parts to keep them");
    out.files.push_back({name, std::vector<uint8_t>(title.json.begin(), title.json.end())});
    out.wrote.push_back("wrote " + name + (chapters[c].title.empty() ? "" : " (" + chapters[c].title + ")") +
                        " from line " + std::to_string(text.paragraphs[text.parts[part]].lines[0]) + " of " +
                        (chapters.size() > 1 ? "chapter " + std::to_string(c + 1) + " of " : "") + path);
  }
  if (draft.unknownWords)
    Warn(path + ": " + std::to_string(draft.unknownWords) + (draft.unknownWords == 1 ? " word is" : " words are") +
         " not in the dictionary (note 1 says so):" + unknown);
  return true;
}

// The draft on standard output, or with --split its files, all or none.
int WriteDraft(const DraftOptions& options, const DraftFiles& out) {
  if (!options.split) {
    const std::vector<uint8_t>& json = out.files[0].second;
    return PrintResult(std::string_view(reinterpret_cast<const char*>(json.data()), json.size())) != 0 ? 1 : 0;
  }
  for (const auto& [name, json] : out.files)
    if (std::string fault = OutputFileFault(name); !fault.empty()) return Refuse(fault + "; no part was written", 1);
  std::string failed;
  int error = 0;
  if (!WriteFilesAtomically(out.files, failed, error))
    return Refuse(WriteFailure(failed, error) + "; no part was written", 1);
  for (const std::string& line : out.wrote) Warn(line);
  return 0;
}

void PrintTimings(std::chrono::steady_clock::time_point began, const Translator& translator) {
  double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::fprintf(stderr, "qvtool: timings: total %.3f s, Apertium %.3f s, own work %.3f s\n", total,
               translator.apertiumSeconds, total - translator.apertiumSeconds);
  // What the work would take with every processor busy is the processor
  // time of all of it, ours and the pipelines', shared among them.
  std::fprintf(stderr, "qvtool: processor time: own work %.3f s, Apertium %.3f s\n", ProcessorSeconds(RUSAGE_SELF),
               ProcessorSeconds(RUSAGE_CHILDREN));
}

}  // namespace

int DraftCommand(int argc, char** argv) {
  auto began = std::chrono::steady_clock::now();
  // Pipelines are written to from several threads at once: one that stops
  // reading fails its run instead of ending qvtool, and a closed output is
  // reported by the checked write.
  signal(SIGPIPE, SIG_IGN);
  DraftOptions options;
  if (!ReadDraftOptions(argc, argv, options)) return PrintDraftUsage(), 2;
  if (options.listPairs) return PrintResult(options.listForScripts ? ListPairsForScripts() : ListPairs());
  const std::string& path = options.path;
  if (int status = CheckInfoTexts(options)) return status;
  DraftSource input;
  std::string problem;
  if (!ReadDraftSource(path, options.format, input, problem)) return Refuse(path + ": " + problem, 1);
  std::vector<SourceChapter> chapters;
  if (!ChooseChapters(options, input, chapters, problem)) return Refuse(problem, 1);
  Translator translator;
  if (int status = SetUpTranslator(options.pair, translator, problem)) return Refuse(problem, status);
  translator.running = {options.jobs, 0, isatty(STDERR_FILENO) != 0};
  if (options.engine == DraftEngine::neural)
    if (int status = SetUpNeuralEngine(options.model, translator, problem)) return Refuse(problem, status);
  std::vector<PreparedText> prepared(chapters.size());
  for (size_t c = 0; c < chapters.size(); ++c) {
    std::string name = chapters.size() > 1 ? path + ", chapter " + std::to_string(c + 1) : path;
    translator.running.words = TextWords(chapters[c].text);
    if (!PrepareText(name, chapters[c].text, options.split, translator, prepared[c], problem))
      return Refuse(problem, 1);
  }
  WarnOfPair(path, prepared, translator);

  DraftFiles out;
  out.stem = path.substr(path.find_last_of('/') + 1);
  out.stem = out.stem.substr(0, out.stem.rfind('.'));
  for (const PreparedText& text : prepared) out.titleCount += text.parts.size() - 1;
  for (size_t c = 0; c < chapters.size(); ++c) {
    const PreparedText& text = prepared[c];
    Draft draft;
    translator.running.words = TextWords(chapters[c].text);
    if (translator.language->stages == PairStages::glossed) {
      if (!DraftWithApertium(text.paragraphs, text.sentences, text.readings, translator, draft, problem))
        return Refuse(problem, 1);
    } else if (!DraftWithoutPair(text.paragraphs, text.sentences, translator, draft, problem)) {
      return Refuse(problem, 1);
    }
    if (!AddChapterTitles(options, input, chapters, c, text, translator, draft, out, problem))
      return Refuse(problem, 1);
  }
  if (int status = WriteDraft(options, out)) return status;
  if (options.timings) PrintTimings(began, translator);
  return 0;
}
