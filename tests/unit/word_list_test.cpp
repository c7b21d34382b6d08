// SPDX-License-Identifier: GPL-3.0-or-later
// The word list: nothing made before the first mark, each kind of mark,
// languages kept apart, a second connection's change seen by the first, and
// a damaged, foreign or later file named and left byte for byte as it was.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "title_support.h"
#include "words/title_words.h"
#include "words/word_key.h"
#include "words/word_list.h"

namespace {

// Marks one Spanish word and returns the status that MarkWords reports for it in after, so the
// tests check what the call hands back and not a second read. A failed call is noted with EXPECT,
// since an ASSERT cannot stand in a function that returns a value.
WordStatus Mark(WordList& list, const std::string& key, WordChange change, WordStatus status = WordStatus::known) {
  WordStatuses after;
  std::string problem;
  EXPECT_EQ(MarkWords(list, "spanish", {{key, change, status}}, "CUENTO.QV1", 1700000000, after, problem),
            WordListResult::done)
      << problem;
  const WordStatus* now = FindWordStatus(after, key);
  // A key missing from the result counts as fresh, so a caller cannot tell it from a key stored as
  // fresh.
  return now ? *now : WordStatus::fresh;
}

std::vector<uint8_t> Bytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

}  // namespace

TEST(WordList, NothingIsMadeUntilTheFirstMark) {
  TemporaryFolder folder;
  // The file lies in a folder that is not there yet, so the test covers the making of both.
  std::string path = folder.File("zuz/words.sqlite");
  WordList list;
  std::string problem;
  // With false the open makes nothing. The same list object is then read from, and later opened
  // again with true.
  EXPECT_EQ(OpenWordList(path, false, list, problem), WordListResult::absent);
  EXPECT_FALSE(PathExists(folder.File("zuz")));
  WordStatuses statuses;
  EXPECT_EQ(ReadStatuses(list, "spanish", statuses, problem), WordListResult::absent);
  ASSERT_EQ(OpenWordList(path, true, list, problem), WordListResult::done) << problem;
  EXPECT_EQ(Mark(list, "casa", WordChange::set), WordStatus::known);
  CloseWordList(list);
  // Opened anew without leave to create: the mark must come from the file, not from anything the
  // closed connection held.
  ASSERT_EQ(OpenWordList(path, false, list, problem), WordListResult::done) << problem;
  ASSERT_EQ(ReadStatuses(list, "spanish", statuses, problem), WordListResult::done);
  EXPECT_EQ(statuses, MakeWordStatuses({{"casa", WordStatus::known}}));
  CloseWordList(list);
}

TEST(WordList, EachMarkGivesItsStatusAndLearningStepsUpToFour) {
  TemporaryFolder folder;
  WordList list;
  std::string problem;
  ASSERT_EQ(OpenWordList(folder.File("words.sqlite"), true, list, problem), WordListResult::done) << problem;
  struct Case {
    WordChange change;
    WordStatus status;
    WordStatus after;
  };
  // The steps act on one word in turn, each starting from the status the last one left, so their
  // order matters. The fifth learnMore stays at learning4; after known the word starts again at
  // learning1, not at a fifth level.
  const Case steps[] = {
      {WordChange::learnMore, {}, WordStatus::learning1},
      {WordChange::learnMore, {}, WordStatus::learning2},
      {WordChange::learnMore, {}, WordStatus::learning3},
      {WordChange::learnMore, {}, WordStatus::learning4},
      {WordChange::learnMore, {}, WordStatus::learning4},
      {WordChange::set, WordStatus::known, WordStatus::known},
      {WordChange::learnMore, {}, WordStatus::learning1},
      {WordChange::set, WordStatus::ignored, WordStatus::ignored},
      {WordChange::set, WordStatus::fresh, WordStatus::fresh},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Mark(list, "perro", steps[i].change, steps[i].status), steps[i].after);
  }
  // Nine marks leave one entry. The count takes in the learnMore that changed nothing, and the
  // last mark, back to fresh, keeps the entry instead of removing it.
  std::vector<WordEntry> entries;
  ASSERT_EQ(ListWords(list, "", entries, problem), WordListResult::done);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].timesMarked, static_cast<int64_t>(std::size(steps)));
  EXPECT_EQ(entries[0].firstTitle, "CUENTO.QV1");
  EXPECT_EQ(entries[0].firstMarked, 1700000000);
  CloseWordList(list);
}

