// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding the terminal's input. Whatever the bytes, each is taken by one
// rule: a malformed character is dropped and the byte that ends it is read
// again as itself; an escape sequence ends at its final byte (or at a byte
// that no sequence holds, which is then read as itself), and one that names
// no key of the PC keyboard is one unknown key.
#include "platform/input_decoder.h"

#include <algorithm>

#include "platform/cp437.h"

namespace {

using Stage = InputDecoder::Stage;

// A key's PC codes alone and with Shift, Ctrl or Alt held.
struct KeyCodes {
  int plain, shift, ctrl, alt;
};

constexpr KeyCodes home{71, 71, 119, 151}, up{72, 72, 141, 152}, pageUp{73, 73, 132, 153}, left{75, 75, 115, 155},
    centre{76, 76, 143, scanUnknownKey}, right{77, 77, 116, 157}, end{79, 79, 117, 159}, down{80, 80, 145, 160},
    pageDown{81, 81, 118, 161}, insert{82, 82, 146, 162}, del{83, 83, 147, 163}, f11{133, 135, 137, 139},
    f12{134, 136, 138, 140};
constexpr KeyCodes none{scanUnknownKey, scanUnknownKey, scanUnknownKey, scanUnknownKey};

constexpr KeyCodes FunctionKey(int n) {
  if (n == 11) return f11;
  if (n == 12) return f12;
  return {58 + n, 83 + n, 93 + n, 103 + n};
}

// "ESC [ n ~": the keys by n.
KeyCodes TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return home;
    case 2:
      return insert;
    case 3:
      return del;
    case 4:
    case 8:
      return end;
    case 5:
      return pageUp;
    case 6:
      return pageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return FunctionKey(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FunctionKey(n - 11);
    case 23:
    case 24:
      return FunctionKey(n - 12);
    default:
      return none;
  }
}

// "ESC [ A" and "ESC O A": the keys by final letter.
KeyCodes LetterKey(char final) {
  switch (final) {
    case 'A':
      return up;
    case 'B':
      return down;
    case 'C':
      return right;
    case 'D':
      return left;
    case 'E':
      return centre;
    case 'F':
      return end;
    case 'H':
      return home;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FunctionKey(final - 'P' + 1);
    default:
      return none;
  }
}

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
int WithModifier(const KeyCodes& key, int modifier) {
  if (modifier < 1 || modifier > 8) return scanUnknownKey;
  int bits = modifier - 1;
  bool alt = bits & 2, ctrl = bits & 4;
  if (alt && ctrl) return scanUnknownKey;
  if (ctrl) return key.ctrl;
  if (alt) return key.alt;
  return bits & 1 ? key.shift : key.plain;
}

void EmitKey(std::vector<DecodedInput>& out, int code, bool extended, bool shifted = false) {
  DecodedInput input;
  input.key = {code, extended, shifted};
  out.push_back(input);
}

void EmitExtended(std::vector<DecodedInput>& out, int code) { EmitKey(out, code, true); }

// One mouse report in the SGR form's terms: the button code (bits 0-1 the
// button, 4-16 the modifiers, 32 motion, 64 wheel), the 0-based cell, and
// press or release.
// The reports carry the buttons held, as a driver does; a report that
// changes nothing is left out.
void EmitMouse(InputDecoder& decoder, std::vector<DecodedInput>& out, int code, int column, int row, bool press) {
  if (code & 128) return;  // buttons beyond the third
  if (code & 64) {
    // A turn of the wheel, reported as a press, is the arrow key of its
    // direction: a driver has no wheel, the text scrolls as Up and Down do.
    if (press && !(code & 32) && (code & 3) < 2) EmitExtended(out, (code & 3) == 0 ? up.plain : down.plain);
    return;
  }
  static constexpr int driverBit[] = {1, 4, 2, 0};
  if (!(code & 32)) {
    int button = driverBit[code & 3];
    decoder.heldButtons = press ? decoder.heldButtons | button : decoder.heldButtons & ~button;
  }
  MouseReport report = {column, row, decoder.heldButtons};
  const MouseReport& last = decoder.lastReport;
  if (report.column == last.column && report.row == last.row && report.buttons == last.buttons) return;
  decoder.lastReport = report;
  DecodedInput input;
  input.kind = DecodedInput::Kind::mouse;
  input.mouse = report;
  out.push_back(input);
}

// A plain byte below 128 outside any sequence.
void EmitAscii(std::vector<DecodedInput>& out, unsigned char byte) {
  switch (byte) {
    case 0:
      EmitExtended(out, 3);  // Ctrl-@
      return;
    case 3: {
      DecodedInput input;
      input.kind = DecodedInput::Kind::breakRequest;
      out.push_back(input);
      return;
    }
    case 10:
    case 13:
      EmitKey(out, 13, false);
      return;
    case 127:
      EmitKey(out, 8, false);
      return;
    default:
      EmitKey(out, byte, false);
  }
}

// The parameters of a sequence: an optional private marker ('<' to '?')
// and numbers split by ';', each missing one 0.
struct Parameters {
  char marker = 0;
  int values[4] = {};
  int count = 0;
  bool valid = true;
};

