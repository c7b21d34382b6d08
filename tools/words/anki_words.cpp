// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the notes of an Anki collection with SQLite, from its file or from
// the package it came in.
#include "anki_words.h"

#include <sqlite3.h>
#include <zip.h>

#include <cstring>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/files.h"

namespace {

// Reads words and roots out of an Anki collection, given as a bare database or inside a package.
// ReadAnkiWords loads the bytes, unpacks the collection if they are not a database, and opens them
// in memory. ReadLayout then maps deck and note type ids to names, the chosen deck narrows them,
// and one query delivers each note with the decks of its cards. The database works directly on the
// byte string, which must therefore outlive it and stay unchanged while it is open.
constexpr char sqliteMagic[] = "SQLite format 3";  // with its NUL, the first 16 bytes of a database

// SQLite does not close a connection that still has statements, so each Statement must go before
// its Database; Query keeps its own local for that.
struct DatabaseClose {
  void operator()(sqlite3* database) const { sqlite3_close(database); }
};
using Database = std::unique_ptr<sqlite3, DatabaseClose>;

struct StatementFinalize {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalize>;

// Discarding closes the archive without writing anything back.
struct ArchiveDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

bool IsDatabase(const std::string& bytes) {
  return bytes.size() >= sizeof sqliteMagic && std::memcmp(bytes.data(), sqliteMagic, sizeof sqliteMagic) == 0;
}

// The collection inside a package: collection.anki21 where a later Anki put
// one, else collection.anki2 (which then may be a stub saying to update).
bool ReadPackagedCollection(const std::string& path, std::string& bytes, std::string& problem) {
  int error = 0;
  std::unique_ptr<zip_t, ArchiveDiscard> archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
  if (!archive) {
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, error);
    problem = path + ": " + zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return false;
  }
  const char* member = nullptr;
  for (const char* name : {"collection.anki21", "collection.anki2"})
    if (zip_name_locate(archive.get(), name, 0) >= 0) {
      member = name;
      break;
    }
  if (!member) {
    problem = path + ": no collection in it" +
              (zip_name_locate(archive.get(), "collection.anki21b", 0) >= 0
                   ? " that can be read (only the compressed one of recent Anki versions; export with"
                     " \"Support older Anki versions\")"
                   : "");
    return false;
  }
  // A member that cannot be opened gives null, which skips the loop; a failed read gives a
  // negative count, which ends it. Both are reported together after the file is closed.
  zip_file_t* file = zip_fopen(archive.get(), member, 0);
  char buffer[65536];
  zip_int64_t got = 0;
  while (file && (got = zip_fread(file, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(got));
  if (file) zip_fclose(file);
  if (!file || got < 0 || !IsDatabase(bytes)) {
    problem = path + ": its " + member + " cannot be read";
    return false;
  }
  return true;
}

// The collection's bytes as a database of their own, never written.
bool OpenCollection(std::string& bytes, Database& database, std::string& problem) {
  // SQLite may hand out a connection even when opening fails. Its message must be read before the
  // close, and closing a null one does nothing.
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    problem = raw ? sqlite3_errmsg(raw) : "no memory for SQLite";
    sqlite3_close(raw);
    return false;
  }
  // Owned from here on, so the failure return below closes it too.
  database.reset(raw);
  // A collection last kept in write-ahead logging reads as one in a journal
  // from memory: the log's content, if any, was left behind with the file.
  if (bytes[18] == 2) bytes[18] = bytes[19] = 1;
  // Without the flag that frees on close, the buffer stays the string's own. The content size and
  // the buffer size are equal, as a read-only database never grows.
  int code = sqlite3_deserialize(raw, "main", reinterpret_cast<unsigned char*>(bytes.data()),
                                 static_cast<sqlite3_int64>(bytes.size()), static_cast<sqlite3_int64>(bytes.size()),
                                 SQLITE_DESERIALIZE_READONLY);
  if (code != SQLITE_OK) {
    problem = sqlite3_errmsg(raw);
    return false;
  }
  return true;
}

// Runs a query, each row to the callback with its columns as texts; false
// with SQLite's reason.
template <typename Row>
bool Query(sqlite3* database, const char* sql, Row row, std::string& problem) {
  // If the preparation fails, raw is null, the loop is skipped and the error falls through to the
  // message at the end; finalizing null does nothing.
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(database, sql, -1, &raw, nullptr);
  Statement statement(raw);
  // The OK of the preparation lets in the first step, and ROW each later one; DONE or an error
  // leaves through the break.
  while (code == SQLITE_OK || code == SQLITE_ROW) {
    code = sqlite3_step(raw);
    if (code != SQLITE_ROW) break;
    std::vector<std::string> columns;
    for (int i = 0; i < sqlite3_column_count(raw); ++i) {
      // The text is fetched before its byte count, so that the count is that of the UTF-8 form. A
      // NULL column becomes an empty text.
      const unsigned char* text = sqlite3_column_text(raw, i);
      columns.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                           static_cast<size_t>(sqlite3_column_bytes(raw, i)));
    }
    row(columns);
  }
  if (code == SQLITE_DONE) return true;
  problem = sqlite3_errmsg(database);
  return false;
}

// Ids stay texts, because the JSON has them as keys and Query returns columns as texts; a note's
// ids can then be looked up in either layout.
struct Collection {
  std::map<std::string, std::string> deckNames;                    // by deck id
  std::map<std::string, std::vector<std::string>> noteTypeFields;  // by note type id, in order
};

// Decks and note types, from their tables where the collection has them,
// else from the JSON of the collection's row.
bool ReadLayout(sqlite3* database, Collection& collection, std::string& problem) {
  bool tables = false;
  if (!Query(
          database, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'fields'",
          [&](const std::vector<std::string>&) { tables = true; }, problem))
    return false;
  if (tables) {
    // The field names are sorted by their order number, so that a name's position in the vector is
    // also that of its value in a note.
    return Query(
               database, "SELECT id, name FROM decks",
               [&](const std::vector<std::string>& row) {
                 std::string name = row[1];
                 // These tables part the levels of a deck's name with the byte 0x1F. Rewritten
                 // with "::", the names have the one form that InDeck compares.
                 for (size_t at; (at = name.find('\x1f')) != std::string::npos;) name.replace(at, 1, "::");
                 collection.deckNames[row[0]] = name;
               },
               problem) &&
           Query(
               database, "SELECT ntid, name FROM fields ORDER BY ntid, ord",
               [&](const std::vector<std::string>& row) { collection.noteTypeFields[row[0]].push_back(row[1]); },
               problem);
  }
  std::string decks, models;
  if (!Query(
          database, "SELECT decks, models FROM col",
          [&](const std::vector<std::string>& row) { decks = row[0], models = row[1]; }, problem))
    return false;
  // Parsing with exceptions off gives a discarded value for broken JSON, which is no object and so
  // fails the check below.
  nlohmann::json deckJson = nlohmann::json::parse(decks, nullptr, false),
                 modelJson = nlohmann::json::parse(models, nullptr, false);
  if (!deckJson.is_object() || !modelJson.is_object()) {
    problem = "its decks or note types cannot be read";
    return false;
  }
  // The null default makes a deck without a name fail the string test, and it is left out instead
  // of throwing.
  for (const auto& [id, deck] : deckJson.items())
    if (deck.is_object() && deck.value("name", nlohmann::json()).is_string()) collection.deckNames[id] = deck["name"];
  for (const auto& [id, model] : modelJson.items()) {
    if (!model.is_object() || !model.value("flds", nlohmann::json()).is_array()) continue;
    for (const auto& field : model["flds"])
      if (field.is_object() && field.value("name", nlohmann::json()).is_string())
        collection.noteTypeFields[id].push_back(field["name"]);
  }
  return true;
}

// Empty parts are kept, since the position carries the meaning: "a,,b" gives three parts, and an
// empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

// An empty choice takes every deck. The "::" in the prefix makes "Spanish" take in
// "Spanish::Verbs" but not "Spanish2".
bool InDeck(const std::string& name, const std::string& deck) {
  return deck.empty() || name == deck || name.rfind(deck + "::", 0) == 0;
}

int NamedField(const std::vector<std::string>& fields, const std::string& name) {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i] == name) return static_cast<int>(i);
  return -1;
}

