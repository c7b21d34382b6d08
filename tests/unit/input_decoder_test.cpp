// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's input bytes as keys and mouse reports: characters,
// malformed bytes, escape sequences, Alt keys and mouse reports, in one
// piece and cut at every place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input_decoder.h"

namespace {

// What came out, one word each: "a97" plain key, "x72" extended key,
// "s13" shifted Enter, "m9,4,1" mouse report (column, row, buttons), "break".
std::string Describe(const std::vector<DecodedInput>& out) {
  std::string text;
  for (const DecodedInput& input : out) {
    if (!text.empty()) text += ' ';
    switch (input.kind) {
      case DecodedInput::Kind::key:
        // The parenthesised choice is a C string, and adding std::to_string to it makes the word a
        // std::string. Shifted is tested first, so a key with both flags set would read "s".
        text += (input.key.shifted ? "s" : input.key.extended ? "x" : "a") + std::to_string(input.key.code);
        break;
      case DecodedInput::Kind::mouse:
        text += "m" + std::to_string(input.mouse.column) + "," + std::to_string(input.mouse.row) + "," +
                std::to_string(input.mouse.buttons);
        break;
      case DecodedInput::Kind::breakRequest:
        text += "break";
        break;
    }
  }
  return text;
}

// The bytes in the given pieces, then the terminal's pause.
std::string Decode(const std::vector<std::string>& pieces) {
  // Each call starts with a new decoder, so no half-read sequence carries over from another case.
  // The pieces share it, since it has to remember a sequence that is cut between two of them.
  InputDecoder decoder;
  std::vector<DecodedInput> out;
  for (const std::string& piece : pieces) DecodeInput(decoder, piece, out);
  // The flush comes once, after the last piece. It turns what is still open into output, so "\x1b"
  // on its own becomes "a27", while a cut mouse report gives nothing. Nothing may be pending
  // afterwards, and that is checked for each decoded input.
  FlushInput(decoder, out);
  EXPECT_FALSE(InputPending(decoder));
  return Describe(out);
}

// One row of the byte table, run whole and in pieces by the tests below. The bytes are a
// std::string because one row is a single NUL, which a C string would take as its end.
struct Case {
  const char* name;
  std::string bytes;
  // The words of Describe, separated by single spaces. An empty text means that the bytes produce
  // nothing at all.
  std::string expected;
};

// The word for a key that has no code of its own here. It has to be set before Cases() is first
// called, because the table copies it into its rows then.
const std::string unknown = "x" + std::to_string(scanUnknownKey);

// In the mouse rows the bytes count cells from 1 and the output from 0, so "\x1b[<0;10;5M" is
// column 9, row 4. The buttons are a sum of those held: left 1, right 2, middle 4. Pressing right
// and then middle gives 2 and 6, and releasing right leaves 4. In the older form each value is one
// byte: 0x80 is 128, less 33 is column 95.
const std::vector<Case>& Cases() {
  // Some literals are split in two because a hex escape takes in as many hex digits as follow it:
  // "\xFF" directly followed by an "a" in the same literal would be read as one longer escape.
  // Keep the split when adding a row whose next character is a digit or a letter from a to f.
  static const std::vector<Case> cases = {
      {"plain characters", "aZ ", "a97 a90 a32"},
      {"UTF-8 to code page 437", "\xC3\xA9\xC3\xB1\xE2\x96\x88", "a130 a164 a219"},
      {"a character code page 437 lacks",
       "\xE2\x82\xAC"
       "a",
       "a97"},
      {"0xFF, then the next byte as itself",
       "\xFF"
       "a\x1b[A",
       "a97 x72"},
      {"a lone lead byte",
       "\xC3"
       "a",
       "a97"},
      {"a cut three-byte character",
       "\xE2\x82"
       "a",
       "a97"},
      {"a surrogate",
       "\xED\xA0\x80"
       "a",
       "a97"},
      {"an overlong form",
       "\xC0\xAF\xE0\x80\xAF"
       "a",
       "a97"},
      {"a lone continuation byte",
       "\x80\xBF"
       "b",
       "a98"},
      {"a lead byte before a sequence", "\xC3\x1b[B", "x80"},
      {"a lead byte at the end", "\xF0\x9F", ""},
      {"Enter, Tab, Backspace", "\r\n\t\x7f\x08", "a13 a13 a9 a8 a8"},
      {"Ctrl-C is the break", "x\x03y", "a120 break a121"},
      {"NUL is Ctrl-@", std::string("\0", 1), "x3"},
      {"a lone Esc", "\x1b", "a27"},
      {"two Escs", "\x1b\x1b", "a27 a27"},
      {"Esc then a sequence", "\x1b\x1b[A", "a27 x72"},
      {"Esc then Ctrl-C", "\x1b\x03", "a27 break"},
      {"arrows in both forms", "\x1b[A\x1b[B\x1bOC\x1bOD", "x72 x80 x77 x75"},
      {"Home and End in every form", "\x1b[H\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~", "x71 x79 x71 x79 x71 x79"},
      {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", "x73 x81 x82 x83"},
      {"F1 to F4 in every form", "\x1bOP\x1b[12~\x1b[[C\x1bOS", "x59 x60 x61 x62"},
      {"F5 to F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", "x63 x64 x65 x66 x67 x68"},
      {"F11 and F12", "\x1b[23~\x1b[24~", "x133 x134"},
      {"Shift-F1, Ctrl-F3, Alt-F10", "\x1b[1;2P\x1b[13;5~\x1b[21;3~", "x84 x96 x113"},
      {"Shift-Tab", "\x1b[Z", "x15"},
      {"Shift with an arrow is the arrow", "\x1b[1;2A", "x72"},
      {"Ctrl with arrows", "\x1b[1;5A\x1b[1;5B\x1b[1;5C\x1b[1;5D", "x141 x145 x116 x115"},
      {"Alt with arrows", "\x1b[1;3A\x1b[1;3B\x1b[1;3C\x1b[1;3D", "x152 x160 x157 x155"},
      {"Ctrl-PgUp, Ctrl-PgDn, Ctrl-Home", "\x1b[5;5~\x1b[6;5~\x1b[1;5H", "x132 x118 x119"},
      {"Ctrl and Alt together", "\x1b[1;7A", unknown},
      {"Shift+Enter in both forms", "\x1b[13;2u\x1b[27;2;13~", "s13 s13"},
      {"keypad Enter", "\x1bOM", "a13"},
      {"Alt with a character",
       "\x1bg\x1bQ\x1b"
       "1\x1b.",
       unknown + " " + unknown + " " + unknown + " " + unknown},
      {"Alt with a character beyond ASCII",
       "\x1b\xC3\xA9"
       "a",
       unknown + " a97"},
      {"Esc before a malformed byte",
       "\x1b\xFF"
       "a",
       "a27 a97"},
      {"an unknown sequence is one key", "\x1b[99~a", unknown + " a97"},
      {"unknown finals and markers", "\x1b[I\x1b[?1;2c\x1b[1$x", unknown + " " + unknown + " " + unknown},
      {"a sequence cut by a control byte", "\x1b[1\x1b[A", unknown + " x72"},
      {"a sequence cut by a malformed byte",
       "\x1b[1\xFF"
       "a",
       unknown + " a97"},
      {"an overlong sequence", "\x1b[" + std::string(100, '1') + "~a", unknown + " a97"},
      {"a cut sequence at the end", "\x1b[1;", unknown},
      {"a mouse click", "\x1b[<0;10;5M\x1b[<0;10;5m", "m9,4,1 m9,4,0"},
      {"right and middle buttons", "\x1b[<2;1;1M\x1b[<1;1;1M\x1b[<2;1;1m\x1b[<1;1;1m", "m0,0,2 m0,0,6 m0,0,4 m0,0,0"},
      {"motion keeps the buttons held", "\x1b[<0;3;3M\x1b[<32;4;3M\x1b[<0;4;3m", "m2,2,1 m3,2,1 m3,2,0"},
      {"a repeated report is left out", "\x1b[<35;3;4M\x1b[<35;3;4M\x1b[<35;4;4M", "m2,3,0 m3,3,0"},
      {"the wheel turned up and down is Up and Down", "\x1b[<64;1;1M\x1b[<65;7;3M\x1b[<80;1;1M", "x72 x80 x72"},
      {"other wheel reports are left out", "\x1b[<66;1;1M\x1b[<67;1;1M\x1b[<96;1;1M\x1b[<64;1;1m", ""},
      {"the wheel keeps the buttons held", "\x1b[<0;3;3M\x1b[<65;3;3M\x1b[<0;3;3m", "m2,2,1 x80 m2,2,0"},
      {"the older mouse form", "\x1b[M !!\x1b[M#!!\x1b[MC\x80\x21", "m0,0,1 m0,0,0 m95,0,0"},
      {"a cut mouse report at the end", "\x1b[<0;10", ""},
      {"a mouse report among keys", "a\x1b[<35;2;2Mb", "a97 m1,1,0 a98"},
  };
  return cases;
}

TEST(InputDecoder, ByteTable) {
  // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
  for (const Case& c : Cases()) EXPECT_EQ(Decode({c.bytes}), c.expected) << c.name;
}

// A read may end anywhere: every cut gives what the whole gives.
TEST(InputDecoder, CutAnywhere) {
  for (const Case& c : Cases()) {
    // Both pieces hold at least one byte: three bytes are cut after the first and after the
    // second, and a single byte is not cut here. Decode flushes after the second piece, not
    // between the two, so a cut is not taken for the terminal's pause.
    for (size_t cut = 1; cut < c.bytes.size(); ++cut)
      EXPECT_EQ(Decode({c.bytes.substr(0, cut), c.bytes.substr(cut)}), c.expected) << c.name << ", cut at " << cut;
    std::vector<std::string> bytes;
    // A string of one character is built from a count and the byte, which keeps NUL as a byte of
    // its own.
    for (char b : c.bytes) bytes.emplace_back(1, b);
    EXPECT_EQ(Decode(bytes), c.expected) << c.name << ", byte by byte";
  }
}

// What is pending waits for its rest; the pause takes it as it stands.
TEST(InputDecoder, PendingUntilThePause) {
  // The same decoder serves all the beginnings, so a flush that left something behind would show
  // in the rounds that follow.
  InputDecoder decoder;
  std::vector<DecodedInput> out;
  // Each of these stops inside something longer: a bare Esc, both kinds of sequence start, a
  // parameter, two bytes of a three-byte character, and mouse reports in both forms. "\x1b[M!" has
  // one of the three bytes that follow the M.
  for (const char* begun : {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\xE2\x82", "\x1b[<0;1", "\x1b[M!"}) {
    DecodeInput(decoder, begun, out);
    EXPECT_TRUE(InputPending(decoder)) << begun;
    FlushInput(decoder, out);
    EXPECT_FALSE(InputPending(decoder)) << begun;
  }
  // Complete input needs no pause: the final byte "A" ends the sequence, so nothing is pending
  // although no flush was made.
  DecodeInput(decoder, "a\x1b[A", out);
  EXPECT_FALSE(InputPending(decoder));
}

// A long paste of mixed text comes out key for key.
TEST(InputDecoder, LongPaste) {
  std::string text;
  std::string expected;
  // Three kinds of input take turns: a two-byte character, a plain letter and a three-byte
  // sequence. That makes 3334, 3333 and 3333 keys from 20000 bytes.
  for (int i = 0; i < 10000; ++i) {
    text += i % 3 == 0 ? "\xC3\xA9" : i % 3 == 1 ? "q" : "\x1b[C";
    // The choice by i % 3 has to match the one above it, since the two texts are built side by
    // side. The first word gets no space before it, as in Describe.
    expected += std::string(expected.empty() ? "" : " ") + (i % 3 == 0 ? "a130" : i % 3 == 1 ? "a113" : "x77");
  }
  EXPECT_EQ(Decode({text}), expected);
}

}  // namespace