Parameters ParseParameters(const InputDecoder& decoder) {
  Parameters parameters;
  if (decoder.sequenceTooLong) {
    parameters.valid = false;
    return parameters;
  }
  int i = 0;
  if (decoder.sequenceLength > 0 && decoder.sequence[0] >= '<' && decoder.sequence[0] <= '?')
    parameters.marker = decoder.sequence[i++];
  if (i == decoder.sequenceLength) return parameters;
  parameters.count = 1;
  for (; i < decoder.sequenceLength; ++i) {
    char c = decoder.sequence[i];
    if (c >= '0' && c <= '9') {
      int& value = parameters.values[parameters.count - 1];
      value = std::min(value * 10 + (c - '0'), 99999);
    } else if (c == ';' && parameters.count < 4) {
      ++parameters.count;
    } else {
      parameters.valid = false;
    }
  }
  return parameters;
}

// Enter with the Shift state of a modifier parameter, as sent by terminals
// that tell Shift+Enter apart ("ESC [ 13 ; 2 u", "ESC [ 27 ; 2 ; 13 ~").
void EmitEnter(std::vector<DecodedInput>& out, int modifier) {
  if (modifier == 0 || modifier == 1) {
    EmitKey(out, 13, false);
  } else if (modifier == 2) {
    EmitKey(out, 13, false, true);
  } else {
    EmitExtended(out, scanUnknownKey);
  }
}

void FinishCsi(InputDecoder& decoder, std::vector<DecodedInput>& out, char final) {
  Parameters p = ParseParameters(decoder);
  const int* v = p.values;
  if (!p.valid) {
    EmitExtended(out, scanUnknownKey);
  } else if (p.marker == '<') {
    if ((final == 'M' || final == 'm') && p.count == 3) EmitMouse(decoder, out, v[0], v[1] - 1, v[2] - 1, final == 'M');
    // any other report of this form is none the reader asked for
  } else if (p.marker != 0) {
    EmitExtended(out, scanUnknownKey);
  } else if (final == '~' && p.count == 3 && v[0] == 27 && v[2] == 13) {
    EmitEnter(out, v[1]);
  } else if (final == '~' && p.count >= 1 && p.count <= 2) {
    EmitExtended(out, WithModifier(TildeKey(v[0]), p.count == 2 ? v[1] : 1));
  } else if (final == 'u' && p.count >= 1 && p.count <= 2 && v[0] == 13) {
    EmitEnter(out, p.count == 2 ? v[1] : 1);
  } else if (final == 'Z' && p.count <= 2 && (p.count < 2 || v[1] <= 2)) {
    EmitExtended(out, 15);
  } else if (p.count <= 2) {
    EmitExtended(out, WithModifier(LetterKey(final), p.count >= 1 ? v[p.count - 1] : 1));
  } else {
    EmitExtended(out, scanUnknownKey);
  }
}

void FinishSs3(InputDecoder& decoder, std::vector<DecodedInput>& out, char final) {
  Parameters p = ParseParameters(decoder);
  if (!p.valid || p.marker != 0 || p.count > 2) {
    EmitExtended(out, scanUnknownKey);
  } else if (final == 'M') {
    EmitKey(out, 13, false);  // Enter of the keypad
  } else {
    EmitExtended(out, WithModifier(LetterKey(final), p.count >= 1 ? p.values[p.count - 1] : 1));
  }
}

void EmitCharacter(InputDecoder& decoder, std::vector<DecodedInput>& out) {
  if (decoder.alt) {
    EmitExtended(out, scanUnknownKey);
    return;
  }
  int byte = UnicodeToCp437(decoder.character);
  if (byte > 0) EmitKey(out, byte, false);
}

// A byte from 128 up outside any sequence: the lead byte of a UTF-8
// character, or a byte that leads none and is dropped.
void StartCharacter(InputDecoder& decoder, std::vector<DecodedInput>& out, unsigned char byte) {
  decoder.lowest = 0x80;
  decoder.highest = 0xBF;
  if (byte >= 0xC2 && byte <= 0xDF) {
    decoder.continuationsLeft = 1;
    decoder.character = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    decoder.continuationsLeft = 2;
    decoder.character = byte & 0x0F;
    if (byte == 0xE0) decoder.lowest = 0xA0;   // no overlong forms
    if (byte == 0xED) decoder.highest = 0x9F;  // no surrogates
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    decoder.continuationsLeft = 3;
    decoder.character = byte & 0x07;
    if (byte == 0xF0) decoder.lowest = 0x90;
    if (byte == 0xF4) decoder.highest = 0x8F;  // nothing beyond U+10FFFF
  } else {
    if (decoder.alt) EmitKey(out, 27, false);  // the Esc stands alone
    decoder.alt = false;
    decoder.stage = Stage::ground;
    return;
  }
  decoder.stage = Stage::utf8;
}

void BeginSequence(InputDecoder& decoder, Stage stage) {
  decoder.stage = stage;
  decoder.sequenceLength = 0;
  decoder.sequenceTooLong = false;
}

