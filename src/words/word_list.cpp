// SPDX-License-Identifier: GPL-3.0-or-later
// The word list in SQLite.
#include "words/word_list.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace {

// Keeps the marked words of all languages in one SQLite table and hands them out as sorted vectors
// or full rows. OpenWordList must return done before the other calls have a database to use.
// ReadStatuses, MarkWords and ListWords then each prepare a statement, step through it and turn an
// error into a result and a problem text through Failure. MarkWords writes in a transaction and
// returns just the statuses of the marked words, in the sorted form that MergeWordStatuses takes.
// Lookups halve the vector, so entries must stay in key order.
constexpr int schemaVersion = 1;
// Long enough for another reader's or qvtool's transaction, which are short.
constexpr int busyMilliseconds = 5000;

// Indexed by the status's number, so the order must follow WordStatus; ParseWordStatus searches
// the same table.
constexpr std::array<const char*, wordStatusCount> statusNames = {"new",       "learning1", "learning2", "learning3",
                                                                  "learning4", "known",     "ignored"};

// A statement given back when it goes out of scope.
struct Statement {
  sqlite3_stmt* handle = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // Finalizing a null handle does nothing, so a statement whose preparation failed needs no check.
  // Copies are deleted because two owners would finalize one handle twice.
  ~Statement() { sqlite3_finalize(handle); }
};

bool IsDamage(int code) {
  // The low byte is the primary code; an extended code adds detail above it. SQLITE_CORRUPT_INDEX,
  // 779, becomes 779 & 0xFF = 11, which is SQLITE_CORRUPT.
  code &= 0xFF;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// The result a failed call comes to, with SQLite's reason.
WordListResult Failure(const WordList& list, sqlite3* database, int code, WordListResult otherwise,
                       std::string& problem) {
  // The message describes the connection's latest failed call, so Failure has to run before a
  // ROLLBACK or a close. Without a connection only the code's general text is left.
  problem = list.path + ": " + (database ? sqlite3_errmsg(database) : sqlite3_errstr(code));
  return IsDamage(code) ? WordListResult::damaged : otherwise;
}

int Prepare(sqlite3* database, const char* sql, Statement& statement) {
  return sqlite3_prepare_v2(database, sql, -1, &statement.handle, nullptr);
}

int Execute(sqlite3* database, const char* sql) { return sqlite3_exec(database, sql, nullptr, nullptr, nullptr); }

void BindText(Statement& statement, int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the text at once, so the string need not outlive the call.
  sqlite3_bind_text(statement.handle, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(Statement& statement, int column) {
  // The text is fetched before its length, since a conversion to text may change the byte count.
  // NULL comes back as an empty string.
  const unsigned char* text = sqlite3_column_text(statement.handle, column);
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement.handle, column)) : "";
}

// A stored status; a value outside the enumeration (written by hand) reads as new.
WordStatus StoredStatus(int64_t value) {
  return value >= 0 && value < wordStatusCount ? static_cast<WordStatus>(value) : WordStatus::fresh;
}

// WITHOUT ROWID stores the rows in the primary key itself, so one language's words are read in
// order without a sort. The default status 0 is WordStatus::fresh.
constexpr const char* schema =
    "CREATE TABLE IF NOT EXISTS words("
    " language TEXT NOT NULL,"
    " word TEXT NOT NULL,"
    " status INTEGER NOT NULL DEFAULT 0,"
    " first_marked INTEGER NOT NULL,"
    " first_title TEXT NOT NULL DEFAULT '',"
    " times_marked INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY(language, word)) WITHOUT ROWID;";

// Reads the schema's version and, on a list just made, writes the schema.
// WAL is kept in the file once set; a reader of a database already in it
// needs nothing more.
// The schema's version; -1, with code set, when it cannot be read.
int64_t SchemaVersion(sqlite3* database, int& code) {
  Statement version;
  code = Prepare(database, "PRAGMA user_version", version);
  if (code == SQLITE_OK) code = sqlite3_step(version.handle);
  return code == SQLITE_ROW ? sqlite3_column_int64(version.handle, 0) : -1;
}

WordListResult PrepareSchema(WordList& list, bool create, std::string& problem) {
  sqlite3* database = list.database;
  int code = SQLITE_OK;
  int64_t found = SchemaVersion(database, code);
  if (found < 0) return Failure(list, database, code, WordListResult::cannotOpen, problem);
  if (found > schemaVersion) {
    problem = list.path + ": made by a later version (schema " + std::to_string(found) + ")";
    return WordListResult::cannotOpen;
  }
  // A file that holds no list yet, opened only to read: read as empty.
  if (found == schemaVersion || !create) return WordListResult::done;
  // The journal mode cannot change to WAL inside a transaction, so it is set before BEGIN. The
  // table and the version number then commit together, so no other connection sees the version
  // without the table. If two programs get here at once, the second waits for the lock and IF NOT
  // EXISTS keeps the first one's table.
  code = Execute(database, "PRAGMA journal_mode=WAL");
  if (code == SQLITE_OK) code = Execute(database, "BEGIN IMMEDIATE");
  if (code == SQLITE_OK) code = Execute(database, schema);
  if (code == SQLITE_OK) code = Execute(database, ("PRAGMA user_version=" + std::to_string(schemaVersion)).c_str());
  if (code == SQLITE_OK) code = Execute(database, "COMMIT");
  if (code != SQLITE_OK) {
    WordListResult result = Failure(list, database, code, WordListResult::cannotWrite, problem);
    Execute(database, "ROLLBACK");
    return result;
  }
  return WordListResult::done;
}

bool HasSchema(sqlite3* database) {
  int code = SQLITE_OK;
  // A database without the list's schema normally has version 0; the readers then return an empty
  // list instead of failing on a table that is not there.
  return SchemaVersion(database, code) == schemaVersion;
}

}  // namespace

