// SPDX-License-Identifier: GPL-3.0-or-later
// The block expander and its tables, alive from start-up to shutdown, and
// the compressor that writes the blocks it reads.
//
// Every dictionary string of a sound block is an earlier run of the output
// or a literal, so the expander keeps for each entry where its string
// stands and how long it is, and copies it forwards with one 16-byte move
// that may write past the string: the strings that follow write over the
// excess. The prefix and suffix of every entry are still written,
// because a damaged block (a code this block has not defined, or a first
// code that is not a literal) is expanded again from its start by the
// exact algorithm, which spells such codes through them with whatever
// earlier blocks left there.
//
// A block that is only checked (its length and its count of NUL-ended
// strings) keeps per entry only its length, its count of NULs and its first
// and last bytes, and writes no output unless it has to be expanded exactly.
#include "title/expander.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>

#include "platform/module_reset.h"
#include "platform/files.h"

namespace {

constexpr int endCode = 4095;
constexpr int lastEntry = 4094;
constexpr int firstEntry = 256;
constexpr int chainLimit = 4000;
constexpr int tableEntries = 5021;
constexpr size_t moveBytes = 16;  // what one over-copying move writes

// Where an entry's string stands (in the output, or in literalBytes) and
// how long it is.
struct Entry {
  const uint8_t* from;
  size_t length;
};

// Each entry's prefix code in the low 16 bits and its suffix byte above,
// written with one store and read from one place.
uint32_t* links = nullptr;
inline uint32_t Link(int prefixCode, uint8_t suffixByte) {
  return static_cast<uint32_t>(prefixCode) | uint32_t{suffixByte} << 16;
}
inline uint8_t Suffix(uint32_t link) { return static_cast<uint8_t>(link >> 16); }
Entry* entries = nullptr;
// What a check needs of an entry's string, in one word that adds up: its
// length in the low 32 bits, its count of NULs in the next 24 and its first
// byte in the top 8, where what the first bytes add up to falls off the top.
// Its last byte is its suffix.
uint64_t* shapes = nullptr;
constexpr uint64_t oneNul = uint64_t{1} << 32;
constexpr uint64_t nulCounts = 0xFFFFFF;  // after the shift by 32
// The most room a check adds up in shapes: the NULs of that many bytes
// stay below the first bytes.
constexpr size_t checkedRoom = nulCounts;
uint8_t decodeStack[chainLimit + 1];
// Byte i at place i, and room for a move that starts at the last one.
uint8_t literalBytes[256 + moveBytes];

// The bit reader near the end of the input, where what it reads past the
// last byte matters: that byte and every bit above it read as ones, so the
// end code comes out whatever was pending, and a block whose end code was
// not complete before the end is cut short.
struct TailReader {
  const uint8_t* data;
  size_t available;
  size_t place;  // bytes taken from data
  uint32_t accumulator = 0;
  int bitCount = 0;
  bool cutShort = false;

  // The reader as it stands before code k, all of whose earlier reads lay
  // inside the input.
  TailReader(const uint8_t* bytes, size_t count, size_t k) : data(bytes), available(count), place(k * 3 / 2) {
    if (k % 2 == 1) {
      accumulator = static_cast<uint32_t>(data[place++] & 0x0F) << 28;
      bitCount = 4;
    }
  }

  int ReadCode() {
    while (bitCount <= 24) {
      bool atEnd = place >= available;
      if (atEnd && (bitCount < 12 || (accumulator >> 20) != endCode)) cutShort = true;
      uint32_t bits = atEnd ? 0xFFFFFFFFu : data[place++];
      accumulator |= bits << (24 - bitCount);
      bitCount += 8;
    }
    int code = static_cast<int>(accumulator >> 20);
    accumulator <<= 12;
    bitCount -= 12;
    return code;
  }
};

// The codes of one block in order, as the old byte-at-a-time reader took
// them: returning code k it has read 3k/2 + 4 bytes.
struct CodeReader {
  const uint8_t* data;
  size_t available;
  size_t wholeCodes;  // the codes whose four bytes from their first lie in the input
  std::optional<TailReader> tail;

