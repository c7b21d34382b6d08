// SPDX-License-Identifier: GPL-3.0-or-later
// The words of an Anki deck: one field of every note with a card in the
// deck, read from a package (.apkg), a collection package (.colpkg) or a
// collection itself (collection.anki2), in the older layout (note types and
// decks as JSON in the collection's row) or the newer one (tables of their own).
#pragma once

#include <string>
#include <vector>

struct AnkiChoice {
  std::string deck;  // the deck and the decks under it; empty for every deck
  // Empty for the default: in a note type with "Word" and "Root" fields (a
  // qvtool vocab package's) the root where a note has one, else the word;
  // "Word" where the note type has it; else the first field.
  std::string field;
};

// A word to import; root says it is a root already, not to be analysed.
struct ImportWord {
  std::string text;
  bool root = false;
  bool operator==(const ImportWord&) const = default;
};

// The chosen field of each chosen note, in the order of the notes' ids,
// as plain text (markup, entities and sound references taken out); false
// with the reason when the file cannot be read or holds no such deck or field.
bool ReadAnkiWords(const std::string& path, const AnkiChoice& choice, std::vector<ImportWord>& words,
                   std::string& problem);
// A field's text without its markup: tags and "[sound:...]" taken out, the
// common entities decoded, blanks at either end taken off.
std::string AnkiFieldText(const std::string& field);