WordStatuses MakeWordStatuses(std::vector<std::pair<std::string, WordStatus>> entries) {
  WordStatuses statuses;
  for (auto& [key, status] : entries) SetWordStatus(statuses, key, status);
  return statuses;
}

namespace {

// std::string compares bytes as unsigned, as SQLite's default collation does, so vector and rows
// agree on the order, accented letters included.
auto KeyBefore = [](const std::pair<std::string, WordStatus>& entry, const std::string& key) {
  return entry.first < key;
};

}  // namespace

// The pointer leads into the vector: adding a word or merging may move the entries and leave it
// dangling.
const WordStatus* FindWordStatus(const WordStatuses& statuses, const std::string& key) {
  auto found = std::lower_bound(statuses.entries.begin(), statuses.entries.end(), key, KeyBefore);
  return found != statuses.entries.end() && found->first == key ? &found->second : nullptr;
}

void SetWordStatus(WordStatuses& statuses, const std::string& key, WordStatus status) {
  auto found = std::lower_bound(statuses.entries.begin(), statuses.entries.end(), key, KeyBefore);
  if (found != statuses.entries.end() && found->first == key)
    found->second = status;
  else
    statuses.entries.insert(found, {key, status});
}

void MergeWordStatuses(WordStatuses& statuses, const WordStatuses& changed) {
  // A few changes are set in place, most of them on words already listed;
  // many are merged in one pass rather than moving the rest once for each.
  if (changed.entries.size() < 64) {
    for (const auto& [key, status] : changed.entries) SetWordStatus(statuses, key, status);
    return;
  }
  std::vector<std::pair<std::string, WordStatus>> merged;
  merged.reserve(statuses.entries.size() + changed.entries.size());
  auto old = statuses.entries.begin();
  auto fresh = changed.entries.begin();
  // Both sides must be sorted, with no key twice. With old a, c and changed b, c the pass takes a,
  // then b, then skips the old c and takes the changed one.
  while (old != statuses.entries.end() || fresh != changed.entries.end()) {
    if (fresh == changed.entries.end() || (old != statuses.entries.end() && old->first < fresh->first)) {
      merged.push_back(std::move(*old++));
    } else {
      if (old != statuses.entries.end() && old->first == fresh->first) ++old;
      merged.push_back(*fresh++);
    }
  }
  statuses.entries = std::move(merged);
}

const char* WordStatusName(WordStatus status) { return statusNames[static_cast<size_t>(status)]; }

