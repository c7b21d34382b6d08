// SPDX-License-Identifier: GPL-3.0-or-later
// Writing an Anki package: the collection database built in memory with
// SQLite, serialised, and put into a zip archive with an empty media list.
#include "anki_package.h"

#include <sqlite3.h>
#include <zip.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <variant>

#include "sha1.h"

namespace {

// The collection tables as Anki's schema 11 has them; a package needs
// every one, empty or not.
const char* const collectionSchema = R"(
CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null, scm integer not null,
  ver integer not null, dty integer not null, usn integer not null, ls integer not null, conf text not null,
  models text not null, decks text not null, dconf text not null, tags text not null);
CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null, mod integer not null,
  usn integer not null, tags text not null, flds text not null, sfld integer not null, csum integer not null,
  flags integer not null, data text not null);
CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null, ord integer not null,
  mod integer not null, usn integer not null, type integer not null, queue integer not null, due integer not null,
  ivl integer not null, factor integer not null, reps integer not null, lapses integer not null,
  left integer not null, odue integer not null, odid integer not null, flags integer not null, data text not null);
CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not null, ease integer not null,
  ivl integer not null, lastIvl integer not null, factor integer not null, time integer not null,
  type integer not null);
CREATE TABLE graves (usn integer not null, oid integer not null, type integer not null);
CREATE INDEX ix_notes_usn on notes (usn);
CREATE INDEX ix_cards_usn on cards (usn);
CREATE INDEX ix_revlog_usn on revlog (usn);
CREATE INDEX ix_cards_nid on cards (nid);
CREATE INDEX ix_cards_sched on cards (did, queue, due);
CREATE INDEX ix_revlog_cid on revlog (cid);
CREATE INDEX ix_notes_csum on notes (csum);
)";

// Goes into the note type's css and so styles both of its cards. The class names must match those
// in cardDetails and the ones Anki puts around a card.
const char* const cardStyle =
    ".card { font-family: sans-serif; font-size: 22px; text-align: center; }\n"
    ".root, .notes { font-size: 18px; color: #555; }\n"
    ".sentence { font-size: 18px; margin-top: 1em; }\n";

// What a card shows under its question: the rest of the note.
const char* const cardDetails =
    "{{#Root}}<div class=root>{{Root}}</div>{{/Root}}"
    "<div class=sentence>{{Sentence}}</div><div class=sentence>{{Sentence translation}}</div>"
    "{{#Notes}}<div class=notes>{{Notes}}</div>{{/Notes}}";

