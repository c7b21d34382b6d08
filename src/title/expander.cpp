// SPDX-License-Identifier: GPL-3.0-or-later
// The block expander and its tables, alive from start-up to shutdown, and
// the compressor that writes the blocks it reads.
//
// Every dictionary string of a sound block is an earlier run of the output,
// so the expander keeps each entry's start and length in the output and
// copies it forwards. The prefix and suffix tables are still kept: a code
// that names an entry not defined in this block (a damaged block) is spelt
// through them, with whatever earlier blocks left there, as it always was.
#include "title/expander.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "platform/files.h"

namespace {

constexpr int endCode = 4095;
constexpr int lastEntry = 4094;
constexpr int firstEntry = 256;
constexpr int chainLimit = 4000;
constexpr int tableEntries = 5021;

// Where an entry's string stands in the output; length 0 for an entry whose
// string is not one (it goes through a code this block has not defined).
// A literal's run is its one byte and starts nowhere in particular.
// One word, so that an entry is written and read in one move: the first
// byte in bits 0..7, the length in 8..23, the start from bit 24.
struct Run {
  uint64_t bits;
  static Run Of(size_t start, size_t length, uint8_t first) {
    return Run{static_cast<uint64_t>(start) << 24 | static_cast<uint64_t>(length) << 8 | first};
  }
  size_t Start() const { return static_cast<size_t>(bits >> 24); }
  size_t Length() const { return static_cast<size_t>(bits >> 8 & 0xFFFF); }
  uint8_t First() const { return static_cast<uint8_t>(bits); }
};

uint16_t* prefix = nullptr;
uint8_t* suffix = nullptr;
Run* runs = nullptr;
uint8_t decodeStack[chainLimit + 1];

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

// The count of codes from the start that the reader takes without reading
// past count bytes: returning code k it has read 3k/2 + 4 bytes.
size_t WholeCodes(size_t count) { return count < 4 ? 0 : (2 * (count - 4) + 1) / 3 + 1; }

// Code k of the block, k below WholeCodes: two codes in every three bytes,
// highest bit first; the four bytes from the code's first lie in the input.
inline int CodeAt(const uint8_t* data, size_t k) {
  const uint8_t* place = data + k * 3 / 2;
  uint32_t bits = static_cast<uint32_t>(place[0]) << 24 | static_cast<uint32_t>(place[1]) << 16;
  return static_cast<int>(bits >> (20 - 4 * (k & 1)) & 0xFFF);
}

// Code k from the reader of the last few codes, which knows the input's end.
[[gnu::noinline]] int TailCode(std::optional<TailReader>& tail, const uint8_t* data, size_t available, size_t k) {
  if (!tail) tail.emplace(data, available, k);
  return tail->ReadCode();
}

// Spells out the string of code backwards from place through the tables;
// returns the place of its first byte, or null for a damaged block.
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
  if (prefix && suffix && runs) return true;
  if (!prefix) prefix = new (std::nothrow) uint16_t[tableEntries]();
  if (!suffix) suffix = new (std::nothrow) uint8_t[tableEntries]();
  if (!runs) {
    runs = new (std::nothrow) Run[tableEntries]();
    if (runs)
      for (int i = 0; i < firstEntry; ++i) runs[i] = Run::Of(0, 1, static_cast<uint8_t>(i));
  }
  return prefix && suffix && runs;
}

void StopExpander() {
  delete[] prefix;
  delete[] suffix;
  delete[] runs;
  prefix = nullptr;
  suffix = nullptr;
  runs = nullptr;
}

namespace {

// Moves count bytes of earlier output to to. The run ends at or before to,
// so nothing is read that this writes; up to 16 bytes past count are
// written where room allows, to be written again by the strings that follow.
inline void Append(uint8_t* to, const uint8_t* from, size_t count, size_t room) {
  if (room >= 17 && count <= 8) {
    std::memmove(to, from, 8);
  } else if (room >= 17 && count <= 16) {
    std::memmove(to, from, 16);
  } else {
    std::memmove(to, from, count);
  }
}

}  // namespace

