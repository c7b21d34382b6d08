// SPDX-License-Identifier: GPL-3.0-or-later
// qvtool, the authoring tool for Title files: the command line, its help and
// what each command runs, read from one table of commands, over the qv_tool library: build a Title
// from its JSON source, print the source back, check a Title, show its text
// and information, generate a test Title, draft a source from a plain story,
// export a Title's glossary, and fetch the draft's translation models.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "checked_output.h"
#include "draft.h"
#include "format_libraries.h"
#include "model_command.h"
#include "platform/files.h"
#include "source_json.h"
#include "title/expander.h"
#include "title/title_format.h"
#include "title/title_source.h"
#include "title_check.h"
#include "title_print.h"
#include "vocab.h"
#include "words_command.h"

namespace {

// A command's work, given the whole command line; its exit status.
using CommandRun = int (*)(int argc, char** argv);

// One row a command: its name, its usage and what it does, for the overall
// usage and for "qvtool COMMAND --help", and what runs it.
struct Command {
  // Compared whole and case-sensitively with argv[1], and the first matching row wins, so two rows
  // must not share a name.
  const char* name;
  // Holds the command name and its arguments without the leading "qvtool ", because
  // CommandHelpText puts that in front while UsageText indents the bare text by two blanks.
  const char* usage;
  // Written with a small first letter and no full stop: UsageText prints it as it stands, and
  // CommandHelpText raises the first letter and adds the stop. It must not be empty, since the
  // help text goes on from its second character.
  const char* summary;
  // Printed last in a command's help with nothing added after it, so it has to end with its own
  // newline.
  const char* details;
  // Gets the command line unshifted, so a command's own arguments start at argv[2]; what it
  // returns becomes the exit status of the process.
  CommandRun run;
};

// Declared ahead of its definition because the uses run in a circle: the commands call it on bad
// arguments, the table points at the commands, and the usage text is built from the table.
int PrintUsage(std::FILE* stream);

// Gives back 1 so that a command can report and leave in one statement, "return Fail(...)". Status
// 1 stands for work that failed, while PrintUsage gives 2 for a command line that was not
// understood. Callers that need something else drop the result: ReadTitle turns it into false, and
// Check calls this once for each fault.
int Fail(const std::string& message) {
  PrintMessage(message);
  return 1;
}

// The value of "--name N" options after the fixed arguments; false on a bad one.
bool ReadOptions(int argc, char** argv, int first, std::initializer_list<std::pair<const char*, int*>> options) {
  // Options come in pairs, so the step is two. For "build A.json B.QV1 --lines-per-block 16", argc
  // is 6 and first is 4: the only turn reads the name at argv[4] and its number at argv[5].
  for (int i = first; i < argc; i += 2) {
    bool known = false;
    // The pointers lead to the caller's own variables. An option that is not given leaves its
    // variable at the default the caller set, and one given twice keeps the later number.
    for (const auto& [name, value] : options) {
      if (std::strcmp(argv[i], name) != 0) continue;
      // A name at the very end of the line has no value to read; without this test the next line
      // would hand strtol the null pointer that ends argv.
      if (i + 1 >= argc) return false;
      char* end = nullptr;
      long number = std::strtol(argv[i + 1], &end, 10);
      // The whole argument has to be a number: "12x" stops at the x and is refused, and an empty
      // argument gives 0, which is below the range. A number too large for long comes back as
      // LONG_MAX or LONG_MIN and fails the range test as well. Zero is refused for each option,
      // the seed included.
      if (*end != '\0' || number < 1 || number > 32767) return false;
      *value = static_cast<int>(number);
      // The value is stored as soon as it is read, so when a later option is bad the earlier ones
      // have already been changed. The callers print the usage and stop in that case, and never
      // work with such a mixture.
      known = true;
    }
    // An argument that matches no name ends the reading. This also catches stray extra arguments,
    // since they stand where a name is expected.
    if (!known) return false;
  }
  // Reached without a single turn when no options follow the fixed arguments, which counts as
  // success.
  return true;
}

// Works in the order source, options, output. A fault in the source is therefore reported before a
// bad option, and nothing is written until both have been accepted.
int Build(int argc, char** argv) {
  if (argc < 4) return PrintUsage(stderr);
  // Has to come before the output is written: with one file under both names, the finished Title
  // would take the place of the JSON it was built from.
  if (IsSameFile(argv[2], argv[3]))
    return Fail(std::string("cannot write ") + argv[3] + ": it is the source " + argv[2] + " itself");
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(argv[2], bytes)) return Fail(std::string("cannot read ") + argv[2]);
  TitleSource source;
  std::string problem;
  if (!ParseSourceJson(std::string(bytes.begin(), bytes.end()), source, problem))
    return Fail(std::string(argv[2]) + ": " + problem);
  // Read after the JSON because the options point into the parsed source: a number on the command
  // line replaces whatever the source holds by then. Done the other way round, the parse could
  // overwrite it.
  if (!ReadOptions(argc, argv, 4,
                   {{"--lines-per-block", &source.linesPerBlock}, {"--segments-per-block", &source.segmentsPerBlock}}))
    return PrintUsage(stderr);
  // The problem is reported under the name of the source, not of the output, because the faults
  // found while writing include those of the source's content.
  if (!WriteTitleFile(argv[3], source, problem)) return Fail(std::string(argv[2]) + ": " + problem);
  return 0;
}

