// SPDX-License-Identifier: GPL-3.0-or-later
// The words command and its three parts.
#include "words_command.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "checked_output.h"
#include "control_glyphs.h"
#include "draft_pair.h"
#include "platform/cp437.h"
#include "source_json.h"
#include "title/title_format.h"
#include "word_import.h"
#include "words/title_words.h"
#include "words/word_key.h"
#include "words/word_list.h"

namespace {

constexpr const char* usage =
    "Usage: qvtool words stats TITLE.QV1\n"
    "       qvtool words list [--status STATUS] [--language LANGUAGE]\n"
    "       qvtool words import FILE --language LANGUAGE [--status known|learning] [--deck DECK] [--field FIELD]\n";

// Exit code 1 is for a request that was understood but failed; Usage gives 2 for a malformed
// command line.
int Refuse(const std::string& message) {
  PrintMessage(message);
  return 1;
}

int Usage() {
  std::fputs(usage, stderr);
  return 2;
}

// The options after the subcommand's fixed arguments, each "--name VALUE";
// false on one not in names or without its value.
bool ReadNamedOptions(int argc, char** argv, int first,
                      std::initializer_list<std::pair<const char*, std::string*>> names) {
  // Options are read in pairs. A last name without its value fails the i + 1 test and so counts as
  // unknown; a repeated option keeps its last value.
  for (int i = first; i < argc; i += 2) {
    bool known = false;
    for (const auto& [name, value] : names)
      if (std::strcmp(argv[i], name) == 0 && i + 1 < argc) {
        *value = argv[i + 1];
        known = true;
      }
    if (!known) return false;
  }
  return true;
}

// The list to read: not made when absent, which reads as empty. False after
// the message when it cannot be opened.
bool OpenForReading(WordList& list, bool& absent) {
  std::string problem;
  WordListResult result = OpenWordList(DefaultWordListPath(), false, list, problem);
  // An absent list counts as success here, with list left unopened. Callers must therefore pass
  // over a failed read when absent is set, as Stats and List do.
  absent = result == WordListResult::absent;
  if (result == WordListResult::done || absent) return true;
  Refuse(problem);
  return false;
}

// A language as the list keeps it, from a name ("Spanish") or a pair's code ("spa-eng").
std::string LanguageOption(const std::string& option) {
  const LanguagePair* pair = FindLanguage(option);
  // The option is typed as UTF-8 while keys are built from code page 437, hence the conversion
  // before LanguageKey. A language without a pair is keyed by the name as typed.
  return LanguageKey(Utf8ToCp437(pair ? pair->fromName : option));
}

int Stats(const char* path) {
  TitleImage image;
  TitleSource source;
  std::string problem;
  if (!ReadTitleImage(path, image, problem) || !RecoverTitleSource(image, source, problem))
    return Refuse(std::string(path) + ": " + problem);
  WordList list;
  bool absent = false;
  if (!OpenForReading(list, absent)) return 1;
  WordStatuses statuses;
  // The Title's own language text picks the statuses, and goes to LanguageKey unconverted because
  // it is already in code page 437.
  WordListResult result = ReadStatuses(list, LanguageKey(source.info[1]), statuses, problem);
  CloseWordList(list);
  // A result other than done is an error only when there is a list; without one the Title is
  // counted against empty statuses.
  if (result != WordListResult::done && !absent) return Refuse(problem);
  std::string text;
  for (const std::string& line : FormatWordCounts(CountTitleWords(source, statuses), CountLanguageWords(statuses),
                                                  TitleTextToUtf8(source.info[1]), 78))
    text += ShowControlCharacters(line) + "\n";
  return PrintResult(text);
}

std::string UtcTime(int64_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // gmtime_r fills the caller's own struct and keeps to UTC, which the Z in the format promises.
  // Zero seconds gives 1970-01-01T00:00:00Z, 20 characters, well within the buffer.
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

int List(int argc, char** argv) {
  std::string statusName, language;
  if (!ReadNamedOptions(argc, argv, 3, {{"--status", &statusName}, {"--language", &language}})) return Usage();
  WordStatus status = WordStatus::fresh;
  // "learning" is matched through IsLearning instead of by equality, so an entry in any status
  // that function accepts is listed. Other names must match exactly.
  bool learning = statusName == "learning";
  // Without --status the parse is skipped and status keeps its initial value, which the filter
  // below never looks at because it tests statusName first.
  if (!statusName.empty() && !ParseWordStatus(statusName, status)) return Usage();
  WordList list;
  bool absent = false;
  if (!OpenForReading(list, absent)) return 1;
  std::vector<WordEntry> entries;
  std::string problem;
  WordListResult result = ListWords(list, language.empty() ? "" : LanguageOption(language), entries, problem);
  CloseWordList(list);
  if (result != WordListResult::done && !absent) return Refuse(problem);
  // The word first, so that the table serves as vocab's --known file.
  std::string text = "#word\tstatus\tlanguage\tfirst marked\tfirst Title\ttimes marked\n";
  for (const WordEntry& entry : entries) {
    if (!statusName.empty() && (learning ? !IsLearning(entry.status) : entry.status != status)) continue;
    text += ShowControlCharacters(entry.key) + "\t" + WordStatusName(entry.status) + "\t" +
            ShowControlCharacters(entry.language) + "\t" + UtcTime(entry.firstMarked) + "\t" +
            ShowControlCharacters(entry.firstTitle) + "\t" + std::to_string(entry.timesMarked) + "\n";
  }
  return PrintResult(text);
}

int Import(int argc, char** argv) {
  // The file must come before the options, so an argument starting with "-" is refused; a file so
  // named can be given as "./-name".
  if (argc < 4 || argv[3][0] == '-') return Usage();
  std::string language, statusName = "known";
  AnkiChoice choice;
  if (!ReadNamedOptions(argc, argv, 4,
                        {{"--language", &language},
                         {"--status", &statusName},
                         {"--deck", &choice.deck},
                         {"--field", &choice.field}}) ||
      language.empty())
    return Usage();
  WordStatus status = WordStatus::known;
  // Only known and the learning statuses can be imported; any other valid status name ends in the
  // usage text, before the file is read.
  if (!ParseWordStatus(statusName, status) || (status != WordStatus::known && !IsLearning(status))) return Usage();
  std::vector<ImportWord> words;
  std::string problem;
  if (!ReadImportWords(argv[3], choice, words, problem)) return Refuse(problem);
  // A missing analyser does not stop the import: the message is printed and the words go on
  // unreduced.
  if (!ReduceToRoots(language, words, problem)) PrintMessage(problem + "; the words are kept as they are");
  std::vector<WordMark> marks;
  // Duplicates are dropped by key, after the reduction, so casa and casas make one mark if both
  // were reduced to casa. Words whose key is empty are dropped as well.
  std::set<std::string> added;
  for (const ImportWord& word : words) {
    std::string key = Utf8WordKey(word.text);
    if (!key.empty() && added.insert(key).second) marks.push_back({key, WordChange::set, status});
  }
  WordList list;
  WordStatuses after;
  // Unlike the reading commands, this one asks for the list to be made if there is none. It is
  // opened only now, so an unreadable file leaves no new list behind.
  WordListResult result = OpenWordList(DefaultWordListPath(), true, list, problem);
  if (result == WordListResult::done)
    result =
        MarkWords(list, LanguageOption(language), marks, "", static_cast<int64_t>(std::time(nullptr)), after, problem);
  CloseWordList(list);
  if (result != WordListResult::done) return Refuse(problem);
  // The number is that of distinct keys sent to the list, which can be lower than the number of
  // words in the file, and includes words that were in the list before.
  return PrintResult(std::to_string(marks.size()) + " words marked " + WordStatusName(status) + "\n");
}

}  // namespace

int WordsCommand(int argc, char** argv) {
  // argv[1] is the words command itself, so the part is argv[2] and its own arguments start at
  // argv[3]. Stats takes exactly one; List and Import check theirs themselves.
  std::string part = argc > 2 ? argv[2] : "";
  if (part == "stats" && argc == 4) return Stats(argv[3]);
  if (part == "list") return List(argc, argv);
  if (part == "import") return Import(argc, argv);
  return Usage();
}

bool AddSettledWords(const std::string& language, std::set<std::string>& words, std::string& problem) {
  WordList list;
  WordListResult result = OpenWordList(DefaultWordListPath(), false, list, problem);
  if (result == WordListResult::absent) return true;
  WordStatuses statuses;
  // The statuses are read only from an opened list; otherwise the result of the failed opening is
  // kept and decides the return value.
  if (result == WordListResult::done) result = ReadStatuses(list, LanguageKey(language), statuses, problem);
  CloseWordList(list);
  // Words still being learnt are left out. Keys already in the caller's set stay, as this only
  // inserts.
  for (const auto& [key, status] : statuses.entries)
    if (status == WordStatus::known || status == WordStatus::ignored) words.insert(key);
  return result == WordListResult::done;
}