  CodeReader(const uint8_t* bytes, size_t count)
      : data(bytes), available(count), wholeCodes(count < 4 ? 0 : (2 * (count - 4) + 1) / 3 + 1) {}

  // Code k, k below wholeCodes: two codes in every three bytes, highest bit first.
  int WholeCode(size_t k) const {
    const uint8_t* place = data + k * 3 / 2;
    uint32_t bits = static_cast<uint32_t>(place[0]) << 24 | static_cast<uint32_t>(place[1]) << 16;
    return static_cast<int>(bits >> (20 - 4 * (k & 1)) & 0xFFF);
  }
  // Code k; past the whole codes, k follows the code read before.
  int Code(size_t k) { return k < wholeCodes ? WholeCode(k) : TailCode(k); }
  [[gnu::noinline]] int TailCode(size_t k) {
    if (!tail) tail.emplace(data, available, k);
    return tail->ReadCode();
  }
  // The bytes taken when code k was the last one read.
  size_t BytesTaken(size_t k) const { return tail ? tail->place : k * 3 / 2 + 4; }
  bool CutShort() const { return tail && tail->cutShort; }
};

// Codes k .. k+3 (k even), unpacked from one 64-bit load: they lie in the
// input whenever k + 3 is below the whole codes.
inline uint64_t FourCodes(const uint8_t* data, size_t k) {
  uint64_t bits;
  std::memcpy(&bits, data + k / 2 * 3, sizeof bits);
  if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) bits = __builtin_bswap64(bits);
  return bits;
}

// Copies a sound string of length bytes to to; from + length lies at or
// before to, or in literalBytes. With room to spare the copy is whole moves
// of 16 bytes, reading and writing up to 15 bytes past the string.
inline void CopyString(uint8_t* to, const uint8_t* from, size_t length, size_t room) {
  if (length + moveBytes - 1 <= room) {
    for (size_t done = 0; done < length; done += moveBytes) std::memmove(to + done, from + done, moveBytes);
  } else {
    std::memmove(to, from, length);
  }
}

// Spells out the string of code backwards from place through the tables;
// returns the place of its first byte, or null for a damaged block.
uint8_t* DecodeString(uint8_t* place, int code) {
  int steps = 0;
  while (code > 255) {
    uint32_t link = links[code];
    *place++ = Suffix(link);
    code = static_cast<int>(link & 0xFFFF);
    if (++steps >= chainLimit) return nullptr;
  }
  *place = static_cast<uint8_t>(code);
  return place;
}

// What the sound expansion answers for a block it leaves to the exact one.
constexpr long blockNotSound = -3;