TEST(WordList, LanguagesAreKeptApartAndAnotherConnectionsChangeIsRead) {
  TemporaryFolder folder;
  std::string path = folder.File("words.sqlite"), problem;
  // Both connections stay open on one file through the whole test, so each has to notice what the
  // other writes.
  WordList first, second;
  ASSERT_EQ(OpenWordList(path, true, first, problem), WordListResult::done) << problem;
  ASSERT_EQ(OpenWordList(path, true, second, problem), WordListResult::done) << problem;
  WordStatuses after;
  ASSERT_EQ(MarkWords(second, "french", {{"chat", WordChange::set, WordStatus::known}}, "", 1, after, problem),
            WordListResult::done);
  Mark(first, "gato", WordChange::learnMore);
  // Both step the same word: neither step is lost.
  Mark(second, "gato", WordChange::learnMore);
  // The first connection wrote learning1 and the second learning2, so this step must give
  // learning3. Had the first counted on from its own last result, it would give learning2.
  EXPECT_EQ(Mark(first, "gato", WordChange::learnMore), WordStatus::learning3);
  WordStatuses statuses;
  // Each language is read through the connection that did not write it last: gato was last stepped
  // by the first, chat was marked by the second. Neither word shows up under the other language.
  ASSERT_EQ(ReadStatuses(second, "spanish", statuses, problem), WordListResult::done);
  EXPECT_EQ(statuses, MakeWordStatuses({{"gato", WordStatus::learning3}}));
  ASSERT_EQ(ReadStatuses(first, "french", statuses, problem), WordListResult::done);
  EXPECT_EQ(statuses, MakeWordStatuses({{"chat", WordStatus::known}}));
  CloseWordList(first);
  CloseWordList(second);
}

