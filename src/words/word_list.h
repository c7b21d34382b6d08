// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's word list: for each language, every root (or, for a word
// without a root, its form) the learner has marked, with its status, when
// and in which Title it was first marked, and how often it was marked. One
// SQLite database for every Title and for qvtool, which may change it at the
// same time: each change is one transaction, in write-ahead logging with a
// busy timeout. Errors are values; a database that cannot be opened or read
// is left as it is.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

// The values are the ones stored in the database.
enum class WordStatus { fresh = 0, learning1 = 1, learning2 = 2, learning3 = 3, learning4 = 4, known = 5, ignored = 6 };
inline constexpr int wordStatusCount = 7;

// "new", "learning1" to "learning4", "known", "ignored".
const char* WordStatusName(WordStatus status);
// A name of WordStatusName, or "learning" for learning1; false for any other text.
bool ParseWordStatus(const std::string& text, WordStatus& status);
inline bool IsLearning(WordStatus status) { return status >= WordStatus::learning1 && status <= WordStatus::learning4; }

enum class WordListResult {
  done,
  absent,       // no database yet: nothing has been marked
  cannotOpen,   // the file or its folder cannot be opened or made, or a later schema
  damaged,      // the file is not a database or is corrupt
  cannotWrite,  // the change could not be written (read-only or full disc, locked too long)
};

struct WordList {
  sqlite3* database = nullptr;  // null while closed
  std::string path;
};

// How a mark changes a word.
enum class WordChange {
  set,        // to the mark's status
  learnMore,  // one learning level up: a word not being learnt starts at learning1, learning4 stays
};

struct WordMark {
  std::string key;  // a WordKey
  WordChange change = WordChange::set;
  WordStatus status = WordStatus::known;  // for WordChange::set
};

struct WordEntry {
  std::string language, key;
  WordStatus status = WordStatus::fresh;
  int64_t firstMarked = 0;  // seconds since 1970
  std::string firstTitle;   // the Title it was first marked in; empty for an import
  int64_t timesMarked = 0;
};

// The statuses of one language's words, sorted by key (bytes compared as
// the list's own index compares them): a large list is read in its order
// straight into it, with no table to build, and looked up by halving.
struct WordStatuses {
  std::vector<std::pair<std::string, WordStatus>> entries;
  bool operator==(const WordStatuses&) const = default;
};

// The entries in any order, sorted; for a later key the same as an earlier
// one, the later status.
WordStatuses MakeWordStatuses(std::vector<std::pair<std::string, WordStatus>> entries);
// The key's status, or null when the key has none.
const WordStatus* FindWordStatus(const WordStatuses& statuses, const std::string& key);
// Sets the key's status, adding the key in its place.
void SetWordStatus(WordStatuses& statuses, const std::string& key, WordStatus status);
// The statuses of changed put over those of statuses in one pass.
void MergeWordStatuses(WordStatuses& statuses, const WordStatuses& changed);

// $XDG_DATA_HOME/zuz/words.sqlite (~/.local/share/zuz/); empty without a home folder.
std::string DefaultWordListPath();
// Opens the list at path. Without create a missing file is absent and
// nothing is made; with create the file (and its folder) is made with the
// schema. The list stays closed on any result but done.
WordListResult OpenWordList(const std::string& path, bool create, WordList& list, std::string& problem);
void CloseWordList(WordList& list);
// The statuses of the language's words, replacing what statuses held.
WordListResult ReadStatuses(WordList& list, const std::string& language, WordStatuses& statuses, std::string& problem);
// Applies the marks in one transaction; on done, statuses holds the status
// each marked word now has (which another program's change may have moved).
// A word first marked gets title and now as where and when it was first met.
WordListResult MarkWords(WordList& list, const std::string& language, const std::vector<WordMark>& marks,
                         const std::string& title, int64_t now, WordStatuses& statuses, std::string& problem);
// Every word of the language (of every language when it is empty), by
// language and key.
WordListResult ListWords(WordList& list, const std::string& language, std::vector<WordEntry>& entries,
                         std::string& problem);