// A block expanded by the entries' runs; blockNotSound at the first code
// that is not a string of this block's own output. *lastCode gets the
// index of the last code read.
long ExpandSound(CodeReader& reader, uint8_t* out, size_t capacity, size_t* lastCode) {
  int old = reader.Code(0);
  *lastCode = 0;
  if (capacity == 0) return blockUnreadable;
  if (old >= firstEntry) return blockNotSound;
  Entry* __restrict table = entries;
  uint32_t* __restrict linkTable = links;
  uint8_t* to = out;
  uint8_t* const end = out + capacity;
  *to = static_cast<uint8_t>(old);
  const uint8_t* oldFrom = to++;
  size_t oldLength = 1;
  int next = firstEntry;
  size_t k = 1;  // codes read
  for (;;) {
    // Four codes from one load, while they lie in the input, the dictionary
    // has room for four entries and the area for four moves: then only a
    // string longer than a move, or a code not yet defined, stops them.
    if (k % 2 == 0 && k + 4 <= reader.wholeCodes && next + 4 <= endCode &&
        static_cast<size_t>(end - to) >= 4 * moveBytes) {
      uint64_t bits = FourCodes(reader.data, k);
      // Takes the code at shift; false, taking nothing, when it needs the checks.
      auto take = [&](int shift) __attribute__((always_inline)) {
        int code = static_cast<int>(bits >> shift & 0xFFF);
        if (code >= next) return false;
        Entry entry = table[code];
        if (entry.length > moveBytes) return false;
        std::memmove(to, entry.from, moveBytes);
        table[next] = Entry{oldFrom, oldLength + 1};
        linkTable[next] = Link(old, *entry.from);
        ++next;
        old = code;
        oldFrom = to;
        oldLength = entry.length;
        to += entry.length;
        return true;
      };
      if (take(52) && take(40) && take(28) && take(16)) {
        k += 4;
        continue;
      }
      // Every code after the first has defined an entry so far.
      k = static_cast<size_t>(next - firstEntry) + 1;
    }
    // One code, with every check.
    int code = reader.Code(k);
    *lastCode = k++;
    if (code == endCode) break;
    size_t room = static_cast<size_t>(end - to);
    uint8_t first;
    size_t length;
    if (code < next) {
      Entry entry = table[code];
      length = entry.length;
      if (length > room) return blockUnreadable;
      first = *entry.from;
      CopyString(to, entry.from, length, room);
    } else if (code == next) {
      // The entry being defined: the previous string and its first byte.
      length = oldLength + 1;
      if (length > room) return blockUnreadable;
      first = *oldFrom;
      CopyString(to, oldFrom, oldLength, room);
      to[oldLength] = first;
    } else {
      return blockNotSound;
    }
    if (next <= lastEntry) {
      table[next] = Entry{oldFrom, oldLength + 1};
      linkTable[next] = Link(old, first);
      ++next;
    }
    old = code;
    oldFrom = to;
    oldLength = length;
    to += length;
  }
  return to - out;
}

// A block expanded as the expander always did: each string spelt backwards
// through the prefix chain, undefined codes through what earlier blocks left.
long ExpandExact(CodeReader& reader, uint8_t* out, size_t capacity, size_t* lastCode) {
  int old = reader.Code(0);
  *lastCode = 0;
  if (capacity == 0) return blockUnreadable;
  uint8_t character = static_cast<uint8_t>(old);
  size_t written = 0;
  out[written++] = character;
  int next = firstEntry;
  for (size_t k = 1;; ++k) {
    int code = reader.Code(k);
    *lastCode = k;
    if (code == endCode) break;
    uint8_t* place;
    if (code >= next) {
      decodeStack[0] = character;
      place = DecodeString(decodeStack + 1, old);
    } else {
      place = DecodeString(decodeStack, code);
    }
    if (!place) return blockDamaged;
    character = *place;
    if (static_cast<size_t>(place - decodeStack) + 1 > capacity - written) return blockUnreadable;
    for (; place >= decodeStack; --place) out[written++] = *place;
    if (next <= lastEntry) {
      links[next] = Link(old, character);
      ++next;
    }
    old = code;
  }
  return static_cast<long>(written);
}

// The shape of a literal.
constexpr uint64_t LiteralShape(uint8_t byte) { return 1 | (byte == 0 ? oneNul : 0) | uint64_t{byte} << 56; }

// The shape of the string of an entry defined after the string old: old and
// the first byte of the string that follows it.
inline uint64_t Extended(uint64_t old, uint8_t following) {
  // What one more byte adds to a shape, by the byte: a load, where a test
  // of the byte took four steps.
  static constexpr auto growth = [] {
    std::array<uint64_t, 256> table{};
    for (size_t byte = 0; byte < table.size(); ++byte) table[byte] = 1 + (byte == 0 ? oneNul : 0);
    return table;
  }();
  return old + growth[following];
}