TEST(WordList, AFileThatCannotServeIsNamedAndLeftAsItIs) {
  TemporaryFolder folder;
  std::string valid = folder.File("valid.sqlite"), later = folder.File("later.sqlite"), problem;
  // Both lists are made by the real code and closed again before their bytes are read or changed
  // below.
  for (const std::string& path : {valid, later}) {
    WordList list;
    ASSERT_EQ(OpenWordList(path, true, list, problem), WordListResult::done);
    CloseWordList(list);
  }
  // A list of a later version, which this one does not know how to read.
  sqlite3* database = nullptr;
  // Without the create flag a missing file fails here instead of becoming an empty database.
  ASSERT_EQ(sqlite3_open_v2(later.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // SQLite keeps user_version in the file header, so the tables stay as they were and the number
  // alone makes the list a later one.
  ASSERT_EQ(sqlite3_exec(database, "PRAGMA user_version=9", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(database);
  struct Case {
    const char* name;
    std::string path;
    std::vector<uint8_t> bytes;
    WordListResult result;
  };
  std::string text = "these are not the words you are looking for, but a text file that is long enough";
  // The garbled case has no bytes yet; they are filled in below by index, so it must stay second.
  // The later list is read after its version was changed and its connection closed.
  std::vector<Case> cases = {
      {"a text file", folder.File("text.sqlite"), std::vector<uint8_t>(text.begin(), text.end()),
       WordListResult::damaged},
      {"a database whose pages are garbled", valid, {}, WordListResult::damaged},
      {"a later version's list", later, Bytes(later), WordListResult::cannotOpen},
  };
  // The header stays, the first page's schema is overwritten.
  std::vector<uint8_t> garbled = Bytes(valid);
  ASSERT_GT(garbled.size(), 200u);
  // SQLite's file header takes the first 100 bytes. Everything after it is overwritten, beginning
  // with the first page's type: 100 * 7 = 700, which leaves 188 in a byte, and no page type has
  // that value.
  for (size_t i = 100; i < garbled.size(); ++i) garbled[i] = static_cast<uint8_t>(i * 7);
  cases[1].bytes = garbled;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRawFile(c.path, c.bytes);
    WordList list;
    problem.clear();
    // Opened with leave to create, to show that this does not let a file already there be
    // replaced.
    WordListResult opened = OpenWordList(c.path, true, list, problem);
    WordStatuses statuses;
    // Damage may show at the open or only at the first read; the case takes whichever result comes
    // first.
    if (opened == WordListResult::done) opened = ReadStatuses(list, "spanish", statuses, problem);
    EXPECT_EQ(opened, c.result);
    EXPECT_NE(problem.find(c.path), std::string::npos) << problem;
    // Closed before the bytes are compared, so a write made on closing would be caught too.
    CloseWordList(list);
    EXPECT_EQ(Bytes(c.path), c.bytes);
  }
}

TEST(WordList, AFolderThatCannotBeMadeIsNamed) {
  TemporaryFolder folder;
  // A plain file holds the folder's name, so the folder cannot be made whatever rights the user
  // has, root included.
  WriteRawFile(folder.File("zuz"), {'x'});
  WordList list;
  std::string problem;
  EXPECT_EQ(OpenWordList(folder.File("zuz/words.sqlite"), true, list, problem), WordListResult::cannotOpen);
  EXPECT_NE(problem.find("zuz/words.sqlite"), std::string::npos) << problem;
  EXPECT_EQ(OpenWordList("", true, list, problem), WordListResult::cannotOpen);
}

TEST(WordList, StatusNamesReadBack) {
  for (int value = 0; value < wordStatusCount; ++value) {
    WordStatus status = WordStatus::fresh;
    ASSERT_TRUE(ParseWordStatus(WordStatusName(static_cast<WordStatus>(value)), status));
    EXPECT_EQ(static_cast<int>(status), value);
  }
  // Starts as known, so learning1 below can only come from the parse. The bare name means the
  // first level; names are matched by case, and levels end at four.
  WordStatus status = WordStatus::known;
  EXPECT_TRUE(ParseWordStatus("learning", status));
  EXPECT_EQ(status, WordStatus::learning1);
  EXPECT_FALSE(ParseWordStatus("Known", status));
  EXPECT_FALSE(ParseWordStatus("learning5", status));
}

// Forms come in code page 437 and keys go out in UTF-8: the byte 82 becomes C3 A9. A root, where
// given, wins over the form and may hold a space; a form without letters gives an empty key.
TEST(WordKey, AWordIsKeptUnderItsRootOrItsBareFormInSmallLetters) {
  struct Case {
    const char* form;
    const char* root;
    const char* key;
  };
  const Case cases[] = {
      {"Casas,", "casa", "casa"},
      {"\xA8Qui\x82n?", "", "qui\xC3\xA9n"},     // inverted question mark, e acute
      {"\xA5O\xA5O", "", "\xC3\xB1o\xC3\xB1o"},  // capital N tilde
      {"1984.", "", ""},
      {"--", "", ""},
      {"Ir", "ir a", "ir a"},
      {"\"mir\xA0", "", "mir\xC3\xA1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(WordKey(c.form, c.root), c.key);
  }
  // The same word given in UTF-8 must reach the same key as its code page form above.
  EXPECT_EQ(Utf8WordKey("\xC2\xBFQui\xC3\xA9n?"), "qui\xC3\xA9n");
  EXPECT_EQ(LanguageKey(" Spanish "), "spanish");
}

TEST(TitleWords, ATitleIsCountedAgainstTheStatuses) {
  TitleSource source;
  source.paragraphs = {
      {MakeSegment("El perro ve el gato 3", "The dog sees the cat"), MakeSegment("Los perros ven", "The dogs see")}};
  // Puts "perros" under perro, so it counts as learning and adds no root of its own.
  source.paragraphs[0][1].words[1].root = "perro";
  WordStatuses statuses = MakeWordStatuses({{"el", WordStatus::known},
                                            {"perro", WordStatus::learning2},
                                            {"ve", WordStatus::ignored},
                                            {"mesa", WordStatus::known}});
  // Five words and three make 8 running words, two of them known: El and el. The roots are el,
  // perro, ve, gato, los and ven. An ignored word such as ve is neither new nor learning, yet it
  // counts as distinct here and as seen below; mesa is not in the Title and counts for the
  // language alone.
  TitleWordCounts counts = CountTitleWords(source, statuses);
  EXPECT_EQ(counts.runningWords, 8);  // the number is no word
  EXPECT_EQ(counts.knownRunningWords, 2);
  EXPECT_EQ(counts.distinctRoots, 6);
  EXPECT_EQ(counts.newRoots, (std::vector<std::string>{"gato", "los", "ven"}));
  EXPECT_EQ(counts.learningRoots, (std::vector<std::string>{"perro"}));
  LanguageWordCounts language = CountLanguageWords(statuses);
  EXPECT_EQ(language.known, 2);
  EXPECT_EQ(language.learning, 1);
  EXPECT_EQ(language.seen, 4);
  std::vector<std::string> lines = FormatWordCounts(counts, language, "Spanish", 30);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "Known: 25.0% of the running words (2)");
  EXPECT_EQ(lines[2], "New roots: 3: gato, los, ven");
  EXPECT_EQ(lines[4], "Spanish: 2 known, 1 learning, 4 seen");
  // The whole line takes 28 characters and fits in 30. At 23 the roots are cut after gato, where
  // the dots end exactly at the width.
  EXPECT_EQ(FormatWordCounts(counts, language, "Spanish", 23)[2], "New roots: 3: gato, ...");
}

TEST(WordStatuses, KeptInKeyOrderWhateverOrderTheyCome) {
  WordStatuses statuses = MakeWordStatuses({{"perro", WordStatus::known},
                                            {"casa", WordStatus::learning1},
                                            {"perro", WordStatus::ignored},
                                            {"\xC3\xB1u", WordStatus::known}});
  // Four pairs give three entries, as the second perro replaces the first.
  ASSERT_EQ(statuses.entries.size(), 3u);
  EXPECT_EQ(statuses.entries[0].first, "casa");
  EXPECT_EQ(*FindWordStatus(statuses, "perro"), WordStatus::ignored);  // the later one
  EXPECT_EQ(FindWordStatus(statuses, "gato"), nullptr);
  SetWordStatus(statuses, "gato", WordStatus::learning2);
  EXPECT_EQ(statuses.entries[1].first, "gato");
  // A merged status wins over the old one, so casa goes from learning1 to known, and keys not
  // named keep theirs. A fresh status is stored like the others. Keys sort by their bytes, which
  // puts the n tilde after z.
  MergeWordStatuses(
      statuses,
      MakeWordStatuses({{"abeja", WordStatus::known}, {"casa", WordStatus::known}, {"zorro", WordStatus::fresh}}));
  EXPECT_EQ(statuses, MakeWordStatuses({{"abeja", WordStatus::known},
                                        {"casa", WordStatus::known},
                                        {"gato", WordStatus::learning2},
                                        {"perro", WordStatus::ignored},
                                        {"zorro", WordStatus::fresh},
                                        {"\xC3\xB1u", WordStatus::known}}));
  // Strictly less, so this rules out duplicates as well as a wrong order.
  for (size_t i = 1; i < statuses.entries.size(); ++i)
    EXPECT_LT(statuses.entries[i - 1].first, statuses.entries[i].first);
  // Many changes at once are merged in one pass, to the same order.
  std::vector<std::pair<std::string, WordStatus>> many, expected(statuses.entries);
  // Made in number order, which is not key order: "m10" sorts before "m2".
  for (int i = 0; i < 100; ++i) many.push_back({"m" + std::to_string(i), WordStatus::known});
  many.push_back({"casa", WordStatus::ignored});
  // The changes go behind the old entries, so the later casa wins in expected just as it must in
  // the merge.
  expected.insert(expected.end(), many.begin(), many.end());
  MergeWordStatuses(statuses, MakeWordStatuses(many));
  EXPECT_EQ(statuses, MakeWordStatuses(expected));
}

TEST(WordList, ALargeListReadsBackInKeyOrder) {
  TemporaryFolder folder;
  WordList list;
  std::string problem;
  ASSERT_EQ(OpenWordList(folder.File("words.sqlite"), true, list, problem), WordListResult::done) << problem;
  std::vector<WordMark> marks;
  // Added from w999 down to w0, so neither the marks' order nor the numbers' order is the order of
  // the keys.
  for (int i = 999; i >= 0; --i) marks.push_back({"w" + std::to_string(i), WordChange::set, WordStatus::known});
  marks.push_back({"\xC3\xA1rbol", WordChange::set, WordStatus::learning1});
  WordStatuses after, statuses;
  ASSERT_EQ(MarkWords(list, "spanish", marks, "", 1, after, problem), WordListResult::done);
  ASSERT_EQ(ReadStatuses(list, "spanish", statuses, problem), WordListResult::done);
  // What the write handed back must equal a separate read of the file, entry by entry and in the
  // same order.
  EXPECT_EQ(statuses, after);
  EXPECT_EQ(statuses.entries.size(), 1001u);
  EXPECT_EQ(*FindWordStatus(statuses, "w500"), WordStatus::known);
  EXPECT_EQ(*FindWordStatus(statuses, "\xC3\xA1rbol"), WordStatus::learning1);
  CloseWordList(list);
}
