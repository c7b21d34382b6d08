// SPDX-License-Identifier: GPL-3.0-or-later
// An Anki package (.apkg): a zip archive holding a collection database
// (SQLite, the collection layout Anki reads from every package) with one
// deck, the project's own note type and one note per card row.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The note type's fields, in order.
inline constexpr std::array<const char*, 6> ankiFieldNames = {"Word",     "Translation",          "Root",
                                                              "Sentence", "Sentence translation", "Notes"};
inline constexpr const char* ankiNoteTypeName = "Quorvane";

struct AnkiNote {
  std::string identity;                                   // what makes the note the same in a later export
  std::array<std::string, ankiFieldNames.size()> fields;  // plain UTF-8; line ends allowed
};

// Anki's note identity for a deck and a note's identity: a base-91 text of a
// 64-bit hash, the same in every export.
std::string AnkiGuid(const std::string& deck, const std::string& identity);
// Anki's checksum of a note's first field, which its duplicate search and
// database check compare: the first four bytes of the SHA-1 of the field's
// text without HTML, as a number. The fields here are plain text already.
int64_t AnkiChecksum(const std::string& field);
// The package's bytes: a deck of the given name holding the notes, each with
// a recognition card and, when it has a translation, a recall card. False
// with the reason when SQLite or the archive fails.
bool MakeAnkiPackage(const std::string& deck, const std::vector<AnkiNote>& notes, int64_t now,
                     std::vector<uint8_t>& package, std::string& problem);