bool ParseWordStatus(const std::string& text, WordStatus& status) {
  // "learning" is not in the name table, so it is matched by itself. When the result is false,
  // status keeps its value.
  if (text == "learning") {
    status = WordStatus::learning1;
    return true;
  }
  for (int value = 0; value < wordStatusCount; ++value)
    if (text == statusNames[static_cast<size_t>(value)]) {
      status = static_cast<WordStatus>(value);
      return true;
    }
  return false;
}

std::string DefaultWordListPath() {
  std::string folder = DataDirectory();
  return folder.empty() ? "" : JoinPath(folder, "words.sqlite");
}

WordListResult OpenWordList(const std::string& path, bool create, WordList& list, std::string& problem) {
  CloseWordList(list);
  list.path = path;
  if (path.empty()) {
    problem = "no home folder for the word list";
    return WordListResult::cannotOpen;
  }
  if (!create && !PathExists(path)) return WordListResult::absent;
  if (create) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
      if (int error = MakeDirectories(path.substr(0, slash))) {
        problem = path + ": " + std::strerror(error);
        return WordListResult::cannotOpen;
      }
  }
  sqlite3* database = nullptr;
  // SQLITE_OPEN_NOMUTEX leaves out the connection's own lock, so one WordList must not be used by
  // two threads at the same time.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  int code = sqlite3_open_v2(path.c_str(), &database, flags, nullptr);
  if (code != SQLITE_OK) {
    // Called for the problem text alone. A failed open usually still hands back a connection,
    // which holds the message and must be closed after it is read.
    Failure(list, database, code, WordListResult::cannotOpen, problem);
    sqlite3_close(database);
    return IsDamage(code) ? WordListResult::damaged : WordListResult::cannotOpen;
  }
  sqlite3_busy_timeout(database, busyMilliseconds);
  list.database = database;
  // A commit in WAL is kept through a crash of the program without a sync
  // of its own; only a power failure may lose the last ones.
  Execute(database, "PRAGMA synchronous=NORMAL");
  WordListResult result = PrepareSchema(list, create, problem);
  if (result != WordListResult::done) CloseWordList(list);
  return result;
}

void CloseWordList(WordList& list) {
  // The functions here finalize their statements before they return, so none is left to make
  // sqlite3_close refuse. The null set afterwards makes a second call harmless.
  if (list.database) sqlite3_close(list.database);
  list.database = nullptr;
}

WordListResult ReadStatuses(WordList& list, const std::string& language, WordStatuses& statuses, std::string& problem) {
  statuses.entries.clear();
  if (!list.database) return WordListResult::absent;
  if (!HasSchema(list.database)) return WordListResult::done;
  Statement select;
  int code = Prepare(list.database, "SELECT word, status FROM words WHERE language = ?1 ORDER BY word", select);
  if (code != SQLITE_OK) return Failure(list, list.database, code, WordListResult::cannotOpen, problem);
  BindText(select, 1, language);
  // The rows come in the key's order, which the entries keep.
  while ((code = sqlite3_step(select.handle)) == SQLITE_ROW) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 0));
    statuses.entries.emplace_back(
        std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select.handle, 0))),
        StoredStatus(sqlite3_column_int64(select.handle, 1)));
  }
  // Usually only a check, as the query already sorts. Sorting again covers a table whose column
  // compares text by another collation, where the lookup by halving would miss keys.
  if (!std::is_sorted(statuses.entries.begin(), statuses.entries.end()))
    statuses = MakeWordStatuses(std::move(statuses.entries));
  if (code != SQLITE_DONE) {
    statuses.entries.clear();
    return Failure(list, list.database, code, WordListResult::cannotOpen, problem);
  }
  return WordListResult::done;
}

