// qvtool, the authoring tool for Title files: build a Title from its JSON
// source, print it back, check it, and show its text and information.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "draft.h"
#include "platform/files.h"
#include "source_json.h"
#include "title/expander.h"
#include "title/title_format.h"
#include "title/title_source.h"
#include "vocab.h"

namespace {

void PrintUsage(std::FILE* stream) {
  std::fputs(
      "Usage: qvtool COMMAND ...\n"
      "  build SOURCE.json OUT.QV1 [--lines-per-block N] [--segments-per-block N]\n"
      "                       build a Title from its JSON authoring source\n"
      "  dump FILE.QV1        print the JSON source of a Title\n"
      "  check FILE.QV1       validate a Title and say what is wrong\n"
      "  text FILE.QV1        print the original-language text\n"
      "  info FILE.QV1        print the information texts and counts\n"
      "  generate OUT.QV1 [--lines N] [--seed N]\n"
      "                       write a large synthetic Title (at most N display lines, 8191 by default)\n"
      "  draft [--pair spa-eng] [--title T] [--author A] [--split] STORY.txt > STORY.json\n"
      "                       draft a JSON source from a plain UTF-8 text with Apertium and FreeDict\n"
      "  vocab FILE.QV1 [--format tsv|csv] [--by-root]\n"
      "                       print the Title's glossary for flash-card programs\n",
      stream);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "qvtool: %s\n", message.c_str());
  return 1;
}

// The value of "--name N" options after the fixed arguments; false on a bad one.
bool ReadOptions(int argc, char** argv, int first, std::initializer_list<std::pair<const char*, int*>> options) {
  for (int i = first; i < argc; i += 2) {
    bool known = false;
    for (const auto& [name, value] : options) {
      if (std::strcmp(argv[i], name) != 0) continue;
      if (i + 1 >= argc) return false;
      char* end = nullptr;
      long number = std::strtol(argv[i + 1], &end, 10);
      if (*end != '\0' || number < 1 || number > 32767) return false;
      *value = static_cast<int>(number);
      known = true;
    }
    if (!known) return false;
  }
  return true;
}

int Build(int argc, char** argv) {
  if (argc < 4) return PrintUsage(stderr), 2;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(argv[2], bytes)) return Fail(std::string("cannot read ") + argv[2]);
  TitleSource source;
  std::string problem;
  if (!ParseSourceJson(std::string(bytes.begin(), bytes.end()), source, problem)) return Fail(std::string(argv[2]) + ": " + problem);
  if (!ReadOptions(argc, argv, 4, {{"--lines-per-block", &source.linesPerBlock}, {"--segments-per-block", &source.segmentsPerBlock}}))
    return PrintUsage(stderr), 2;
  if (!WriteTitleFile(argv[3], source, problem)) return Fail(std::string(argv[2]) + ": " + problem);
  return 0;
}

int Generate(int argc, char** argv) {
  if (argc < 3) return PrintUsage(stderr), 2;
  int lines = maxDisplayLines, seed = 1;
  if (!ReadOptions(argc, argv, 3, {{"--lines", &lines}, {"--seed", &seed}})) return PrintUsage(stderr), 2;
  std::string problem;
  if (!WriteTitleFile(argv[2], SyntheticTitleSource(lines, static_cast<unsigned>(seed)), problem)) return Fail(problem);
  return 0;
}

bool ReadTitle(const char* path, TitleImage& image, TitleSource* source) {
  std::string problem;
  if (!ReadTitleImage(path, image, problem)) return Fail(std::string(path) + ": " + problem), false;
  if (source && !RecoverTitleSource(image, *source, problem)) return Fail(std::string(path) + ": " + problem), false;
  return true;
}

int Dump(const char* path) {
  TitleImage image;
  TitleSource source;
  if (!ReadTitle(path, image, &source)) return 1;
  std::fputs(SourceToJson(source).c_str(), stdout);
  return 0;
}