// 64-bit FNV-1a: fixed, so that the identities stay the same between
// versions of the program.
uint64_t StableHash(const std::string& text) {
  // The start value is also the hash of an empty text. The product wraps modulo 2^64, which
  // unsigned arithmetic defines, and reading the bytes as unsigned char keeps those above 127 from
  // being sign-extended.
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// An identifier of Anki's kind (milliseconds since 1970 in Anki's own files)
// that stays the same for the same text, for the note type and the deck,
// which a later export must update rather than add again.
int64_t StableId(const std::string& text) {
  // The results are the even numbers from 1,000,000,000,000 to 1,999,999,999,998, so they fit the
  // signed type and cannot meet the id 1 of the default deck. A remainder of 5 gives
  // 1,000,000,000,010.
  const uint64_t base = 1'000'000'000'000ull, span = 500'000'000'000ull;
  return static_cast<int64_t>(base + 2 * (StableHash(text) % span));
}

// Anki shows fields as HTML, so plain text has to be escaped to appear as written. Each input
// character is looked at once, so the & of an entity just written is not escaped again: a<b
// becomes a&lt;b. Bytes of multi-byte UTF-8 characters pass through unchanged.
std::string HtmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\n':
        out += "<br>";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Describes the note's fields and its two cards, one asking for the translation and one for the
// word. The templates name fields in double braces, so those names must occur in ankiFieldNames.
// The req entries say that card 0 needs field 0 and card 1 needs field 1, which agrees with
// FillCollection making no second card for an empty field 1.
nlohmann::json NoteType(int64_t id, int64_t deckId, int64_t now) {
  nlohmann::json fields = nlohmann::json::array();
  for (size_t i = 0; i < ankiFieldNames.size(); ++i)
    fields.push_back({{"name", ankiFieldNames[i]},
                      {"ord", i},
                      {"sticky", false},
                      {"rtl", false},
                      {"font", "Arial"},
                      {"size", 20},
                      {"media", nlohmann::json::array()}});
  // The answer side repeats the question through FrontSide, then adds the answer and the shared
  // details. ord must equal the card's place in tmpls, since rows of the cards table refer to a
  // template by that number.
  auto card = [&](const char* name, int ord, const std::string& question, const std::string& answer) {
    return nlohmann::json{{"name", name},     {"ord", ord},
                          {"qfmt", question}, {"afmt", "{{FrontSide}}<hr id=answer>" + answer + cardDetails},
                          {"did", nullptr},   {"bqfmt", ""},
                          {"bafmt", ""}};
  };
  return {{"id", id},
          {"name", ankiNoteTypeName},
          {"type", 0},
          {"mod", now},
          {"usn", -1},
          {"sortf", 0},
          {"did", deckId},
          {"tmpls",
           {card("Recognise", 0, "{{Word}}", "{{Translation}}"), card("Recall", 1, "{{Translation}}", "{{Word}}")}},
          {"flds", fields},
          {"css", cardStyle},
          {"latexPre",
           "\\documentclass[12pt]{article}\n\\special{papersize=3in,5in}\n\\pagestyle{empty}\n"
           "\\setlength{\\parindent}{0in}\n\\begin{document}\n"},
          {"latexPost", "\\end{document}"},
          {"latexsvg", false},
          {"req", {{0, "any", {0}}, {1, "any", {1}}}},
          {"tags", nlohmann::json::array()},
          {"vers", nlohmann::json::array()}};
}

// Used for both the default deck and the exported one. Its conf of 1 refers to the options group
// that DeckOptions stores under the key "1", so the two must change together.
nlohmann::json Deck(int64_t id, const std::string& name, int64_t now) {
  return {{"id", id},
          {"name", name},
          {"desc", ""},
          {"mod", now},
          {"usn", -1},
          {"collapsed", false},
          {"browserCollapsed", false},
          {"newToday", {0, 0}},
          {"revToday", {0, 0}},
          {"lrnToday", {0, 0}},
          {"timeToday", {0, 0}},
          {"dyn", 0},
          {"extendNew", 0},
          {"extendRev", 0},
          {"conf", 1}};
}

// The key and the inner id are the same number, once as a string because JSON object keys are
// strings.
nlohmann::json DeckOptions() {
  return {{"1",
           {{"id", 1},
            {"name", "Default"},
            {"mod", 0},
            {"usn", 0},
            {"maxTaken", 60},
            {"autoplay", true},
            {"timer", 0},
            {"replayq", true},
            {"dyn", false},
            {"new",
             {{"delays", {1, 10}},
              {"ints", {1, 4, 0}},
              {"initialFactor", 2500},
              {"order", 1},
              {"perDay", 20},
              {"bury", false}}},
            {"rev",
             {{"perDay", 200}, {"ease4", 1.3}, {"ivlFct", 1}, {"maxIvl", 36500}, {"hardFactor", 1.2}, {"bury", false}}},
            {"lapse", {{"delays", {10}}, {"mult", 0}, {"minInt", 1}, {"leechFails", 8}, {"leechAction", 1}}}}}};
}

// Lets unique_ptr close the database on every way out. sqlite3_close refuses while a statement is
// still open, so statements must be finalised first; Run does that before it returns.
struct DatabaseClose {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalise {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalise>;

// Runs a statement with its values bound in order; false on an error.
bool Run(sqlite3* db, const char* sql, std::initializer_list<std::variant<int64_t, std::string>> values) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return false;
  // Takes ownership right after a successful prepare, so each later return finalises the
  // statement.
  Statement statement(raw);
  // SQLite counts parameters from 1, not 0.
  int index = 1;
  for (const auto& value : values) {
    // The type held by the variant picks the binding. SQLITE_TRANSIENT makes SQLite take its own
    // copy of the text.
    int status = std::holds_alternative<int64_t>(value)
                     ? sqlite3_bind_int64(raw, index, std::get<int64_t>(value))
                     : sqlite3_bind_text(raw, index, std::get<std::string>(value).c_str(), -1, SQLITE_TRANSIENT);
    if (status != SQLITE_OK) return false;
    ++index;
  }
  // An INSERT gives no rows, so a single step completes it. A statement that returns a row would
  // count as failed here.
  return sqlite3_step(raw) == SQLITE_DONE;
}

// Creates the tables, writes the single col row that describes note type, decks and options, then
// adds the notes with their cards. now is in seconds. False can come from any step and leaves the
// database partly filled, so the caller must then drop it.
bool FillCollection(sqlite3* db, const std::string& deck, const std::vector<AnkiNote>& notes, int64_t now) {
  if (sqlite3_exec(db, collectionSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  // The prefixes "note type " and "deck " keep the two hashed texts distinct even where the names
  // are equal.
  const int64_t noteTypeId = StableId(std::string("note type ") + ankiNoteTypeName);
  const int64_t deckId = StableId("deck " + deck);
  nlohmann::json models = {{std::to_string(noteTypeId), NoteType(noteTypeId, deckId, now)}};
  nlohmann::json decks = {{"1", Deck(1, "Default", now)}, {std::to_string(deckId), Deck(deckId, deck, now)}};
  // The notes below take the positions 1 to notes.size(), so the next free one is a step higher: 3
  // notes give 4.
  nlohmann::json config = {{"nextPos", static_cast<int64_t>(notes.size()) + 1},
                           {"curDeck", deckId},
                           {"curModel", noteTypeId},
                           {"activeDecks", {deckId}},
                           {"sortType", "noteFld"},
                           {"sortBackwards", false},
                           {"newSpread", 0},
                           {"collapseTime", 1200},
                           {"timeLim", 0},
                           {"estTimes", true},
                           {"dueCounts", true},
                           {"addToCur", true}};
  // The values follow the column order of the schema. crt is in seconds, mod and scm in
  // milliseconds, and 11 is the schema version that the tables above follow.
  if (!Run(db, "INSERT INTO col VALUES(1,?,?,?,11,0,0,0,?,?,?,?,'{}')",
           {now, now * 1000, now * 1000, config.dump(), models.dump(), decks.dump(), DeckOptions().dump()}))
    return false;
  // One transaction holds all the inserts, instead of one for each statement.
  if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  // Notes and cards are numbered from the export's time in milliseconds, as
  // Anki numbers what it adds and shows as their creation; a later export
  // finds its notes again by their guids.
  const int64_t firstId = now * 1000;
  for (size_t n = 0; n < notes.size(); ++n) {
    const AnkiNote& note = notes[n];
    // Note ids count up from firstId by one, while due starts at 1 and gives new cards the order
    // of the notes.
    int64_t id = firstId + static_cast<int64_t>(n), due = static_cast<int64_t>(n) + 1;
    std::string fields;
    // Anki keeps all fields of a note in one column, separated by the character 0x1F; no separator
    // goes before the first.
    for (size_t i = 0; i < note.fields.size(); ++i) fields += (i ? "\x1f" : "") + HtmlEscape(note.fields[i]);
    // The sort field and the checksum use the first field as given, not its escaped form in flds.
    if (!Run(
            db, "INSERT INTO notes VALUES(?,?,?,?,-1,'',?,?,?,0,'')",
            {id, AnkiGuid(deck, note.identity), noteTypeId, now, fields, note.fields[0], AnkiChecksum(note.fields[0])}))
      return false;
    // A note with an empty second field gets only the first card, as the reverse card would have
    // nothing to ask. Card ids leave two places for each note whether or not both are used: note 3
    // has firstId + 6 and firstId + 7, so no two cards collide.
    for (int64_t ord = 0; ord < (note.fields[1].empty() ? 1 : 2); ++ord)
      if (!Run(db, "INSERT INTO cards VALUES(?,?,?,?,?,-1,0,0,?,0,0,0,0,0,0,0,0,'')",
               {firstId + 2 * static_cast<int64_t>(n) + ord, id, deckId, ord, now, due}))
        return false;
  }
  return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Serialise(sqlite3* db, std::vector<uint8_t>& bytes) {
  sqlite3_int64 size = 0;
  // Without flags SQLite returns a newly allocated copy of the whole database, or null on failure.
  // It has to be released with sqlite3_free once the bytes are in the vector.
  unsigned char* data = sqlite3_serialize(db, "main", &size, 0);
  if (!data) return false;
  bytes.assign(data, data + size);
  sqlite3_free(data);
  return true;
}

// The archive of the named members, built in memory.
bool Zip(const std::vector<std::pair<std::string, const std::vector<uint8_t>*>>& members, std::vector<uint8_t>& out,
         std::string& problem) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  // After a successful open the archive owns the buffer source. If opening fails, ownership stays
  // here, hence the zip_source_free in the branch below.
  zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
  if (!archive) {
    problem = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (buffer) zip_source_free(buffer);
    return false;
  }
  // zip_close and zip_discard each drop the archive's hold on the buffer. This second reference
  // keeps it alive for reading the result, and every return from here on must release it once.
  zip_source_keep(buffer);
  for (const auto& [name, bytes] : members) {
    // The final 0 leaves the bytes with the caller. libzip reads them only in zip_close, so they
    // must stay unchanged until then.
    zip_source_t* member = zip_source_buffer(archive, bytes->data(), bytes->size(), 0);
    // Once added, the member belongs to the archive; only one that was not added is freed here.
    if (!member || zip_file_add(archive, name.c_str(), member, ZIP_FL_ENC_UTF_8) < 0) {
      // The message is copied first because zip_discard destroys the archive that holds it.
      problem = zip_strerror(archive);
      if (member) zip_source_free(member);
      zip_discard(archive);
      zip_source_free(buffer);
      return false;
    }
  }
  // The archive is written only now. A failed close leaves it open, so it still has to be
  // discarded.
  if (zip_close(archive) < 0) {
    problem = zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(buffer);
    return false;
  }
  bool read = zip_source_open(buffer) == 0;
  if (read) {
    // The position at the end gives the size, then reading starts again from the front. A negative
    // size means failure; it is turned to 0 for the resize and rejected by the next test.
    zip_source_seek(buffer, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    out.resize(static_cast<size_t>(size < 0 ? 0 : size));
    read = size >= 0 && zip_source_read(buffer, out.data(), out.size()) == size;
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  if (!read) problem = "the archive could not be read back";
  return read;
}

}  // namespace

// Depends only on note type name, deck and identity, so a note whose other fields change keeps its
// guid. The 0x1F between the parts keeps "ab" with "c" apart from "a" with "bc".
std::string AnkiGuid(const std::string& deck, const std::string& identity) {
  static const char digits[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&()*+,-./:;<=>?@[]^_`{|}~";
  uint64_t hash = StableHash(std::string(ankiNoteTypeName) + '\x1f' + deck + '\x1f' + identity);
  std::string reversed;
  // Writes the hash in base 91, lowest digit first, and so reverses it at the end: 200 is 2 * 91 +
  // 18, found as "s", "c" and returned as "cs". Testing after the body gives a hash of 0 one
  // digit, and 64 bits need at most 10.
  do {
    reversed += digits[hash % 91];
    hash /= 91;
  } while (hash);
  return std::string(reversed.rbegin(), reversed.rend());
}

int64_t AnkiChecksum(const std::string& field) {
  std::array<uint8_t, 20> digest = Sha1(field);
  // The first four digest bytes as one big-endian number: 1, 2, 3, 4 give 16909060. The first is
  // widened before the shift, because 128 or more shifted by 24 would not fit a 32-bit int.
  return int64_t{digest[0]} << 24 | digest[1] << 16 | digest[2] << 8 | digest[3];
}

bool MakeAnkiPackage(const std::string& deck, const std::vector<AnkiNote>& notes, int64_t now,
                     std::vector<uint8_t>& package, std::string& problem) {
  sqlite3* raw = nullptr;
  int opened = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Owns the handle before the result is tested, since SQLite can hand one back even when opening
  // fails, and it must be closed too.
  std::unique_ptr<sqlite3, DatabaseClose> db(raw);
  std::vector<uint8_t> collection;
  // The order matters: the database is filled only if it opened and serialised only once filled.
  if (opened != SQLITE_OK || !FillCollection(raw, deck, notes, now) || !Serialise(raw, collection)) {
    problem = std::string("the collection database: ") + (raw ? sqlite3_errmsg(raw) : "out of memory");
    return false;
  }
  const std::vector<uint8_t> media = {'{', '}'};
  // Zip gets pointers to these two vectors, which live until it returns.
  return Zip({{"collection.anki2", &collection}, {"media", &media}}, package, problem);
}
