// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's input bytes as the reader's keys and mouse reports: UTF-8
// characters as code page 437 bytes, escape sequences as PC scan codes, and
// xterm mouse reports (SGR, and the older byte form) as driver reports.
// Bytes come in any pieces; a sequence cut between two reads is finished by
// the next one.
#pragma once

#include <string_view>
#include <vector>

#include "platform/platform.h"

// How long to wait for the rest of a begun sequence before taking what has
// come as it stands (a lone Esc above all, which must arrive promptly).
constexpr int escapeWaitMilliseconds = 25;

// The extended key of an unknown escape sequence and of Alt with a
// character: no part of the reader binds it, so it gets the error beep like
// any other unbound key.
constexpr int scanUnknownKey = 255;

struct DecodedInput {
  enum class Kind { key, mouse, breakRequest };
  Kind kind = Kind::key;
  KeyPress key;
  MouseReport mouse;
};

struct InputDecoder {
  enum class Stage { ground, escape, csi, ss3, consoleFunction, byteMouse, utf8 };
  Stage stage = Stage::ground;
  bool alt = false;        // an Esc came before the character being read
  char sequence[32] = {};  // the bytes of a sequence after "ESC [" or "ESC O"
  int sequenceLength = 0;
  bool sequenceTooLong = false;
  char32_t character = 0;  // a UTF-8 character being read
  int continuationsLeft = 0;
  unsigned char lowest = 0x80;  // the range the next continuation byte must lie in
  unsigned char highest = 0xBF;
  int heldButtons = 0;  // driver bits of the buttons down
  MouseReport lastReport = {-1, -1, 0};
};

// Decodes bytes, appending what they complete to out.
void DecodeInput(InputDecoder& decoder, std::string_view bytes, std::vector<DecodedInput>& out);
// True while a sequence is begun and its rest is awaited.
bool InputPending(const InputDecoder& decoder);
// The terminal paused inside a sequence: takes what has come as it stands (a
// lone Esc, or one unknown key; a cut character is dropped).
void FlushInput(InputDecoder& decoder, std::vector<DecodedInput>& out);