// Needs no input file: the Title comes from the line limit and the seed alone, then goes through
// the same WriteTitleFile as a built one.
int Generate(int argc, char** argv) {
  if (argc < 3) return PrintUsage(stderr);
  // Both start at their defaults, which ReadOptions replaces only for options that are given.
  int lines = maxDisplayLines, seed = 1;
  if (!ReadOptions(argc, argv, 3, {{"--lines", &lines}, {"--seed", &seed}})) return PrintUsage(stderr);
  std::string problem;
  // The cast changes no value, as ReadOptions lets through only 1 to 32767 and the default is 1.
  if (!WriteTitleFile(argv[2], SyntheticTitleSource(lines, static_cast<unsigned>(seed)), problem)) return Fail(problem);
  return 0;
}

// Shared by dump, text and info. It prints the reason itself, so a caller that gets false just
// returns 1. A null source skips the recovery of the authoring source, which only dump and info
// need; text passes null and sets the last two arguments to receive the lines as they are read.
bool ReadTitle(const char* path, TitleImage& image, TitleSource* source, ImageParts parts = ImageParts::everything,
               const StoredLineSink& storedLines = {}) {
  std::string problem;
  // The comma runs Fail for its message and discards its status. Returning Fail's 1 directly would
  // turn into true, the opposite of what is meant.
  if (!ReadTitleImage(path, image, problem, parts, storedLines)) return Fail(std::string(path) + ": " + problem), false;
  if (source && !RecoverTitleSource(image, *source, problem)) return Fail(std::string(path) + ": " + problem), false;
  return true;
}

// Goes the way of Build backwards: the file becomes an image, the image an authoring source, and
// the source JSON text.
int Dump(const char* path) {
  TitleImage image;
  TitleSource source;
  if (!ReadTitle(path, image, &source)) return 1;
  return PrintResult(SourceToJson(source));
}

// The records of the segment blocks are checked, not kept, and the stored
// lines go into the listing as they are read.
int Text(const char* path) {
  // Declared before the listing, which keeps a pointer to it while ReadTitle is still filling it.
  // Both have to stay alive until FinishTextListing has run.
  TitleImage image;
  TextListing listing{&image, 0, {}};
  // The sink holds the listing by reference and is called during the read, so the text is already
  // gathered when ReadTitle returns. If the read fails midway, the gathered part is dropped and
  // only the error is shown.
  if (!ReadTitle(path, image, nullptr, ImageParts::withoutSegmentRecords,
                 [&listing](std::string_view line) { AddStoredLine(listing, line); }))
    return 1;
  return PrintResult(FinishTextListing(listing));
}

int Info(const char* path) {
  TitleImage image;
  TitleSource source;
  if (!ReadTitle(path, image, &source)) return 1;
  return PrintResult(TitleInfoListing(image, source));
}

