// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting the words of a Title with their translations.
#include "vocab.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <unordered_map>

#include "anki_package.h"
#include "checked_output.h"
#include "control_glyphs.h"
#include "draft_pair.h"
#include "platform/files.h"
#include "root_glossary.h"
#include "source_json.h"
#include "title/title_format.h"
#include "utf8_text.h"
#include "words_command.h"

namespace {

// Turns a Title's words and phrases into glossary rows and writes them as text for Anki's importer
// or as a package. VocabCommand reads the arguments, gathers the known words, recovers the Title's
// source and, for rows by root, prepares a translator. CollectVocabulary then walks the paragraphs
// and builds the rows, which go either to FormatVocabulary or, as notes, to MakeAnkiPackage. The
// known words and the root glossary travel in the options, so both must be in place before the
// rows are collected.
std::string SegmentText(const SegmentSource& segment) {
  std::string text;
  for (const WordSource& word : segment.words) text += (text.empty() ? "" : " ") + TitleTextToUtf8(word.text);
  return text;
}

bool HasLetter(const std::string& utf8) {
  for (char32_t c : CodePoints(utf8))
    if (IsUpper(c) || IsLower(c)) return true;
  return false;
}

// Small letters leave a text without capitals unchanged, so any difference shows a capital,
// wherever in the text it stands.
bool HasCapital(const std::string& utf8) { return LowerCase(utf8) != utf8; }

// True for a word after which a sentence begins: its last mark before any
// closing quotes or brackets ends a sentence.
bool EndsSentence(const std::string& word) {
  // The set works on single bytes; the last two are the UTF-8 form of a closing angle quote, so a
  // word ending in a full stop and that quote is judged by the full stop.
  size_t end = word.find_last_not_of("\"')]\xC2\xBB");
  return end != std::string::npos && std::strchr(".!?", word[end]);
}

// A word's note lines as one text, the notes box's line ends as blanks.
std::string NotesText(const TitleSource& source, const WordSource& word) {
  std::string text;
  for (int note : word.notes) {
    // Note numbers count from 1; a number outside the Title's list is passed over and the other
    // notes still count.
    if (note < 1 || static_cast<size_t>(note) > source.notes.size()) continue;
    std::string line = source.notes[static_cast<size_t>(note) - 1];
    for (char& c : line)
      if (c == '\x14') c = ' ';
    text += (text.empty() ? "" : " ") + TitleTextToUtf8(line);
  }
  return text;
}

// A phrase line's row: "source: translation", or the translation alone with
// the phrase's words as they stand from the given one on.
VocabularyRow PhraseRow(const std::string& line, const SegmentSource& segment, size_t first) {
  VocabularyRow row;
  size_t colon = line.find(": ");
  if (colon != std::string::npos) {
    row.word = line.substr(0, colon);
    row.translation = line.substr(colon + 2);
  } else {
    // The phrase's words are the unbroken run with the same phrase number, and the run stops at
    // the segment's end.
    for (size_t w = first; w < segment.words.size() && segment.words[w].phrase == segment.words[first].phrase; ++w)
      row.word += (row.word.empty() ? "" : " ") + BareWord(TitleTextToUtf8(segment.words[w].text));
    row.translation = line;
  }
  // The prefix keeps a phrase apart from a word with the same text, as both kinds of key share one
  // map in CollectVocabulary.
  row.identity = "phrase " + LowerCase(row.word);
  return row;
}

// Every distinct root of the Title, in UTF-8.
std::vector<std::string> TitleRoots(const TitleSource& source) {
  std::vector<std::string> roots;
  std::set<std::string> seen;
  for (const auto& paragraph : source.paragraphs)
    for (const SegmentSource& segment : paragraph)
      for (const WordSource& word : segment.words)
        if (!word.root.empty() && seen.insert(word.root).second) roots.push_back(TitleTextToUtf8(word.root));
  return roots;
}

}  // namespace