// A block checked by the entries' shapes, as ExpandSound expands it: the
// same result, the same last code and the same prefix and suffix entries,
// without writing the output. *strings gets the count of its strings.
// capacity is at most checkedRoom, so the low half of the sum of shapes
// is the length so far. Kept out of its caller, where its state did not
// fit the registers.
[[gnu::noinline]] long CheckSound(CodeReader& reader, size_t capacity, size_t* lastCode, size_t* strings) {
  int old = reader.Code(0);
  *lastCode = 0;
  if (capacity == 0) return blockUnreadable;
  if (old >= firstEntry) return blockNotSound;
  uint64_t* __restrict table = shapes;
  uint32_t* __restrict linkTable = links;
  uint64_t oldShape = table[old];
  uint64_t sum = oldShape;  // the lengths and the counts of NULs so far
  int next = firstEntry;
  size_t k = 1;  // codes read
  // Takes a code that names a defined entry (or the one being defined);
  // false, taking nothing, when its string is longer than the room left.
  auto take = [&](int code, uint64_t shape, bool roomForEntry) __attribute__((always_inline)) {
    uint64_t grown = sum + shape;
    if (static_cast<uint32_t>(grown) > capacity) return false;
    uint8_t first = static_cast<uint8_t>(shape >> 56);
    if (roomForEntry || next <= lastEntry) {
      table[next] = Extended(oldShape, first);
      linkTable[next] = Link(old, first);
      ++next;
    }
    old = code;
    oldShape = shape;
    sum = grown;
    return true;
  };
  for (;;) {
    // Four codes from one load, while they lie in the input and the
    // dictionary has room for four entries: then only a code not yet
    // defined, or a string longer than the room left, stops them.
    if (k % 2 == 0 && k + 4 <= reader.wholeCodes && next + 4 <= endCode) {
      uint64_t bits = FourCodes(reader.data, k);
      auto takeAt = [&](int shift) __attribute__((always_inline)) {
        int code = static_cast<int>(bits >> shift & 0xFFF);
        return code < next && take(code, table[code], true);
      };
      if (takeAt(52) && takeAt(40) && takeAt(28) && takeAt(16)) {
        k += 4;
        continue;
      }
      k = static_cast<size_t>(next - firstEntry) + 1;
    }
    int code = reader.Code(k);
    *lastCode = k++;
    if (code == endCode) break;
    if (code > next) return blockNotSound;
    uint64_t shape = code < next ? table[code] : Extended(oldShape, static_cast<uint8_t>(oldShape >> 56));
    if (!take(code, shape, false)) return blockUnreadable;
  }
  uint8_t last = old < firstEntry ? static_cast<uint8_t>(old) : Suffix(linkTable[old]);
  *strings = static_cast<size_t>(sum >> 32 & nulCounts) + (last != 0);
  return static_cast<long>(static_cast<uint32_t>(sum));
}

// Runs the sound pass on the block at data and, when it is not sound, the
// exact expansion into area; then whether the block was cut short, and the
// bytes taken.
template <class SoundPass>
long RunBlockInMemory(const uint8_t* data, size_t available, uint8_t* area, size_t capacity, size_t* bytesRead,
                      SoundPass sound) {
  CodeReader reader(data, available);
  size_t lastCode = 0;
  long result = sound(reader, &lastCode);
  if (result == blockNotSound) {
    reader.tail.reset();
    result = ExpandExact(reader, area, capacity, &lastCode);
  }
  if (result >= 0 && reader.CutShort()) result = blockUnreadable;
  if (bytesRead) *bytesRead = reader.BytesTaken(lastCode);
  return result;
}

// Runs inMemory on the block at the file's position, and leaves the file at
// the first byte after the block.
template <class InMemory>
long RunBlock(FileStream* file, size_t capacity, InMemory inMemory) {
  // The reader never takes more than 3/2 of capacity codes' worth of bytes
  // before it stops: every code after the first adds a byte at least.
  size_t window = capacity > SIZE_MAX / 4 ? SIZE_MAX / 2 : capacity + capacity / 2 + 5;
  int64_t start = FilePosition(file);
  const uint8_t* data = nullptr;
  size_t available = ViewBytes(file, window, &data);
  size_t bytesRead = 0;
  long result = inMemory(data, available, &bytesRead);
  // The reader takes one byte past the block; the step back over it fails
  // at the start of the file.
  int64_t end = start + static_cast<int64_t>(bytesRead);
  SeekAbsolute(file, end > 0 ? end - 1 : end);
  return result;
}

}  // namespace

