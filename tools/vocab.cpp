// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting the words of a Title with their translations.
#include "vocab.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "checked_output.h"
#include "source_json.h"
#include "title/title_format.h"
#include "utf8_text.h"

namespace {

// Reads a Title, recovers its source, gathers the distinct words in one pass and prints them as a
// tab- or comma-separated table. VocabCommand drives these steps, and the first one to fail ends
// the command with its message. CollectVocabulary finds repeated words by a lower-case key and
// settles capitals only after the last word has been seen. FormatVocabulary then quotes the fields
// one by one.
std::string SegmentText(const SegmentSource& segment) {
  std::string text;
  for (const WordSource& word : segment.words) text += (text.empty() ? "" : " ") + TitleTextToUtf8(word.text);
  return text;
}

}  // namespace

std::vector<VocabularyRow> CollectVocabulary(const TitleSource& source, bool byRoot) {
  std::vector<VocabularyRow> rows;
  std::vector<bool> capitalOnly;  // a name keeps its capital; a word that once starts a sentence does not
  std::unordered_map<std::string, size_t> rowOf;
  for (const auto& paragraph : source.paragraphs)
    for (const SegmentSource& segment : paragraph)
      for (const WordSource& word : segment.words) {
        std::string form = BareWord(TitleTextToUtf8(word.text));
        if (form.empty()) continue;
        std::string root = TitleTextToUtf8(word.root);
        // The key ignores case, so "The" and "the" share a row. A word without a root falls back
        // to its own form even with byRoot.
        std::string key = LowerCase(byRoot && !root.empty() ? root : form);
        bool capital = LowerCase(form) != form;
        // rows.size() is the index the new row is about to get. For a known key emplace changes
        // nothing and found points to the earlier row, which keeps its first translation and
        // sentence.
        auto [found, added] = rowOf.emplace(key, rows.size());
        if (added) {
          rows.push_back({byRoot && !root.empty() ? root : form, TitleTextToUtf8(word.translation), root,
                          SegmentText(segment), TitleTextToUtf8(segment.sentence)});
          capitalOnly.push_back(capital);
        } else if (!capital) {
          capitalOnly[found->second] = false;
        }
      }
  // One occurrence in small letters is enough to lower the row: "The" and later "the" give "the",
  // while "London", seen only so, keeps its capital.
  for (size_t i = 0; i < rows.size(); ++i)
    if (!capitalOnly[i]) rows[i].word = LowerCase(rows[i].word);
  return rows;
}

std::string QuoteField(const std::string& field, char separator) {
  if (field.find_first_of(std::string(1, separator) + "\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  // A quote inside a quoted field is doubled: say "no" becomes "say ""no""".
  for (char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string FormatVocabulary(const std::vector<VocabularyRow>& rows, bool csv) {
  char separator = csv ? ',' : '\t';
  const char* lineEnd = csv ? "\r\n" : "\n";
  std::string out = csv ? "" : "#separator:tab\n#html:false\n#columns:";
  const char* const columns[] = {"Word", "Translation", "Root", "Sentence", "Sentence translation"};
  for (size_t i = 0; i < 5; ++i) out += (i ? std::string(1, separator) : "") + columns[i];
  out += lineEnd;
  for (const VocabularyRow& row : rows) {
    // The order must match columns above, as nothing else ties a value to its heading.
    const std::string* fields[] = {&row.word, &row.translation, &row.root, &row.sentence, &row.sentenceTranslation};
    for (size_t i = 0; i < 5; ++i) out += (i ? std::string(1, separator) : "") + QuoteField(*fields[i], separator);
    out += lineEnd;
  }
  return out;
}

int VocabCommand(int argc, char** argv) {
  const char* path = nullptr;
  bool csv = false, byRoot = false;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--by-root") == 0) {
      byRoot = true;
    } else if (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc &&
               (std::strcmp(argv[i + 1], "tsv") == 0 || std::strcmp(argv[i + 1], "csv") == 0)) {
      // Takes the value along with the option, so the loop does not read it as a path.
      csv = std::strcmp(argv[++i], "csv") == 0;
    } else if (!path && argv[i][0] != '-') {
      path = argv[i];
    } else {
      // Clearing the path makes a bad argument end in the usage text even when a path came before
      // it.
      path = nullptr;
      break;
    }
  }
  if (!path) {
    std::fputs("Usage: qvtool vocab TITLE.QV1 [--format tsv|csv] [--by-root]\n", stderr);
    return 2;
  }
  TitleImage image;
  TitleSource source;
  std::string problem;
  if (!ReadTitleImage(path, image, problem) || !RecoverTitleSource(image, source, problem)) {
    std::fprintf(stderr, "qvtool: %s: %s\n", path, problem.c_str());
    return 1;
  }
  return PrintResult(FormatVocabulary(CollectVocabulary(source, byRoot), csv));
}