// Soundness is the status; whether the dump builds the same bytes is a
// statement of its own, an error only when strict.
int Check(const char* path, bool strict) {
  // Calls ReadTitleImage itself instead of going through ReadTitle, because it needs only the
  // image and leaves the rebuilding to CheckTitleFile.
  TitleImage image;
  std::string problem;
  std::vector<uint8_t> bytes;
  if (!ReadTitleImage(path, image, problem)) return Fail(std::string(path) + ": " + problem);
  // The file is read a second time as raw bytes: the image holds its decoded content, while the
  // question whether a rebuilt Title is the same file is one about bytes.
  if (!ReadWholeFile(path, bytes)) return Fail(std::string("cannot read ") + path);
  TitleFileCheck check = CheckTitleFile(image, bytes);
  // Each fault gets a message of its own, and the status is settled after the loop, so one run
  // shows the whole list instead of stopping at the first.
  for (const std::string& fault : check.faults) Fail(std::string(path) + ": " + fault);
  if (!check.faults.empty()) return 1;
  std::string rebuilt = std::string(path) + ": " + RebuiltStatement(check.rebuilt);
  // With --strict, a sound Title whose rebuilt bytes differ ends here with status 1, and the
  // statement goes out as the error. Without it, the same statement becomes the second line of the
  // result.
  if (strict && check.rebuilt != RebuiltTitle::sameFile) return Fail(rebuilt);
  return PrintResult(std::string(path) + ": a sound Title of " + std::to_string(image.lineTable.size()) +
                     " display lines and " + std::to_string(image.segmentRecords.size()) + " segments\n" + rebuilt +
                     "\n");
}

// The flag is recognised only in front of the file name: "check --strict A.QV1" is strict, while
// "check A.QV1 --strict" has four arguments without the flag in its place and gets the usage.
int CheckCommand(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[2], "--strict") == 0) return Check(argv[3], true);
  if (argc != 3) return PrintUsage(stderr);
  return Check(argv[2], false);
}

// The commands that read a Title and take nothing else.
template <int (*run)(const char* path)>
int OneTitle(int argc, char** argv) {
  // The function to run is a template argument, so each instance is a plain function of type
  // CommandRun and fits the table. Extra arguments are refused here, not ignored.
  if (argc != 3) return PrintUsage(stderr);
  return run(argv[2]);
}

// Opens the format libraries before any work, and before the pipelines'
// threads take their heaps.
template <CommandRun run>
int WithFormatLibraries(int argc, char** argv) {
  // If a library cannot be opened the command does not start at all, and the status is 1.
  std::string problem;
  if (!OpenFormatLibraries(problem)) return Fail(problem);
  return run(argc, argv);
}