// Works in two passes: the first notes the translation of each form in the whole Title, so that a
// root can use one that stands later in the text; the second builds the rows. The vectors name and
// lowered run parallel to rows, so every push to one needs a push to the others. Capitals are
// settled only at the end, when all occurrences have been seen.
std::vector<VocabularyRow> CollectVocabulary(const TitleSource& source, const VocabularyOptions& options) {
  std::unordered_map<std::string, std::string> formTranslation;  // a form's first translation, for its root
  for (const auto& paragraph : source.paragraphs)
    for (const SegmentSource& segment : paragraph)
      for (const WordSource& word : segment.words)
        formTranslation.emplace(LowerCase(BareWord(TitleTextToUtf8(word.text))), TitleTextToUtf8(word.translation));

  std::vector<VocabularyRow> rows;
  std::vector<bool> name;  // a name keeps its capital; a word that once stands in small letters does not
  std::vector<bool> lowered;
  // From a row's identity to its index in rows, for words and phrases alike.
  std::unordered_map<std::string, size_t> rowOf;
  std::vector<bool> phraseDone(source.phrases.size());
  auto isKnown = [&](const std::string& text) { return !text.empty() && options.known.count(LowerCase(text)); };
  auto addWord = [&](const WordSource& word, const SegmentSource& segment, bool initial) {
    std::string form = BareWord(TitleTextToUtf8(word.text)), root = TitleTextToUtf8(word.root);
    bool ofRoot = options.byRoot && !root.empty();
    std::string shown = ofRoot ? root : form;
    // The size before the push is the index the new row will have. For a key already there, the
    // first row's index comes back, so a later occurrence changes only the evidence about capitals
    // and not the sentence or translation.
    auto [found, added] = rowOf.emplace(LowerCase(shown), rows.size());
    if (added) {
      std::string translation = TitleTextToUtf8(word.translation);
      // The word's own translation belongs to its form, not to the root. So the root takes the
      // translation of a form in the Title equal to it, else asks the glossary, else stays empty.
      if (ofRoot) {
        auto own = formTranslation.find(LowerCase(root));
        translation = own != formTranslation.end() ? InfinitiveGloss(own->second, word.infinitive)
                      : options.rootGlossary       ? options.rootGlossary(root, word.infinitive)
                                                   : "";
      }
      rows.push_back({shown, translation, root, SegmentText(segment), TitleTextToUtf8(segment.sentence),
                      NotesText(source, word), LowerCase(shown)});
      name.push_back(HasCapital(root));  // the analyser gives a name's root its capital
      lowered.push_back(false);
    }
    size_t row = found->second;
    // One occurrence in small letters is enough to rule out a name. A capital speaks for a name
    // only inside a sentence, since the first word has one anyway; in rows by root the form's
    // position says nothing about the root, so only the root's own capital counts.
    if (!HasCapital(shown)) {
      lowered[row] = true;
    } else if (!initial && !ofRoot) {
      name[row] = true;
    }
  };
  for (const auto& paragraph : source.paragraphs) {
    // Set anew for each paragraph but carried from one segment to the next, as a sentence may run
    // over several segments.
    bool sentenceStart = true;
    for (const SegmentSource& segment : paragraph)
      for (size_t w = 0; w < segment.words.size(); ++w) {
        const WordSource& word = segment.words[w];
        std::string text = TitleTextToUtf8(word.text);
        std::string form = BareWord(text), root = TitleTextToUtf8(word.root);
        bool initial = sentenceStart;
        // Updated before anything is skipped, so that numbers and known words still end a
        // sentence.
        sentenceStart = EndsSentence(text);
        if (HasLetter(form) && !isKnown(form) && !isKnown(root)) addWord(word, segment, initial);
        int phrase = word.phrase;
        if (phrase < 1 || static_cast<size_t>(phrase) > source.phrases.size() || phraseDone[phrase - 1]) continue;
        // Marked before the line is looked at, so that an empty line or a grouping is not tried
        // again at each of its words.
        phraseDone[phrase - 1] = true;
        std::string line = TitleTextToUtf8(source.phrases[static_cast<size_t>(phrase) - 1]);
        if (line.empty() || line[0] == '%') continue;
        VocabularyRow phraseRow = PhraseRow(line, segment, w);
        phraseRow.sentence = SegmentText(segment);
        phraseRow.sentenceTranslation = TitleTextToUtf8(segment.sentence);
        // The known check comes first, so a known phrase takes no key. Two phrase entries with the
        // same text in small letters share one row.
        if (isKnown(phraseRow.word) || !rowOf.emplace(phraseRow.identity, rows.size()).second) continue;
        rows.push_back(phraseRow);
        // A phrase that begins inside a sentence keeps its capitals; one at a sentence's start is
        // written in small letters.
        name.push_back(!initial);
        lowered.push_back(false);
      }
  }
  // "Casa" seen only at a sentence's start, with the root "casa", has neither mark and becomes
  // "casa"; "Madrid" seen inside a sentence and never in small letters keeps its capital. The
  // identity is in small letters from the start, so this choice does not change it.
  for (size_t i = 0; i < rows.size(); ++i)
    if (lowered[i] || !name[i]) rows[i].word = LowerCase(rows[i].word);
  return rows;
}