bool StartExpander() {
  if (links && entries && shapes) return true;
  if (!links) links = new (std::nothrow) uint32_t[tableEntries]();
  if (!entries) {
    entries = new (std::nothrow) Entry[tableEntries]();
    for (int i = 0; i < firstEntry; ++i) literalBytes[i] = static_cast<uint8_t>(i);
    if (entries)
      for (int i = 0; i < firstEntry; ++i) entries[i] = Entry{literalBytes + i, 1};
  }
  if (!shapes) {
    shapes = new (std::nothrow) uint64_t[tableEntries]();
    if (shapes)
      for (int i = 0; i < firstEntry; ++i) shapes[i] = LiteralShape(static_cast<uint8_t>(i));
  }
  return links && entries && shapes;
}

void StopExpander() {
  delete[] links;
  delete[] entries;
  delete[] shapes;
  links = nullptr;
  entries = nullptr;
  shapes = nullptr;
}
QV_RESET_ENTRY constexpr ModuleReset expanderReset{1, StopExpander};

long ExpandBlockInMemory(const uint8_t* data, size_t available, uint8_t* destination, size_t capacity,
                         size_t* bytesRead) {
  return RunBlockInMemory(data, available, destination, capacity, bytesRead, [&](CodeReader& reader, size_t* lastCode) {
    return ExpandSound(reader, destination, capacity, lastCode);
  });
}

long ExpandBlock(FileStream* file, uint8_t* destination, size_t capacity) {
  return RunBlock(file, capacity, [&](const uint8_t* data, size_t available, size_t* bytesRead) {
    return ExpandBlockInMemory(data, available, destination, capacity, bytesRead);
  });
}

long CheckBlockInMemory(const uint8_t* data, size_t available, uint8_t* area, size_t capacity, size_t* bytesRead,
                        size_t* strings) {
  // Whether the shapes give the count of strings; otherwise it is counted
  // in what was expanded into the area.
  bool checked = capacity <= checkedRoom;
  long result = RunBlockInMemory(data, available, area, capacity, bytesRead, [&](CodeReader& reader, size_t* lastCode) {
    if (!checked) return ExpandSound(reader, area, capacity, lastCode);
    long sound = CheckSound(reader, capacity, lastCode, strings);
    checked = sound != blockNotSound;
    return sound;
  });
  if (result < 0) {
    *strings = 0;
  } else if (!checked) {
    size_t length = static_cast<size_t>(result);
    *strings = static_cast<size_t>(std::count(area, area + length, 0)) + (area[length - 1] != 0);
  }
  return result;
}

long CheckBlock(FileStream* file, uint8_t* area, size_t capacity, size_t* strings) {
  return RunBlock(file, capacity, [&](const uint8_t* data, size_t available, size_t* bytesRead) {
    return CheckBlockInMemory(data, available, area, capacity, bytesRead, strings);
  });
}

long ExpandGrowingBlock(FileStream* file, std::vector<char>& destination, size_t capacity) {
  // The room doubles until the block fits or the capacity is reached, so a
  // size the file merely states is never taken in advance.
  int64_t start = FilePosition(file);
  size_t room = std::min<size_t>(capacity, 1 << 16);
  for (;;) {
    destination.resize(room);
    long result = ExpandBlock(file, reinterpret_cast<uint8_t*>(destination.data()), room);
    if (result != blockUnreadable || room == capacity) {
      destination.resize(result < 0 ? 0 : static_cast<size_t>(result));
      return result;
    }
    room = capacity / 2 < room ? capacity : room * 2;
    SeekAbsolute(file, start);
  }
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