// Stands below the functions it points at. The order of the rows is the order of the commands in
// the usage text. A new command needs a row here and nothing else: lookup, usage and --help all
// walk this table.
const Command commands[] = {
    {"build", "build SOURCE.json OUT.QV1 [--lines-per-block N] [--segments-per-block N]",
     "build a Title from its JSON authoring source",
     "Lays the text out for the screen and writes OUT.QV1 through a temporary file\n"
     "and a rename. An error names its place in the source and leaves no output.\n"
     "  --lines-per-block N     display lines in one compressed block (32)\n"
     "  --segments-per-block N  segments in one compressed block (8)\n",
     Build},
    {"dump", "dump FILE.QV1", "print the JSON source of a Title",
     "Prints the authoring source of FILE.QV1; building it gives the same file.\n",
     OneTitle<Dump>},
    {"check", "check [--strict] FILE.QV1", "validate a Title and say what is wrong",
     "Checks FILE.QV1 against the format's structure and limits and the builder's\n"
     "rules, on every record and block, and names each fault; status 1 when there\n"
     "is one. Then says whether building its dump gives the same file or the same\n"
     "content in other bytes (another writer's block cuts and codes).\n"
     "  --strict  other bytes are an error too (status 1)\n",
     CheckCommand},
    {"text", "text FILE.QV1", "print the original-language text",
     "Prints the display lines of FILE.QV1 as the reader shows them.\n",
     OneTitle<Text>},
    {"info", "info FILE.QV1", "print the information texts and counts",
     "Prints the title, languages, author, translator and presenter of FILE.QV1,\n"
     "and its counts of lines, segments, words, notes, phrases and blocks.\n",
     OneTitle<Info>},
    {"generate", "generate OUT.QV1 [--lines N] [--seed N]",
     "write a large synthetic Title (at most N display lines, 8191 by default)",
     "Writes a Title of made-up words, for tests and benchmarks.\n"
     "  --lines N  display lines at most (8191, the most a Title holds)\n"
     "  --seed N   the seed of its words (1)\n",
     Generate},
    {"draft", "draft [--pair spa-eng] [--split] [OPTION...] STORY > STORY.json",
     "draft a source from a text, EPUB, HTML page or subtitles",
     "Cuts STORY into paragraphs (at blank lines) and sentences, and gives every\n"
     "word its translation, root and phrase and every sentence its translation,\n"
     "offline, with Apertium and FreeDict. Correct the draft, then build it.\n"
     "STORY is plain UTF-8 text, an EPUB book (one Title a chapter; its title,\n"
     "author and chapter titles become the information texts), an HTML page or\n"
     "SubRip subtitles (.srt), told apart by their content.\n"
     "  --pair PAIR          spa-eng (the default); --list-pairs names the others and\n"
     "                       what each gives (--list-pairs=tab for scripts)\n"
     "  --title T, --title2 T, --author A, --translator T, --presenter P\n"
     "                       the information texts of the Title\n"
     "  --format F           read STORY as text, epub, html or srt\n"
     "  --chapter N          draft only chapter N of a book\n"
     "  --split              write a book's chapters, or a text too long for one\n"
     "                       Title, as STORY-1.json, ... (all of them or none)\n"
     "  --timings            say on standard error where the time went\n"
     "  --jobs N             run N Apertium pipelines at once on parts of the text (by default\n"
     "                       one a processor, at most 8); a terminal shows their progress\n",
     WithFormatLibraries<DraftCommand>},
    {"model", "model fetch PAIR|ORG/NAME [--file FILE]... | model list",
     "fetch a translation model from the hub, or list those fetched",
     "fetch downloads the translation model of a pair of qvtool draft --list-pairs,\n"
     "or the model ORG/NAME, into the hub's cache, where the hub's own\n"
     "clients find it too: config.json, the weights (model.safetensors, else\n"
     "pytorch_model.bin) and the tokenizer files the model has. A download cut\n"
     "short goes on where it stopped when run again; each file is checked against\n"
     "the size and digest the hub gives before it is kept. A terminal shows the\n"
     "progress. list shows the models in the cache, their pairs and size.\n"
     "  --file FILE  only this file of the model (again for more)\n"
     "The cache is HF_HUB_CACHE, else HF_HOME/hub, else\n"
     "$XDG_CACHE_HOME/huggingface/hub, else ~/.cache/huggingface/hub. HF_ENDPOINT\n"
     "names the hub (https://huggingface.co), HF_TOKEN is sent as a bearer token,\n"
     "HF_HUB_OFFLINE=1 only looks in the cache, HF_HUB_DOWNLOAD_TIMEOUT and\n"
     "HF_HUB_ETAG_TIMEOUT give the seconds a download may stall and a request for\n"
     "a file's size and digest may take (10 each).\n",
     ModelCommand},
    {"vocab", "vocab FILE.QV1 [--apkg DECK.apkg] [--format tsv|csv] [OPTION...]",
     "print the glossary for Anki, or write an Anki package",
     "One row per word form, and per phrase, with its translation, root, first\n"
     "sentence and that sentence's translation, tab-separated with the header lines\n"
     "Anki's importer reads (note type Basic, a deck named after the Title); Basic's\n"
     "Back field holds the translation, root, sentence and its translation.\n"
     "Control characters are shown as the reader shows them.\n"
     "  --format csv    comma-separated values instead\n"
     "  --apkg DECK     write an Anki package: the Quorvane note type and a deck\n"
     "                  of its own; a later export updates the same notes\n"
     "  --by-root       one row per root, with the root's own translation\n"
     "  --known FILE    leave out the words and roots of FILE, one a line (the\n"
     "                  first column of an earlier export serves)\n"
     "  --new-only      leave out the words the word list marks known or ignored\n",
     WithFormatLibraries<VocabCommand>},
    {"words", "words stats TITLE.QV1 | list [OPTION...] | import FILE --language L [OPTION...]",
     "count a Title against the word list, print the list, or add to it",
     "The word list (~/.local/share/zuz/words.sqlite, or under $XDG_DATA_HOME) keeps\n"
     "for each language the status of every root the learner has marked in the\n"
     "reader or imported: new, learning1 to learning4, known or ignored.\n"
     "  stats TITLE.QV1     the Title's running words and distinct roots, the share\n"
     "                      already known, its new and learning roots, and the\n"
     "                      language's known, learning and seen roots\n"
     "  list                the list as tab-separated values, the word first\n"
     "    --status S        only words of status S (learning: any learning level)\n"
     "    --language L      only the language L (\"Spanish\" or a pair, \"spa-eng\")\n"
     "  import FILE         marks the words of FILE known: an Anki package (.apkg,\n"
     "                      .colpkg) or collection (collection.anki2), a table of\n"
     "                      qvtool vocab (its roots), or a list of one word a line;\n"
     "                      each reduced to its root by the language's analyser\n"
     "                      where Apertium has one installed\n"
     "    --language L      the language of the words (required)\n"
     "    --status S        learning (learning1) or learning2 to learning4 instead\n"
     "    --deck D          only the Anki deck D and the decks under it\n"
     "    --field F         the note field to take (by default a vocab package's\n"
     "                      roots, else Word where the note type has it, else the\n"
     "                      first field)\n",
     WithFormatLibraries<WordsCommand>},
};

