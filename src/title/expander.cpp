// The block expander and its tables, alive from start-up to shutdown, and
// the compressor that writes the blocks it reads.
//
// Every dictionary string of a sound block is an earlier run of the output,
// so the expander keeps each entry's start and length in the output and
// copies it forwards. The prefix and suffix tables are still kept: a code
// that names an entry not defined in this block (a damaged block) is spelt
// through them, with whatever earlier blocks left there, as it always was.
#include "title/expander.h"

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
struct Run {
  uint32_t start;
  uint16_t length;
  uint8_t first;  // the string's first byte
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

// Every byte value followed by room to copy 16 bytes from any of them.
struct Literals {
  uint8_t bytes[256 + 16];
  constexpr Literals() : bytes() {
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
  }
};
constexpr Literals literals;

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
  if (!runs) runs = new (std::nothrow) Run[tableEntries]();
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

// One block's expansion: the output so far and the string of the previous
// code, where it stands and whether it is the string the tables spell for
// that code.
struct Expansion {
  uint8_t* destination;
  size_t capacity;
  size_t written = 0;
  int old = 0;
  size_t oldStart = 0;
  size_t oldLength = 1;
  uint8_t oldFirst = 0;
  bool oldSound = true;
  int next = firstEntry;

  // Copies count bytes from from to the end of the output. A run of earlier
  // output ends at or before the end, so nothing is read that this writes;
  // up to 16 bytes past the count may be written where the area has room.
  void Append(const uint8_t* from, size_t count) {
    uint8_t* to = destination + written;
    // One move of 8 or 16 bytes; the bytes past count are written again later.
    if (capacity - written >= 16 && count <= 8) {
      std::memmove(to, from, 8);
    } else if (capacity - written >= 16 && count <= 16) {
      std::memmove(to, from, 16);
    } else if (count <= 16) {
      for (size_t i = 0; i < count; ++i) to[i] = from[i];
    } else {
      std::memcpy(to, from, count);
    }
    written += count;
  }

  // Takes one code after the first; 0, or the result that ends the block.
  long Take(int code) {
    size_t start = written;
    bool sound;
    uint8_t first;
    Run run = code < firstEntry ? Run{static_cast<uint32_t>(code), 1, static_cast<uint8_t>(code)} : runs[code];
    if (code < next && run.length != 0) {
      if (run.length > capacity - written) return blockUnreadable;
      Append(code < firstEntry ? literals.bytes + code : destination + run.start, run.length);
      first = run.first;
      sound = true;
    } else if (code >= next && oldSound) {
      // The entry being defined: the previous string and its first byte.
      if (oldLength + 1 > capacity - written) return blockUnreadable;
      Append(destination + oldStart, oldLength);
      destination[written++] = oldFirst;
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
      if (static_cast<size_t>(place - decodeStack) + 1 > capacity - written) return blockUnreadable;
      first = *place;
      for (; place >= decodeStack; --place) destination[written++] = *place;
      sound = false;
    }
    if (next <= lastEntry) {
      prefix[next] = static_cast<uint16_t>(old);
      suffix[next] = first;
      runs[next] = oldSound ? Run{static_cast<uint32_t>(oldStart), static_cast<uint16_t>(oldLength + 1), oldFirst}
                            : Run{0, 0, 0};
      ++next;
    }
    old = code;
    oldStart = start;
    oldLength = written - start;
    oldFirst = first;
    oldSound = sound;
    return 0;
  }
};

}  // namespace

long ExpandBlockInMemory(const uint8_t* data, size_t available, uint8_t* destination, size_t capacity,
                         size_t* bytesRead) {
  const size_t wholeCodes = WholeCodes(available);
  std::optional<TailReader> tail;
  size_t k = 0;  // codes read
  auto tailCode = [&]() {
    if (!tail) tail.emplace(data, available, k);
    ++k;
    return tail->ReadCode();
  };

  Expansion expansion{destination, capacity};
  long result = 0;
  int first = wholeCodes > 0 ? CodeAt(data, k++) : tailCode();
  if (capacity == 0) {
    result = blockUnreadable;
  } else {
    destination[expansion.written++] = static_cast<uint8_t>(first);
    expansion.old = first;
    expansion.oldFirst = static_cast<uint8_t>(first);
    expansion.oldSound = first < firstEntry;
    for (;;) {
      int code = k < wholeCodes ? CodeAt(data, k++) : tailCode();
      if (code == endCode) break;
      result = expansion.Take(code);
      if (result != 0) break;
    }
  }
  if (result == 0 && tail && tail->cutShort) result = blockUnreadable;
  if (bytesRead) *bytesRead = tail ? tail->place : (k - 1) * 3 / 2 + 4;
  return result < 0 ? result : static_cast<long>(expansion.written);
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
  // string, 0 while undefined.
  std::vector<uint16_t> dictionary(static_cast<size_t>(endCode) * 256);
  int next = firstEntry;
  int current = static_cast<uint8_t>(data[0]);
  for (size_t i = 1; i < data.size(); ++i) {
    uint8_t byte = static_cast<uint8_t>(data[i]);
    uint16_t& entry = dictionary[static_cast<size_t>(current) * 256 + byte];
    if (entry != 0) {
      current = entry;
      continue;
    }
    codes.push_back(current);
    if (next <= lastEntry) entry = static_cast<uint16_t>(next++);
    current = byte;
  }
  codes.push_back(current);
  codes.push_back(endCode);
  return PackCodes(std::move(codes));
}