WordListResult MarkWords(WordList& list, const std::string& language, const std::vector<WordMark>& marks,
                         const std::string& title, int64_t now, WordStatuses& statuses, std::string& problem) {
  statuses.entries.clear();
  if (!list.database) return WordListResult::absent;
  // The step up is worked out inside the statement, so that two programs
  // stepping the same word at once both count.
  Statement upsert;
  // ?6 is 1 for a step up and 0 for a set status. On a step up 2 becomes 3, 4 stays 4, and new,
  // known or ignored (0, 5, 6) become 1. The update leaves out first_marked and first_title, so
  // the first mark's values stay.
  int code = Prepare(list.database,
                     "INSERT INTO words(language, word, status, first_marked, first_title, times_marked)"
                     " VALUES(?1, ?2, ?3, ?4, ?5, 1)"
                     " ON CONFLICT(language, word) DO UPDATE SET"
                     "  status = CASE WHEN ?6 = 0 THEN excluded.status"
                     "   WHEN status BETWEEN 1 AND 3 THEN status + 1 WHEN status = 4 THEN 4 ELSE 1 END,"
                     "  times_marked = times_marked + 1"
                     " RETURNING status",
                     upsert);
  // Taking the write lock up front puts the wait for another program here, under the busy timeout.
  // A failure up to this point leaves no transaction open, so the return below needs no ROLLBACK.
  if (code == SQLITE_OK) code = Execute(list.database, "BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return Failure(list, list.database, code, WordListResult::cannotWrite, problem);
  for (const WordMark& mark : marks) {
    bool stepUp = mark.change == WordChange::learnMore;
    // A statement must be reset before it is bound again. The reset keeps old bindings, so all six
    // are set in each round.
    sqlite3_reset(upsert.handle);
    BindText(upsert, 1, language);
    BindText(upsert, 2, mark.key);
    sqlite3_bind_int(upsert.handle, 3, static_cast<int>(stepUp ? WordStatus::learning1 : mark.status));
    sqlite3_bind_int64(upsert.handle, 4, now);
    BindText(upsert, 5, title);
    sqlite3_bind_int(upsert.handle, 6, stepUp ? 1 : 0);
    code = sqlite3_step(upsert.handle);
    if (code == SQLITE_ROW) {
      // RETURNING gives one row, and the second step then runs the statement to SQLITE_DONE. A key
      // marked twice in one call is stepped twice, and its later status replaces the earlier one.
      SetWordStatus(statuses, mark.key, StoredStatus(sqlite3_column_int64(upsert.handle, 0)));
      code = sqlite3_step(upsert.handle);
    }
    if (code != SQLITE_DONE) break;
  }
  sqlite3_reset(upsert.handle);
  if (code == SQLITE_DONE) code = Execute(list.database, "COMMIT");
  if (code != SQLITE_OK && code != SQLITE_DONE) {
    WordListResult result = Failure(list, list.database, code, WordListResult::cannotWrite, problem);
    Execute(list.database, "ROLLBACK");
    // The marks were rolled back, so the statuses gathered so far are not what the database holds.
    statuses.entries.clear();
    return result;
  }
  return WordListResult::done;
}

WordListResult ListWords(WordList& list, const std::string& language, std::vector<WordEntry>& entries,
                         std::string& problem) {
  entries.clear();
  if (!list.database) return WordListResult::absent;
  if (!HasSchema(list.database)) return WordListResult::done;
  Statement select;
  // An empty language makes the first condition true for each row, so one statement serves both
  // uses.
  int code = Prepare(list.database,
                     "SELECT language, word, status, first_marked, first_title, times_marked FROM words"
                     " WHERE ?1 = '' OR language = ?1 ORDER BY language, word",
                     select);
  if (code != SQLITE_OK) return Failure(list, list.database, code, WordListResult::cannotOpen, problem);
  BindText(select, 1, language);
  while ((code = sqlite3_step(select.handle)) == SQLITE_ROW) {
    WordEntry entry;
    entry.language = ColumnText(select, 0);
    entry.key = ColumnText(select, 1);
    entry.status = StoredStatus(sqlite3_column_int64(select.handle, 2));
    entry.firstMarked = sqlite3_column_int64(select.handle, 3);
    entry.firstTitle = ColumnText(select, 4);
    entry.timesMarked = sqlite3_column_int64(select.handle, 5);
    entries.push_back(std::move(entry));
  }
  if (code != SQLITE_DONE) {
    entries.clear();
    return Failure(list, list.database, code, WordListResult::cannotOpen, problem);
  }
  return WordListResult::done;
}