int Text(const char* path) {
  TitleImage image;
  if (!ReadTitle(path, image, nullptr)) return 1;
  size_t stored = 0;
  for (const LineEntry& entry : image.lineTable)
    std::printf("%s\n", entry.textMark == noTextMark ? "" : TitleTextToUtf8(image.storedLines[stored++]).c_str());
  return 0;
}

int Info(const char* path) {
  TitleImage image;
  TitleSource source;
  if (!ReadTitle(path, image, &source)) return 1;
  static const char* const labels[] = {"Title", "From language", "To language", "Title, second line",
                                       "Author", "Translator", "Presenter"};
  for (int i = 0; i < infoTextCount; ++i) std::printf("%-19s %s\n", labels[i], TitleTextToUtf8(image.info[static_cast<size_t>(i)]).c_str());
  size_t words = 0;
  for (const auto& paragraph : source.paragraphs)
    for (const SegmentSource& segment : paragraph) words += segment.words.size();
  const TableArea& t = image.table;
  std::printf("Display lines       %u\nSegments            %u\nWords               %zu\nParagraphs          %zu\n"
              "Note lines          %u\nPhrases             %u\n"
              "Line blocks         %u of %u lines, %u bytes each at most\n"
              "Segment blocks      %u of %u segments, %u bytes each at most\n"
              "Bookmark            segment %u, word %u\n",
              t.displayLineCount, t.segmentCount, words, source.paragraphs.size(), t.noteLineCount, t.phraseCount,
              t.lineBlockCount, t.linesPerBlock, t.lineBlockSize, t.segmentBlockCount, t.segmentsPerBlock,
              t.segmentBlockSize, image.header.bookmarkSegment, image.header.bookmarkWord);
  return 0;
}

// What is wrong with one raw segment record, strictly against the limits
// the reader keeps; one message a fault.
void CheckRecord(const std::string& record, int segment, const TitleImage& image, std::vector<std::string>& faults) {
  std::string place = "segment " + std::to_string(segment);
  size_t lineFeed = record.find('\n');
  if (lineFeed == std::string::npos || lineFeed + 1 >= record.size()) {
    faults.push_back(place + ": the record has no line feed and byte after it before its sentence");
    return;
  }
  if (lineFeed > maxRecordHeaderLength)
    faults.push_back(place + ": the word data take " + std::to_string(lineFeed) + " bytes, more than 1203");
  if (record.size() - lineFeed - 2 > maxSentenceLength)
    faults.push_back(place + ": the sentence is longer than " + std::to_string(maxSentenceLength) + " characters");
  std::string header = record.substr(0, lineFeed);
  std::istringstream numbers(header);
  int first = 0, length = 0, wordCount = -1;
  numbers >> first >> length >> wordCount;
  if (wordCount < 0 || wordCount > maxWordsPerSegment) {
    faults.push_back(place + ": the word count is not 0 to 98");
    return;
  }
  size_t position = 0;
  for (int n = 0; n < 3; ++n) {
    position = header.find_first_not_of(' ', position);
    position = position == std::string::npos ? header.size() : std::min(header.find(' ', position), header.size()) + 1;
  }
  std::vector<std::string> entries;
  std::string entry;
  for (size_t i = std::min(position, header.size()); i <= header.size(); ++i) {
    if (i == header.size() || header[i] == '\2') {
      if (!entry.empty()) entries.push_back(entry);
      entry.clear();
    } else {
      entry += header[i];
    }
  }
  if (static_cast<int>(entries.size()) != wordCount)
    faults.push_back(place + ": " + std::to_string(entries.size()) + " word entries for a word count of " + std::to_string(wordCount));
  for (size_t w = 0; w < entries.size(); ++w) {
    std::string where = place + " word " + std::to_string(w + 1);
    const std::string& e = entries[w];
    size_t phraseEnd = e.find('\xFF', 1);
    size_t notesEnd = phraseEnd == std::string::npos ? std::string::npos : e.find('\xFF', phraseEnd + 1);
    if (notesEnd == std::string::npos) {
      faults.push_back(where + ": the entry lacks its phrase or note list end");
      continue;
    }
    int phrase = std::atoi(e.substr(1, phraseEnd - 1).c_str());
    if (phrase < 0 || phrase > static_cast<int>(image.phraseLines.size()))
      faults.push_back(where + ": phrase " + std::to_string(phrase) + " does not exist");
    std::istringstream notes(e.substr(phraseEnd + 1, notesEnd - phraseEnd - 1));
    int note = 0, count = 0;
    while (notes >> note) {
      ++count;
      if (note < 0 || note > static_cast<int>(image.noteLines.size()))
        faults.push_back(where + ": note " + std::to_string(note) + " does not exist");
    }
    if (count > noteNumberCount) faults.push_back(where + ": more than 11 note numbers");
    std::string rest = e.substr(notesEnd + 1);
    size_t rootMark = rest.find('\1');
    size_t translation = std::min(rootMark, rest.size());
    if (translation > maxTranslationLength)
      faults.push_back(where + ": the translation has " + std::to_string(translation) + " characters, more than 64");
    if (rootMark != std::string::npos && rest.size() - rootMark - 1 > maxRootLength)
      faults.push_back(where + ": the root is longer than 27 characters");
  }
}