long ExpandBlockInMemory(const uint8_t* data, size_t available, uint8_t* destination, size_t capacity,
                         size_t* bytesRead) {
  const size_t wholeCodes = WholeCodes(available);
  std::optional<TailReader> tail;
  size_t k = 0;  // codes read

  // The tables in locals: the output's bytes alias nothing the loop keeps.
  uint8_t* __restrict out = destination;
  Run* __restrict runTable = runs;
  uint16_t* __restrict prefixTable = prefix;
  uint8_t* __restrict suffixTable = suffix;
  size_t written = 0;
  long result = 0;
  int old = k < wholeCodes ? CodeAt(data, k) : TailCode(tail, data, available, k);
  ++k;
  if (capacity == 0) {
    result = blockUnreadable;
  } else {
    out[written++] = static_cast<uint8_t>(old);
    // The string of the previous code: where it stands, its first byte, and
    // whether it is the string the tables spell for that code.
    size_t oldStart = 0;
    size_t oldLength = 1;
    uint8_t oldFirst = static_cast<uint8_t>(old);
    bool oldSound = old < firstEntry;
    int next = firstEntry;
    // Takes one code after the first; 0, or the result that ends the block.
    auto take = [&](int code) __attribute__((always_inline))->long {
      size_t start = written;
      size_t room = capacity - written;
      bool sound;
      uint8_t first;
      Run run = runTable[code];
      if (code < next && run.Length() != 0) {
        // A literal's run is its one byte, the first byte, written on its
        // own: the copy after it moves nothing that counts.
        if (run.Length() > room) return blockUnreadable;
        first = run.First();
        out[written] = first;
        Append(out + written + 1, out + run.Start() + 1, run.Length() - 1, room - 1);
        written += run.Length();
        sound = true;
      } else if (code >= next && oldSound) {
        // The entry being defined: the previous string and its first byte.
        if (oldLength + 1 > room) return blockUnreadable;
        Append(out + written, out + oldStart, oldLength, room);
        written += oldLength;
        out[written++] = oldFirst;
        first = oldFirst;
        sound = code == next;
      } else {
        uint8_t* place;
        if (code >= next) {
          decodeStack[0] = oldFirst;
          place = DecodeString(decodeStack + 1, old);
        } else {
          place = DecodeString(decodeStack, code);
        }
        if (!place) return blockDamaged;
        if (static_cast<size_t>(place - decodeStack) + 1 > room) return blockUnreadable;
        first = *place;
        for (; place >= decodeStack; --place) out[written++] = *place;
        sound = false;
      }
      if (next <= lastEntry) {
        prefixTable[next] = static_cast<uint16_t>(old);
        suffixTable[next] = first;
        runTable[next] = Run{Run::Of(oldStart, oldLength + 1, oldFirst).bits & (uint64_t{0} - oldSound)};
        ++next;
      }
      old = code;
      oldStart = start;
      oldLength = written - start;
      oldFirst = first;
      oldSound = sound;
      return 0;
    };
    // Two codes in every three bytes, at fixed shifts, while the input holds
    // them whole; the odd code after the first comes alone.
    for (;;) {
      if (k % 2 == 1 || k + 2 > wholeCodes) {
        int code = k < wholeCodes ? CodeAt(data, k) : TailCode(tail, data, available, k);
        ++k;
        if (code == endCode || (result = take(code)) != 0) break;
        continue;
      }
      const uint8_t* place = data + k / 2 * 3;
      int even = place[0] << 4 | place[1] >> 4;
      int odd = (place[1] & 0x0F) << 8 | place[2];
      ++k;
      if (even == endCode || (result = take(even)) != 0) break;
      ++k;
      if (odd == endCode || (result = take(odd)) != 0) break;
    }
  }
  if (result == 0 && tail && tail->cutShort) result = blockUnreadable;
  if (bytesRead) *bytesRead = tail ? tail->place : (k - 1) * 3 / 2 + 4;
  return result < 0 ? result : static_cast<long>(written);
}

long ExpandBlock(FileStream* file, uint8_t* destination, size_t capacity) {
  // The reader never takes more than 3/2 of capacity codes' worth of bytes
  // before it stops: every code after the first adds a byte at least.
  size_t window = capacity > SIZE_MAX / 4 ? SIZE_MAX / 2 : capacity + capacity / 2 + 5;
  int64_t start = FilePosition(file);
  const uint8_t* data = nullptr;
  size_t available = ViewBytes(file, window, &data);
  size_t bytesRead = 0;
  long result = ExpandBlockInMemory(data, available, destination, capacity, &bytesRead);
  // The reader takes one byte past the block; the step back over it fails
  // at the start of the file.
  int64_t end = start + static_cast<int64_t>(bytesRead);
  SeekAbsolute(file, end > 0 ? end - 1 : end);
  return result;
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
