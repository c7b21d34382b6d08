// SPDX-License-Identifier: GPL-3.0-or-later
// The input field: cursor movement, overwrite and insert, deletion, the
// ending keys and the letter variations of the search field.
#include "console/edit_field.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "console/screen.h"
#include "console/input.h"

namespace {

// The rings of LetterVariations in code page 437, tried in this order.
const char* const letterVariations[] = {
    "a\x83\x84\x85\x86\x91\xa0\xa6",  // a â ä à å æ á ª
    "A\x8e\x8f\x92",                  // A Ä Å Æ
    "i\x8b\x8c\x8d\xa1",              // i ï î ì í
    "e\x82\x88\x89\x8a",              // e é ê ë è
    "E\x90",                          // E É
    "u\x81\x96\x97\xa3",              // u ü û ù ú
    "o\x93\x94\x95\xa2\xa7",          // o ô ö ò ó º
    "!\xad",                          // ! ¡
    "U\x9a",                          // U Ü
    "y\x98",                          // y ÿ
    "\"\xae\xaf",                     // " « »
    "s\xe1",                          // s ß
    "?\xa8",                          // ? ¿
    "n\xa4",                          // n ñ
    "c\x87",                          // c ç
    "C\x80",                          // C Ç
    "O\x99",                          // O Ö
};

void DrawField(const std::string& field, int row, int column) { WriteLiteral(column, row, field); }

// The field as the proposal loads it: the text up to its end, cut or
// blank-padded to width.
std::string LoadField(const std::string& text, int width) {
  std::string field(text.c_str());
  field.resize(static_cast<size_t>(width), ' ');
  return field;
}

// Del at index: the characters after it move one cell left, a blank fills
// the last cell.
void DeleteAt(std::string& field, int index, int row, int column) {
  field.erase(static_cast<size_t>(index), 1);
  field.push_back(' ');
  DrawField(field, row, column);
}

int IndexAfterText(const std::string& field) {
  size_t last = field.find_last_not_of(' ');
  if (last == std::string::npos) return 0;
  return static_cast<int>(std::min(last + 1, field.size() - 1));
}

bool EndsEdit(int code, KeyKind kind, const EditOptions& options) {
  if (kind == KeyKind::plain) return code == 27 || code == 13 || code == 9;
  if (kind == KeyKind::shiftEnter) return code == 13;
  switch (code) {
    case scanUp:
    case scanDown:
    case scanShiftTab:
    case scanPageUp:
    case scanPageDown:
      return true;
    case scanF3:
      return options.exitOnF3;
    case scanF4:
      return options.exitOnF4;
    case scanF10:
      return options.exitOnF10;
    default:
      return false;
  }
}

bool ReplacesText(int code, KeyKind kind, int index, int keyCount, const EditOptions& options) {
  if (options.digitReplaces && index == 0 && code >= '0' && code <= '9') return true;
  return options.searchFieldMode && keyCount == 1 && kind == KeyKind::plain && code < 128 && code != '*' &&
         (std::isalnum(code) || std::ispunct(code));
}

}  // namespace

int VariationStep(unsigned char character, int direction, unsigned char& newCharacter) {
  for (const char* ring : letterVariations) {
    const char* place = std::strchr(ring, static_cast<char>(character));
    if (character == 0 || !place) continue;
    int length = static_cast<int>(std::strlen(ring));
    int position = static_cast<int>(place - ring);
    position = direction > 0 ? (position + 1) % length : (position + length - 1) % length;
    newCharacter = static_cast<unsigned char>(ring[position]);
    return 1;
  }
  return 0;
}

std::string EditField(std::string& text, int row, int column, int width, const EditOptions& options) {
  width = std::max(width, 1);
  bool savedPolling = mousePolling;
  mousePolling = false;
  bool insertMode = false;
  int keyCount = 0;
  int index = 0;
  bool reload = true;
  std::string field;
  for (;;) {
    if (reload) {
      field = LoadField(text, width);
      DrawField(field, row, column);
      if (options.searchFieldMode) index = IndexAfterText(field);
      reload = false;
    }
    GotoXY(column + index, row);
    ++keyCount;
    ReadInput();
    int code = inputEvent.keyCode;
    KeyKind kind = inputEvent.keyKind;
    if (ReplacesText(code, kind, index, keyCount, options)) {
      text.assign(static_cast<size_t>(width), ' ');
      text[0] = static_cast<char>(code);
      index = std::min(1, width - 1);
      reload = true;
      continue;
    }
    bool varied = false;
    if (options.searchFieldMode && kind == KeyKind::extended && (code == scanUp || code == scanDown)) {
      unsigned char variedCharacter;
      if (!VariationStep(static_cast<unsigned char>(field[static_cast<size_t>(index)]), code == scanUp ? 1 : -1,
                         variedCharacter)) {
        continue;
      }
      code = variedCharacter;
      kind = KeyKind::plain;
      varied = true;
    }
    if (EndsEdit(code, kind, options)) break;
    if (kind == KeyKind::extended) {
      if (code == scanInsert) {
        insertMode = !insertMode;
        insertMode ? SetTallCursor() : SetNormalCursor();
      } else if (code == scanLeft) {
        if (index > 0) --index;
      } else if (code == scanRight) {
        if (index < width - 1) ++index;
      } else if (code == scanDelete) {
        DeleteAt(field, index, row, column);
      }
      continue;
    }
    if (kind != KeyKind::plain || inputEvent.buttons != ClickButtons::none || code == 0) continue;
    if (code == 8) {
      if (index == 0) continue;
      --index;
      DeleteAt(field, index, row, column);
      continue;
    }
    if (insertMode && !varied) {
      field.insert(static_cast<size_t>(index), 1, ' ');
      field.pop_back();
      DrawField(field, row, column);
    }
    field[static_cast<size_t>(index)] = static_cast<char>(code);
    WriteLiteral(column + index, row, field.substr(static_cast<size_t>(index), 1));
    if (!varied && index < width - 1) ++index;
  }
  text = field;
  mousePolling = savedPolling;
  SetNormalCursor();
  return field;
}