int Check(const char* path) {
  TitleImage image;
  std::string problem;
  if (!ReadTitleImage(path, image, problem)) return Fail(std::string(path) + ": " + problem);
  std::vector<std::string> faults;
  for (int i = 0; i < infoTextCount; ++i)
    if (image.info[static_cast<size_t>(i)].size() > static_cast<size_t>(infoTextLimits[static_cast<size_t>(i)]))
      faults.push_back("information text " + std::to_string(i + 1) + " is longer than " +
                       std::to_string(infoTextLimits[static_cast<size_t>(i)]) + " characters");
  std::vector<const std::string*> lines;  // the text of each display line, null for none
  size_t stored = 0;
  for (const LineEntry& entry : image.lineTable)
    lines.push_back(entry.textMark == noTextMark ? nullptr : &image.storedLines[stored++]);
  auto blankRow = [](const std::string* line) { return !line || IsBlankLine(*line); };
  if (blankRow(lines.front()) || blankRow(lines.back())) faults.push_back("the first or the last display line has no text");
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string fault = lines[n] ? DisplayLineFault(*lines[n]) : "";
    if (!fault.empty()) faults.push_back("display line " + std::to_string(n) + ": " + fault);
  }
  for (size_t s = 0; s < image.segmentRecords.size(); ++s) CheckRecord(image.segmentRecords[s], static_cast<int>(s + 1), image, faults);
  TitleSource source;
  if (!RecoverTitleSource(image, source, problem)) faults.push_back(problem);
  if (image.header.bookmarkSegment > image.segmentRecords.size())
    faults.push_back("the bookmark names segment " + std::to_string(image.header.bookmarkSegment) + ", beyond the last");
  for (const std::string& fault : faults) std::fprintf(stderr, "%s: %s\n", path, fault.c_str());
  if (!faults.empty()) return 1;
  std::printf("%s: a readable Title of %zu display lines and %zu segments\n", path, image.lineTable.size(),
              image.segmentRecords.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return PrintUsage(stderr), 2;
  std::string command = argv[1];
  if (command == "--help" || command == "help") return PrintUsage(stdout), 0;
  StartExpander();
  if (command == "build") return Build(argc, argv);
  if (command == "generate") return Generate(argc, argv);
  if (command == "draft") return DraftCommand(argc, argv);
  if (command == "vocab") return VocabCommand(argc, argv);
  if (argc != 3) return PrintUsage(stderr), 2;
  if (command == "dump") return Dump(argv[2]);
  if (command == "check") return Check(argv[2]);
  if (command == "text") return Text(argv[2]);
  if (command == "info") return Info(argv[2]);
  PrintUsage(stderr);
  return 2;
}