std::set<std::string> ParseKnownWords(const std::string& text) {
  std::set<std::string> known;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // For a last line without a line end this steps past the text's size, which ends the loop.
    start = end + 1;
    // Without a tab the find gives npos, and the whole line is kept.
    line = line.substr(0, line.find('\t'));
    // Dropping the carriage return lets files with CRLF line ends match too.
    size_t first = line.find_first_not_of(" \r"), last = line.find_last_not_of(" \r");
    if (first == std::string::npos || line[first] == '#') continue;
    known.insert(LowerCase(line.substr(first, last - first + 1)));
  }
  return known;
}

std::string QuoteField(const std::string& field, char separator) {
  if (field.find_first_of(std::string(1, separator) + "\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  // A quote inside is doubled: a"b is written as "a""b".
  for (char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string FormatVocabulary(const std::vector<VocabularyRow>& rows, const std::string& deck, bool csv) {
  char separator = csv ? ',' : '\t';
  const char* lineEnd = csv ? "\r\n" : "\n";
  // Basic takes the first two columns as Front and Back and drops the rest,
  // so Back holds the translation with the root, the sentence, its
  // translation and the notes after it; the rest stay as columns of their
  // own for a note type that has them. The tags column is named, so that
  // the importer guesses none among the rest.
  std::string tag = ShowControlCharacters(deck);
  // Blanks part tags in Anki, so the deck "Mi libro" must become the one tag "Mi_libro".
  for (char& c : tag)
    if (c == ' ') c = '_';
  std::string out = std::string("#separator:") + (csv ? "comma" : "tab") + lineEnd + "#html:false" + lineEnd +
                    "#notetype:Basic" + lineEnd + "#deck:" + ShowControlCharacters(deck) + lineEnd + "#tags column:3" +
                    lineEnd + "#columns:";
  // The order must match the fields array below, and Tags must stay third, as the header names
  // column 3.
  const char* const columns[] = {"Front", "Back", "Tags", "Root", "Sentence", "Sentence translation", "Notes"};
  for (size_t i = 0; i < std::size(columns); ++i) out += (i ? std::string(1, separator) : "") + columns[i];
  out += lineEnd;
  for (const VocabularyRow& row : rows) {
    std::string back;
    // A row of a root is its own root, which the front shows already.
    const std::string noRoot, &root = LowerCase(row.root) == LowerCase(row.word) ? noRoot : row.root;
    for (const std::string* part : {&row.translation, &root, &row.sentence, &row.sentenceTranslation, &row.notes})
      if (!part->empty()) back += (back.empty() ? "" : " \xC2\xB7 ") + *part;  // a middle dot between them
    const std::string* fields[] = {&row.word, &back, &tag, &row.root, &row.sentence, &row.sentenceTranslation,
                                   &row.notes};
    // Control characters are replaced before quoting, so QuoteField judges the text that is really
    // written.
    for (size_t i = 0; i < std::size(fields); ++i)
      out += (i ? std::string(1, separator) : "") + QuoteField(ShowControlCharacters(*fields[i]), separator);
    out += lineEnd;
  }
  return out;
}

namespace {

// The pointers refer to argv's strings and own nothing; null means the option was not given.
struct VocabArguments {
  const char* path = nullptr;
  const char* apkg = nullptr;
  const char* knownFile = nullptr;
  bool csv = false, byRoot = false, newOnly = false;  // newOnly: the word list's known and ignored words left out
};

// Starts after the program's and the command's names. An option without its value, a format other
// than tsv or csv, a second path and an unknown option all end in the last branch and refuse the
// whole line.
bool ReadVocabArguments(int argc, char** argv, VocabArguments& arguments) {
  for (int i = 2; i < argc; ++i) {
    bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--by-root") == 0) {
      arguments.byRoot = true;
    } else if (std::strcmp(argv[i], "--format") == 0 && hasValue &&
               (std::strcmp(argv[i + 1], "tsv") == 0 || std::strcmp(argv[i + 1], "csv") == 0)) {
      arguments.csv = std::strcmp(argv[++i], "csv") == 0;
    } else if (std::strcmp(argv[i], "--apkg") == 0 && hasValue) {
      arguments.apkg = argv[++i];
    } else if (std::strcmp(argv[i], "--new-only") == 0) {
      arguments.newOnly = true;
    } else if (std::strcmp(argv[i], "--known") == 0 && hasValue) {
      arguments.knownFile = argv[++i];
    } else if (!arguments.path && argv[i][0] != '-') {
      arguments.path = argv[i];
    } else {
      return false;
    }
  }
  return arguments.path != nullptr;
}

// Gives exit code 1 for a failed run, while wrong usage gives 2.
int Refuse(const std::string& message) {
  PrintMessage(message);
  return 1;
}

}  // namespace

int VocabCommand(int argc, char** argv) {
  VocabArguments arguments;
  if (!ReadVocabArguments(argc, argv, arguments)) {
    std::fputs(
        "Usage: qvtool vocab TITLE.QV1 [--format tsv|csv] [--apkg DECK.apkg] [--by-root] [--known FILE] [--new-only]\n",
        stderr);
    return 2;
  }
  const std::string path = arguments.path;
  VocabularyOptions options;
  options.byRoot = arguments.byRoot;
  if (arguments.knownFile) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(arguments.knownFile, bytes)) return Refuse(std::string("cannot read ") + arguments.knownFile);
    options.known = ParseKnownWords(std::string(bytes.begin(), bytes.end()));
  }
  TitleImage image;
  TitleSource source;
  std::string problem;
  if (!ReadTitleImage(path, image, problem) || !RecoverTitleSource(image, source, problem))
    return Refuse(path + ": " + problem);
  if (arguments.newOnly && !AddSettledWords(source.info[1], options.known, problem)) return Refuse(problem);
  std::string deck = TitleTextToUtf8(source.info[0]);
  // A Title without a name lends its file's name to the deck: "books/Luna.QV1" gives "Luna".
  if (deck.empty()) {
    deck = path.substr(path.find_last_of('/') + 1);
    deck = deck.substr(0, deck.rfind('.'));
  }
  // A root that no word of the Title shows is translated on its own by the
  // language's pair or dictionary, where they are installed.
  Translator translator;
  std::unordered_map<std::string, std::string> rootTranslations;
  const LanguagePair* language = options.byRoot ? FindLanguage(TitleTextToUtf8(source.info[1])) : nullptr;
  // A translator that cannot be set up costs only some translations, so the export goes on with a
  // message; a stage that fails once it is running stops the command.
  if (language && SetUpTranslator(language->code, translator, problem) == 0) {
    if (!TranslateRoots(translator, TitleRoots(source), rootTranslations, problem)) return Refuse(problem);
    // The lambda holds references to the translator and the map, so both must live until
    // CollectVocabulary has returned; this is why they are declared outside this block.
    options.rootGlossary = [&](const std::string& root, bool infinitive) {
      return RootGloss(translator, rootTranslations, root, infinitive);
    };
  } else if (language) {
    PrintMessage(problem + "; roots that the Title does not show get no translation");
  }
  std::vector<VocabularyRow> rows = CollectVocabulary(source, options);
  if (!arguments.apkg) {
    return PrintResult(FormatVocabulary(rows, deck, arguments.csv));
  }
  // The values follow the order of ankiFieldNames, which gives them their meaning; a change in one
  // needs the same change in the other.
  std::vector<AnkiNote> notes;
  for (const VocabularyRow& row : rows)
    notes.push_back(
        {row.identity, {row.word, row.translation, row.root, row.sentence, row.sentenceTranslation, row.notes}});
  // Checked first, so that an unusable output path is reported before the package is built.
  if (std::string fault = OutputFileFault(arguments.apkg); !fault.empty()) return Refuse(fault);
  std::vector<uint8_t> package;
  if (!MakeAnkiPackage(deck, notes, static_cast<int64_t>(std::time(nullptr)), package, problem))
    return Refuse(std::string("cannot make ") + arguments.apkg + ": " + problem);
  int error = 0;
  if (!WriteFileAtomically(arguments.apkg, package, &error)) return Refuse(WriteFailure(arguments.apkg, error));
  return 0;
}