void Append(InputDecoder& decoder, unsigned char byte) {
  if (decoder.sequenceLength < static_cast<int>(sizeof decoder.sequence)) {
    decoder.sequence[decoder.sequenceLength++] = static_cast<char>(byte);
  } else {
    decoder.sequenceTooLong = true;
  }
}

// Takes one byte; false when the byte ended what was begun without being
// part of it, and is to be read again from the ground stage.
bool TakeByte(InputDecoder& decoder, std::vector<DecodedInput>& out, unsigned char byte) {
  switch (decoder.stage) {
    case Stage::ground:
      if (byte == 0x1B) {
        decoder.stage = Stage::escape;
      } else if (byte < 0x80) {
        EmitAscii(out, byte);
      } else {
        decoder.alt = false;
        StartCharacter(decoder, out, byte);
      }
      return true;
    case Stage::escape:
      if (byte == 0x1B) {
        EmitKey(out, 27, false);  // the first Esc alone; the second begins anew
        return true;
      }
      decoder.stage = Stage::ground;
      if (byte == 3) {
        EmitKey(out, 27, false);
        return false;
      }
      if (byte == '[') {
        BeginSequence(decoder, Stage::csi);
      } else if (byte == 'O') {
        BeginSequence(decoder, Stage::ss3);
      } else if (byte < 0x80) {
        EmitExtended(out, scanUnknownKey);  // Alt with a character
      } else {
        decoder.alt = true;
        StartCharacter(decoder, out, byte);
      }
      return true;
    case Stage::csi:
    case Stage::ss3: {
      if (byte >= 0x20 && byte <= 0x3F) {
        Append(decoder, byte);
        return true;
      }
      Stage stage = decoder.stage;
      decoder.stage = Stage::ground;
      if (byte < 0x40 || byte > 0x7E) {
        EmitExtended(out, scanUnknownKey);
        return false;
      }
      if (stage == Stage::ss3) {
        FinishSs3(decoder, out, static_cast<char>(byte));
      } else if (decoder.sequenceLength == 0 && byte == 'M') {
        BeginSequence(decoder, Stage::byteMouse);
      } else if (decoder.sequenceLength == 0 && byte == '[') {
        decoder.stage = Stage::consoleFunction;
      } else {
        FinishCsi(decoder, out, static_cast<char>(byte));
      }
      return true;
    }
    case Stage::consoleFunction:
      decoder.stage = Stage::ground;
      if (byte >= 'A' && byte <= 'E') {
        EmitExtended(out, FunctionKey(byte - 'A' + 1).plain);
        return true;
      }
      EmitExtended(out, scanUnknownKey);
      return byte >= 0x20 && byte <= 0x7E;
    case Stage::byteMouse:
      Append(decoder, byte);
      if (decoder.sequenceLength == 3) {
        decoder.stage = Stage::ground;
        const char* s = decoder.sequence;
        int code = static_cast<unsigned char>(s[0]) - 32;
        if ((code & 3) == 3 && !(code & 32)) {
          // a release: this form does not say which button rose
          decoder.heldButtons = 0;
          code |= 32;
        }
        EmitMouse(decoder, out, code, static_cast<unsigned char>(s[1]) - 33, static_cast<unsigned char>(s[2]) - 33,
                  true);
      }
      return true;
    case Stage::utf8:
      if (byte < decoder.lowest || byte > decoder.highest) {
        if (decoder.alt) EmitKey(out, 27, false);
        decoder.alt = false;
        decoder.stage = Stage::ground;
        return false;
      }
      decoder.character = (decoder.character << 6) | (byte & 0x3F);
      decoder.lowest = 0x80;
      decoder.highest = 0xBF;
      if (--decoder.continuationsLeft == 0) {
        EmitCharacter(decoder, out);
        decoder.alt = false;
        decoder.stage = Stage::ground;
      }
      return true;
  }
  return true;
}

}  // namespace

void DecodeInput(InputDecoder& decoder, std::string_view bytes, std::vector<DecodedInput>& out) {
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (!TakeByte(decoder, out, byte)) TakeByte(decoder, out, byte);
  }
}

bool InputPending(const InputDecoder& decoder) { return decoder.stage != Stage::ground; }

void FlushInput(InputDecoder& decoder, std::vector<DecodedInput>& out) {
  switch (decoder.stage) {
    case Stage::ground:
      break;
    case Stage::escape:
      EmitKey(out, 27, false);
      break;
    case Stage::csi:
      // a cut mouse report is dropped; any other cut sequence is one unknown key
      if (decoder.sequenceLength == 0 || decoder.sequence[0] != '<') EmitExtended(out, scanUnknownKey);
      break;
    case Stage::ss3:
    case Stage::consoleFunction:
      EmitExtended(out, scanUnknownKey);
      break;
    case Stage::byteMouse:
      break;
    case Stage::utf8:
      if (decoder.alt) EmitKey(out, 27, false);
      break;
  }
  decoder.alt = false;
  decoder.stage = Stage::ground;
}
