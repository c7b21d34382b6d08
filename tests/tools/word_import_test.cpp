// SPDX-License-Identifier: GPL-3.0-or-later
// What `qvtool words import` reads: the decks and fields of a package made
// by genanki (fixtures/make_genanki_decks.py), one of our own vocab
// packages read back, a collection file itself, vocab tables and plain
// lists; and the files it cannot read, named.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "anki_package.h"
#include "anki_words.h"
#include "word_import.h"

namespace {

// Built on the source folder, so the test finds the package from any working directory.
const std::string genankiDecks = std::string(QV_SOURCE_DIR) + "/tests/tools/fixtures/genanki_decks.apkg";

// A new temporary folder for each object, removed with all it holds when the object goes out of
// scope.
struct Folder {
  std::string path;
  Folder() {
    // An array and not a pointer to a literal, because mkdtemp writes the real name over the X's.
    char pattern[] = "/tmp/qv-words-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned. Binary mode keeps the bytes as given, and a second write to the
    // same name replaces the first.
    std::ofstream(path + "/" + name, std::ios::binary) << bytes;
    return path + "/" + name;
  }
};

// The words read, a root marked with a leading "=".
std::vector<std::string> Words(const std::string& path, const AnkiChoice& choice = {}) {
  std::vector<ImportWord> read;
  std::string problem;
  EXPECT_TRUE(ReadImportWords(path, choice, read, problem)) << problem;
  std::vector<std::string> words;
  for (const ImportWord& word : read) words.push_back((word.root ? "=" : "") + word.text);
  return words;
}

// Unpacks one member of a package in memory; an archive that does not open or a member that is not
// there gives an empty string.
std::string Member(const std::vector<uint8_t>& package, const char* name) {
  zip_error_t error;
  zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  std::string bytes;
  if (zip_file_t* file = archive ? zip_fopen(archive, name, 0) : nullptr) {
    char buffer[4096];
    // zip_fread gives 0 at the end and a negative number on an error, and either ends the loop.
    for (zip_int64_t got; (got = zip_fread(file, buffer, sizeof buffer)) > 0;) bytes.append(buffer, size_t(got));
    zip_fclose(file);
  }
  // Nothing was changed, so the archive is dropped without any attempt to write it.
  if (archive) zip_discard(archive);
  return bytes;
}

// Our notes' ids come from their identities, so they come in no order of making.
std::vector<std::string> Sorted(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  return words;
}

}  // namespace

TEST(WordImport, TheDecksAndFieldsOfAnIndependentWritersPackage) {
  using List = std::vector<std::string>;
  struct Case {
    AnkiChoice choice;
    List words;
  };
  // An empty deck takes all decks, and an empty field leaves the choice to the reader. "Spanish"
  // also takes in "Spanish::Animals", so its list holds gatos and perro.
  const Case cases[] = {
      {{"", ""}, {"gatos", "perro", "casa", "mesas", "chat"}},  // Word where the note type has it, else the first
      {{"Spanish", ""}, {"gatos", "perro", "casa", "mesas"}},   // with the deck under it
      {{"Spanish::Animals", ""}, {"gatos", "perro"}},
      {{"French", "Back"}, {"cat & kitten"}},
      {{"Spanish", "Meaning"}, {"cats", "dog"}},  // a note type without the field gives nothing
  };
  for (const Case& c : cases) {
    // Words has checks of its own; the trace tells which choice one of them failed for.
    SCOPED_TRACE(c.choice.deck + "/" + c.choice.field);
    EXPECT_EQ(Words(genankiDecks, c.choice), c.words);
  }
}

TEST(WordImport, ADeckOrFieldThatIsNotThereIsNamed) {
  struct Case {
    AnkiChoice choice;
    const char* problem;
  };
  const Case cases[] = {
      {{"German", ""}, "no deck German (its decks: "},
      {{"Spanish", "Gender"}, "no note of the deck has a field Gender"},
  };
  for (const Case& c : cases) {
    std::vector<ImportWord> words;
    std::string problem;
    EXPECT_FALSE(ReadImportWords(genankiDecks, c.choice, words, problem));
    // Only a part of the message is looked for, as the list of decks and the path stand around it.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_NE(problem.find(genankiDecks), std::string::npos) << problem;
  }
}

