// The block expander and its tables, alive from start-up to shutdown, and
// the compressor that writes the blocks it reads.
#include "title/expander.h"

#include <algorithm>
#include <new>

#include "platform/files.h"

namespace {

constexpr int endCode = 4095;
constexpr int lastEntry = 4094;
constexpr int firstEntry = 256;
constexpr int chainLimit = 4000;
constexpr int tableEntries = 5021;

uint16_t* prefix = nullptr;
uint8_t* suffix = nullptr;
uint8_t decodeStack[chainLimit + 1];

struct BitReader {
  FileStream* file;
  uint32_t accumulator = 0;
  int bitCount = 0;
  bool cutShort = false;  // the file ended inside the block
};

int ReadCode(BitReader& reader) {
  while (reader.bitCount <= 24) {
    int byte = ReadByte(reader.file);
    // A whole block has its end code complete when the file ends after it.
    if (byte < 0 && (reader.bitCount < 12 || (reader.accumulator >> 20) != endCode)) reader.cutShort = true;
    // At the end of the file the byte and every bit above it read as ones,
    // so the end code comes out whatever was pending.
    uint32_t bits = byte < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(byte);
    reader.accumulator |= bits << (24 - reader.bitCount);
    reader.bitCount += 8;
  }
  int code = static_cast<int>(reader.accumulator >> 20);
  reader.accumulator <<= 12;
  reader.bitCount -= 12;
  return code;
}

// Spells out the string of code backwards from start; returns the place of
// its first byte, or null for a damaged block.
uint8_t* DecodeString(uint8_t* place, int code) {
  int steps = 0;
  while (code > 255) {
    *place++ = suffix[code];
    code = prefix[code];
    if (++steps >= chainLimit) return nullptr;
  }
  *place = static_cast<uint8_t>(code);
  return place;
}

}  // namespace

bool StartExpander() {
  if (prefix && suffix) return true;
  if (!prefix) prefix = new (std::nothrow) uint16_t[tableEntries]();
  if (!suffix) suffix = new (std::nothrow) uint8_t[tableEntries]();
  return prefix && suffix;
}

void StopExpander() {
  delete[] prefix;
  delete[] suffix;
  prefix = nullptr;
  suffix = nullptr;
}

namespace {

// Where the expanded bytes go: a buffer of fixed size, or a vector that grows
// as the block decodes, so a size the file merely states is never taken in
// advance.
struct Output {
  uint8_t* fixed = nullptr;
  std::vector<char>* grown = nullptr;
  size_t capacity = 0;
  size_t written = 0;
  // Room for length more bytes; null when they would pass the capacity.
  uint8_t* Room(size_t length) {
    if (length > capacity - written) return nullptr;
    if (!grown) return fixed + written;
    if (grown->size() < written + length) grown->resize(std::max(written + length, std::min(capacity, 2 * grown->size())));
    return reinterpret_cast<uint8_t*>(grown->data()) + written;
  }
};

long Expand(FileStream* file, Output& out) {
  BitReader reader{file};
  long result = 0;
  int old = ReadCode(reader);
  uint8_t character = static_cast<uint8_t>(old);
  if (uint8_t* first = out.Room(1); !first) {
    result = blockUnreadable;
  } else {
    *first = character;
    ++out.written;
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
        result = blockDamaged;
        break;
      }
      character = *place;
      size_t length = static_cast<size_t>(place - decodeStack) + 1;
      uint8_t* room = out.Room(length);
      if (!room) {
        result = blockUnreadable;
        break;
      }
      for (; place >= decodeStack; --place) *room++ = *place;
      out.written += length;
      if (next <= lastEntry) {
        prefix[next] = static_cast<uint16_t>(old);
        suffix[next] = character;
        ++next;
      }
      old = code;
    }
  }
  SeekRelative(file, -1);
  if (result == 0 && reader.cutShort) result = blockUnreadable;
  return result < 0 ? result : static_cast<long>(out.written);
}

}  // namespace

long ExpandBlock(FileStream* file, uint8_t* destination, size_t capacity) {
  Output out{destination, nullptr, capacity};
  return Expand(file, out);
}

long ExpandGrowingBlock(FileStream* file, std::vector<char>& destination, size_t capacity) {
  destination.clear();
  Output out{nullptr, &destination, capacity};
  long result = Expand(file, out);
  destination.resize(out.written);
  return result;
}

size_t LongestExpansion(int64_t compressedBytes) {
  if (compressedBytes <= 0) return 0;
  // Every 12 bits are one code, and no code spells more than the chain
  // limit and one byte.
  return (static_cast<size_t>(compressedBytes) * 8 / 12 + 1) * (chainLimit + 1);
}

std::vector<uint8_t> PackCodes(std::vector<int> codes) {
  codes.push_back(0);  // the trailing code; only its whole bytes are kept
  std::vector<uint8_t> out;
  uint32_t pending = 0;  // bits not yet written, highest first
  int pendingBits = 0;
  for (int code : codes) {
    pending = (pending << 12) | static_cast<uint32_t>(code);
    pendingBits += 12;
    while (pendingBits >= 8) {
      out.push_back(static_cast<uint8_t>(pending >> (pendingBits - 8)));
      pendingBits -= 8;
    }
    pending &= (1u << pendingBits) - 1;
  }
  return out;
}

std::vector<uint8_t> CompressBlock(std::string_view data) {
  if (data.empty()) data = std::string_view("\0", 1);
  std::vector<int> codes;
  // The dictionary: code of a string and the next byte -> code of the longer
  // string, 0 while undefined. It is kept from block to block and only the
  // entries a block set are cleared after it: clearing all 2 MiB for every
  // block made a Title of small blocks slow to build.
  static std::vector<uint16_t> dictionary(static_cast<size_t>(endCode) * 256);
  std::vector<size_t> defined;
  int next = firstEntry;
  int current = static_cast<uint8_t>(data[0]);
  for (size_t i = 1; i < data.size(); ++i) {
    uint8_t byte = static_cast<uint8_t>(data[i]);
    size_t index = static_cast<size_t>(current) * 256 + byte;
    if (dictionary[index] != 0) {
      current = dictionary[index];
      continue;
    }
    codes.push_back(current);
    if (next <= lastEntry) {
      dictionary[index] = static_cast<uint16_t>(next++);
      defined.push_back(index);
    }
    current = byte;
  }
  for (size_t index : defined) dictionary[index] = 0;
  codes.push_back(current);
  codes.push_back(endCode);
  return PackCodes(std::move(codes));
}
