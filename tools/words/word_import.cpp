// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the words to import and reducing them to their roots.
#include "word_import.h"

#include <sstream>

#include "apertium.h"
#include "draft_pair.h"
#include "epub_book.h"
#include "platform/files.h"

namespace {

// A field as a vocab table writes it: in quotes with quotes doubled where it holds one.
std::string Unquoted(const std::string& field) {
  // A lone quote is both first and last character, so the length check keeps it from being taken
  // for an empty quoted field.
  if (field.size() < 2 || field.front() != '"' || field.back() != '"') return field;
  std::string text;
  for (size_t i = 1; i + 1 < field.size(); ++i) {
    text += field[i];
    // Of a doubled quote the second is stepped over, so "a ""b"" c" in the file becomes a "b" c.
    // The index i + 1 reaches the closing quote at most.
    if (field[i] == '"' && field[i + 1] == '"') ++i;
  }
  return text;
}

std::vector<std::string> Columns(const std::string& line) {
  std::vector<std::string> columns;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    columns.push_back(Unquoted(line.substr(start, tab - start)));
  // What follows the last tab is always a column, even when empty, so the result has at least one
  // entry and TextWords can read columns[0] unchecked.
  columns.push_back(Unquoted(line.substr(start)));
  return columns;
}

std::vector<ImportWord> TextWords(const std::string& text) {
  std::vector<ImportWord> words;
  // Until a header names a Root column this exceeds any row's size, so the test below fails and
  // the first column is taken.
  size_t rootColumn = std::string::npos;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // getline leaves the carriage return of a Windows line end, which would otherwise stick to the
    // last column.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // This must come before comment lines are skipped, as the header starts with "#" too.
    // "#columns:Word", a tab and "Root" set rootColumn to 1.
    if (line.rfind("#columns:", 0) == 0) {
      std::vector<std::string> names = Columns(line.substr(9));
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == "Root") rootColumn = i;
    }
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> columns = Columns(line);
    // Rows may be shorter than the header. With Root at 1, "casas", tab, "casa" gives casa as a
    // root, while "casas" alone gives casas, still to be analysed.
    bool root = rootColumn < columns.size() && !columns[rootColumn].empty();
    std::string word = root ? columns[rootColumn] : columns[0];
    size_t first = word.find_first_not_of(' '), last = word.find_last_not_of(' ');
    if (first != std::string::npos) words.push_back({word.substr(first, last - first + 1), root});
  }
  return words;
}

}  // namespace

bool ReadImportWords(const std::string& path, const AnkiChoice& choice, std::vector<ImportWord>& words,
                     std::string& problem) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    problem = "cannot read " + path;
    return false;
  }
  std::string head(bytes.begin(), bytes.begin() + static_cast<long>(std::min<size_t>(bytes.size(), 16)));
  if (LooksLikeZip(head) || head.rfind("SQLite format 3", 0) == 0) return ReadAnkiWords(path, choice, words, problem);
  words = TextWords(std::string(bytes.begin(), bytes.end()));
  return true;
}

bool ReduceToRoots(const std::string& language, std::vector<ImportWord>& words, std::string& problem) {
  const LanguagePair* pair = FindLanguage(language);
  if (!pair) {
    problem = "no analyser knows " + language;
    return false;
  }
  Translator translator;
  if (SetUpTranslator(pair->code, translator, problem) != 0) return false;
  // These point into words, which must not grow or shrink until the lemmas are written back.
  std::vector<ImportWord*> forms;
  std::string input, analysed;
  for (ImportWord& word : words)
    if (!word.root) {
      forms.push_back(&word);
      // Each form ends in its own null character, so that the chunk at index i answers forms[i].
      // It is added as a char, since a "\0" literal would append nothing.
      input += EscapeStream(word.text) + " " + '\0';
    }
  if (forms.empty()) return true;
  if (!Run(translator, translator.pair.analysis, input, analysed, problem)) return false;
  std::vector<StreamChunk> chunks = ParseStream(analysed, true);
  for (size_t i = 0; i < forms.size() && i < chunks.size(); ++i) {
    const std::vector<LexicalUnit>& units = chunks[i].units;
    // A leading "*" marks a word unknown to the analyser. Only the first reading is used where
    // there are several.
    if (units.size() != 1 || units[0].readings.empty() || units[0].readings[0].empty() ||
        units[0].readings[0][0] == '*')
      continue;
    std::vector<std::string> parts = ReadingParts(units[0].readings[0]);
    std::string lemma = parts.size() == 1 ? PartLemma(parts[0]) : "";
    if (!lemma.empty()) forms[i]->text = lemma;
  }
  return true;
}