// Sets the summaries in a column that starts after 23 characters.
std::string UsageText() {
  std::string text = "Usage: qvtool COMMAND ...\nBuilds Quorvane Titles and takes them apart.\n\n";
  for (const Command& command : commands) {
    std::string usage = std::string("  ") + command.usage;
    // A usage of up to 22 characters, indent included, is padded to 23, which leaves at least one
    // blank before the summary. "  dump FILE.QV1" has 15 and gets 8 blanks. "  check [--strict]
    // FILE.QV1" has 27, so its summary goes on the next line behind 23 blanks. The test also keeps
    // the unsigned subtraction from wrapping.
    text += usage.size() <= 22 ? usage + std::string(23 - usage.size(), ' ') : usage + "\n" + std::string(23, ' ');
    text += std::string(command.summary) + "\n";
  }
  return text +
         "\n  --help               show this help; qvtool COMMAND --help describes a command\n"
         "  --version            show the version\n\n"
         "More in qvtool(1) and title-format.md: in docs/ of the sources, and in\n"
         "share/doc/zuz/ of the installation (/usr/share/doc/zuz/ from the package).\n";
}

// The 2 is returned whatever the stream, which is why main answers an explicit --help through
// PrintResult instead of calling this.
int PrintUsage(std::FILE* stream) {
  std::fputs(UsageText().c_str(), stream);
  return 2;
}

// "qvtool COMMAND --help"; empty when the command is unknown.
std::string CommandHelpText(const std::string& command) {
  // For "dump" this gives "Usage: qvtool dump FILE.QV1", then "Print the JSON source of a Title."
  // and, after a blank line, the details.
  for (const Command& row : commands)
    if (command == row.name)
      return std::string("Usage: qvtool ") + row.usage + "\n" + static_cast<char>(std::toupper(row.summary[0])) +
             (row.summary + 1) + ".\n\n" + row.details;
  return "";
}

// Relies on main having checked that argv[1] exists. An unknown command ends in the usage text and
// status 2.
int RunCommand(int argc, char** argv) {
  for (const Command& command : commands)
    if (std::strcmp(argv[1], command.name) == 0) return command.run(argc, argv);
  return PrintUsage(stderr);
}

}  // namespace

// Help and version are answered first, so they work without the expander; only then is a command
// run.
int main(int argc, char** argv) {
  GuardStandardDescriptors();
  if (argc < 2) return PrintUsage(stderr);
  std::string command = argv[1];
  if (command == "--help" || command == "help") return PrintResult(UsageText());
  if (command == "--version") return PrintResult(std::string("qvtool (Quorvane) ") + QV_VERSION + "\n");
  // A --help anywhere after the command wins over everything else on the line, even where it
  // stands as the value of another option. For an unknown command the help is empty, and the usage
  // goes to standard error.
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") != 0) continue;
    std::string help = CommandHelpText(command);
    return help.empty() ? PrintUsage(stderr) : PrintResult(help);
  }
  // Has to succeed before any command runs, because the commands that read Titles depend on it;
  // the failure is reported as a lack of memory.
  if (!StartExpander()) return Fail("not enough memory");
  // A Title or a source far larger than the machine can hold is a message,
  // not an abort.
  try {
    // The handler below sees only what is thrown on this thread. An exception that leaves another
    // thread's function ends the program before it could get here.
    return RunCommand(argc, argv);
  } catch (const std::bad_alloc&) {
    return Fail("not enough memory");
  }
}
