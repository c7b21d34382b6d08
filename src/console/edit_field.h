// SPDX-License-Identifier: GPL-3.0-or-later
// The one-line input field every dialog uses for text and numbers, with the
// letter variations that reach accented and special characters.
#pragma once

#include <string>

// How one field behaves beyond the plain editing every field has.
struct EditOptions {
  bool searchFieldMode = false;  // cursor after the text, first key replaces, Up/Down vary letters
  bool exitOnF3 = false;
  bool exitOnF4 = false;
  bool exitOnF10 = false;
  bool digitReplaces = false;  // a digit typed at the first cell replaces the text
};

// Edits text at (column, row) in a field of width cells. text is the
// proposal and becomes the edited field: exactly width characters,
// blank-padded; the same text is returned. The key that ended the edit is
// left in inputEvent.
std::string EditField(std::string& text, int row, int column, int width, const EditOptions& options = {});

// The neighbour of character in its ring of letter variations: direction 1
// (the Up arrow) the next one, -1 (Down) the previous one. 0 when no ring
// holds the character.
int VariationStep(unsigned char character, int direction, unsigned char& newCharacter);
