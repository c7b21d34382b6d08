// SPDX-License-Identifier: GPL-3.0-or-later
// The block expander as it was before it read from memory: byte by byte
// through a bit reader, each string spelt backwards through the prefix
// chain. Kept only to check that the expander gives the same bytes, the
// same results and the same end of block on any input, damaged or not.
// The file is modelled as bytes with a read position; reading past them
// gives the end-of-file value and does not move the position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ReferenceExpander {
  static constexpr int endCode = 4095;
  static constexpr int lastEntry = 4094;
  static constexpr int firstEntry = 256;
  static constexpr int chainLimit = 4000;
  static constexpr int tableEntries = 5021;

  std::vector<uint16_t> prefix = std::vector<uint16_t>(tableEntries);
  std::vector<uint8_t> suffix = std::vector<uint8_t>(tableEntries);
  uint8_t decodeStack[chainLimit + 1] = {};

  const std::vector<uint8_t>* bytes = nullptr;
  int64_t position = 0;

  int ReadByte() {
    if (position >= static_cast<int64_t>(bytes->size())) return -1;
    return (*bytes)[static_cast<size_t>(position++)];
  }

  struct BitReader {
    uint32_t accumulator = 0;
    int bitCount = 0;
    bool cutShort = false;
  };

  int ReadCode(BitReader& reader) {
    while (reader.bitCount <= 24) {
      int byte = ReadByte();
      if (byte < 0 && (reader.bitCount < 12 || (reader.accumulator >> 20) != endCode)) reader.cutShort = true;
      uint32_t bits = byte < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(byte);
      reader.accumulator |= bits << (24 - reader.bitCount);
      reader.bitCount += 8;
    }
    int code = static_cast<int>(reader.accumulator >> 20);
    reader.accumulator <<= 12;
    reader.bitCount -= 12;
    return code;
  }

  uint8_t* DecodeString(uint8_t* place, int code) {
    int steps = 0;
    while (code > 255) {
      *place++ = suffix[static_cast<size_t>(code)];
      code = prefix[static_cast<size_t>(code)];
      if (++steps >= chainLimit) return nullptr;
    }
    *place = static_cast<uint8_t>(code);
    return place;
  }

  // Expands the block at the position; the position afterwards is where
  // the expander leaves the file.
  long Expand(uint8_t* destination, size_t capacity) {
    BitReader reader;
    size_t written = 0;
    long result = 0;
    int old = ReadCode(reader);
    uint8_t character = static_cast<uint8_t>(old);
    if (capacity == 0) {
      result = -1;
    } else {
      destination[written++] = character;
      int next = firstEntry;
      for (;;) {
        int code = ReadCode(reader);
        if (code == endCode) break;
        uint8_t* place;
        if (code >= next) {
          decodeStack[0] = character;
          place = DecodeString(decodeStack + 1, old);
        } else {
          place = DecodeString(decodeStack, code);
        }
        if (!place) {
          result = -2;
          break;
        }
        character = *place;
        size_t length = static_cast<size_t>(place - decodeStack) + 1;
        if (length > capacity - written) {
          result = -1;
          break;
        }
        for (; place >= decodeStack; --place) destination[written++] = *place;
        if (next <= lastEntry) {
          prefix[static_cast<size_t>(next)] = static_cast<uint16_t>(old);
          suffix[static_cast<size_t>(next)] = character;
          ++next;
        }
        old = code;
      }
    }
    if (position > 0) --position;  // the step back; it fails at the start
    if (result == 0 && reader.cutShort) result = -1;
    return result < 0 ? result : static_cast<long>(written);
  }
};