TEST(WordImport, OurOwnPackageAndItsCollectionReadBack) {
  Folder folder;
  // The third field is the root. casa has itself as root, mira has mirar, and the last note has
  // none and falls back to its word.
  std::vector<AnkiNote> notes = {{"casa", {"casa", "house", "casa", "La <casa>.", "The house.", ""}},
                                 {"mira", {"mira", "looks", "mirar", "", "", ""}},
                                 {"a & b", {"a & b", "", "", "", "", ""}}};
  std::vector<uint8_t> package;
  std::string problem;
  ASSERT_TRUE(MakeAnkiPackage("Cuento", notes, 1700000000, package, problem)) << problem;
  std::string apkg = folder.Write("cuento.apkg", std::string(package.begin(), package.end()));
  // By default the root where a note has one.
  const std::vector<std::string> words = {"=casa", "=mirar", "a & b"};
  EXPECT_EQ(Sorted(Words(apkg)), words);
  // When the field Word is asked for by name, the roots are passed over and no word carries the
  // "=" mark.
  EXPECT_EQ(Sorted(Words(apkg, {"Cuento", "Word"})), (std::vector<std::string>{"a & b", "casa", "mira"}));
  // The collection on its own, as it lies in a profile's folder, and the
  // package under the name of a collection package.
  EXPECT_EQ(Sorted(Words(folder.Write("collection.anki2", Member(package, "collection.anki2")))), words);
  EXPECT_EQ(Sorted(Words(folder.Write("cuento.colpkg", std::string(package.begin(), package.end())))), words);
}

TEST(WordImport, TablesAndListsOfWords) {
  Folder folder;
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> words;
  };
  // The literals with \xAD are split because the "a" that follows would be read as another hex
  // digit. In the table, an empty Root falls back to the first column, with its quotes undone: "di
  // ""no""" gives di "no". The list without a header gives its first column.
  const Case cases[] = {
      {"a vocab table: the root where a row has one",
       "#separator:tab\n#html:false\n#columns:Front\tBack\tTags\tRoot\tSentence\n"
       "gatos\tcats\tT\tgato\tLos gatos.\nhab\xC3\xAD"
       "a una vez\tonce\tT\t\t\n\"di \"\"no\"\"\"\tsaid\tT\t\t\n",
       {"=gato",
        "hab\xC3\xAD"
        "a una vez",
        "di \"no\""}},
      {"a plain list", "perro\r\n\n  casa \n# a comment\nmesa\tthe first column only\n", {"perro", "casa", "mesa"}},
      {"an empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Words(folder.Write("words.txt", c.text)), c.words);
  }
}

TEST(WordImport, AFileThatIsNoPackageIsNamed) {
  Folder folder;
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;
  };
  // The lengths are given so that the NUL closing SQLite's 16-byte header is kept; a plain literal
  // would stop before it. One case fails as an archive, the other as a database with nothing
  // behind its header.
  const Case cases[] = {
      {"a broken archive", std::string("PK\x03\x04", 4) + "not really", "broken.apkg: "},
      {"a database that is no collection", std::string("SQLite format 3\0", 16) + std::string(200, '\0'),
       "broken.apkg: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ImportWord> words;
    std::string problem;
    EXPECT_FALSE(ReadImportWords(folder.Write("broken.apkg", c.bytes), {}, words, problem));
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
  std::vector<ImportWord> words;
  std::string problem;
  // Nothing was written under this name, so the reading itself must fail, with a message of its
  // own.
  EXPECT_FALSE(ReadImportWords(folder.path + "/missing.apkg", {}, words, problem));
  EXPECT_NE(problem.find("cannot read"), std::string::npos) << problem;
}

TEST(WordImport, AFieldsMarkupIsTakenOut) {
  struct Case {
    const char* field;
    const char* text;
  };
  // Tags must go before the entities are turned into characters, or the "<c>" made from
  // "&lt;c&gt;" would be lost as a tag. An entity that is not known stays as written, a tag that
  // is never closed goes with the rest of the text, and the spaces left at the end are trimmed.
  const Case cases[] = {
      {"<b>gato</b>", "gato"},
      {"casa&nbsp;", "casa"},
      {"perro [sound:perro.mp3]", "perro"},
      {"a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39;", "a & b <c> \"d\" 'e'"},
      {"&unknown; <broken", "&unknown;"},
  };
  for (const Case& c : cases) EXPECT_EQ(AnkiFieldText(c.field), c.text) << c.field;
}