// The fields to take from a note type: the root's (-1 for none) and the
// word's (-1 when the note type has neither).
std::pair<int, int> ChosenFields(const std::vector<std::string>& fields, const std::string& chosen) {
  // A field named by the user is taken alone, without a root, and gives -1 where the note type
  // lacks it. Otherwise a field "Word" brings "Root" with it, and any other note type gives its
  // first field.
  if (!chosen.empty()) return {-1, NamedField(fields, chosen)};
  int word = NamedField(fields, "Word");
  if (word >= 0) return {NamedField(fields, "Root"), word};
  return {-1, fields.empty() ? -1 : 0};
}

std::string ListOf(const std::map<std::string, std::string>& names) {
  std::string list;
  for (const auto& [id, name] : names) list += (list.empty() ? "" : ", ") + name;
  return list.empty() ? "none" : list;
}

}  // namespace

// Goes through the field once, so decoded text is not decoded again: "&amp;lt;" becomes "&lt;" and
// not "<".
std::string AnkiFieldText(const std::string& field) {
  static const std::pair<const char*, const char*> entities[] = {{"&nbsp;", " "}, {"&amp;", "&"},   {"&lt;", "<"},
                                                                 {"&gt;", ">"},   {"&quot;", "\""}, {"&#39;", "'"}};
  std::string text;
  for (size_t i = 0; i < field.size();) {
    if (field[i] == '<') {
      size_t end = field.find('>', i);
      // A tag that never closes drops the rest of the field.
      if (end == std::string::npos) break;
      // A tag leaves a blank, so that the words on both sides of a line break do not run together.
      text += ' ';
      i = end + 1;
    } else if (field.compare(i, 7, "[sound:") == 0 && field.find(']', i) != std::string::npos) {
      // The whole sound reference goes; one without its closing bracket stays as text.
      i = field.find(']', i) + 1;
    } else if (field[i] == '&') {
      bool decoded = false;
      for (const auto& [entity, character] : entities)
        if (field.compare(i, std::strlen(entity), entity) == 0) {
          text += character;
          i += std::strlen(entity);
          decoded = true;
          break;
        }
      // For an entity not in the list only the "&" is copied here, and the following rounds copy
      // the rest as it stands.
      if (!decoded) text += field[i++];
    } else {
      text += field[i++];
    }
  }
  size_t first = text.find_first_not_of(" \t\r\n"), last = text.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

bool ReadAnkiWords(const std::string& path, const AnkiChoice& choice, std::vector<ImportWord>& words,
                   std::string& problem) {
  words.clear();
  std::vector<uint8_t> file;
  if (!ReadWholeFile(path, file)) {
    problem = "cannot read " + path;
    return false;
  }
  std::string bytes(file.begin(), file.end());
  file.clear();
  if (!IsDatabase(bytes)) {
    bytes.clear();
    if (!ReadPackagedCollection(path, bytes, problem)) return false;
  }
  // Declared after bytes and so destroyed before it, which closes the connection while its buffer
  // still exists.
  Database database;
  Collection collection;
  if (!OpenCollection(bytes, database, problem) || !ReadLayout(database.get(), collection, problem)) {
    problem = path + ": " + problem;
    return false;
  }
  std::map<std::string, std::string> chosenDecks;
  for (const auto& [id, name] : collection.deckNames)
    if (InDeck(name, choice.deck)) chosenDecks[id] = name;
  if (chosenDecks.empty()) {
    problem = path + ": no deck " + choice.deck + " (its decks: " + ListOf(collection.deckNames) + ")";
    return false;
  }
  bool fieldFound = false;
  // Grouping by note gives each note once, however many cards it has, with the decks of all its
  // cards in one list. The join leaves out notes without cards.
  bool read = Query(
      database.get(),
      "SELECT n.mid, n.flds, group_concat(c.did) FROM notes n JOIN cards c ON c.nid = n.id"
      " GROUP BY n.id ORDER BY n.id",
      [&](const std::vector<std::string>& row) {
        bool chosen = false;
        // One card in a chosen deck is enough to take the note.
        for (const std::string& deck : Split(row[2], ',')) chosen = chosen || chosenDecks.count(deck);
        auto fields = collection.noteTypeFields.find(row[0]);
        if (!chosen || fields == collection.noteTypeFields.end()) return;
        auto [root, word] = ChosenFields(fields->second, choice.field);
        if (word < 0) return;
        // Set once the note type has the field, even if this note's value is empty, so the error
        // further down means that the field itself was not found.
        fieldFound = true;
        std::vector<std::string> values = Split(row[1], '\x1f');
        // A note may hold fewer values than its type has fields; a missing one reads as empty.
        auto text = [&](int index) {
          return static_cast<size_t>(index) < values.size() ? AnkiFieldText(values[static_cast<size_t>(index)]) : "";
        };
        std::string rootText = root >= 0 ? text(root) : "";
        // A root is preferred and marked true; the word stands in when the root is empty or has no
        // field. A note where both are empty adds nothing, and words that repeat are not merged
        // here.
        if (!rootText.empty())
          words.push_back({rootText, true});
        else if (std::string wordText = text(word); !wordText.empty())
          words.push_back({wordText, false});
      },
      problem);
  if (!read) {
    problem = path + ": " + problem;
    return false;
  }
  // Only a field asked for by name can be missing; without one, a deck that yields no words is
  // still a success.
  if (!fieldFound && !choice.field.empty()) {
    problem = path + ": no note of the deck has a field " + choice.field;
    return false;
  }
  return true;
}
