// SPDX-License-Identifier: GPL-3.0-or-later
// SHA-256 as FIPS 180-4 defines it, and git's blob ids over SHA-1.
#include "file_digest.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/files.h"
#include "sha1.h"

namespace {

// Computes the SHA-256 of bytes or of a file, and the git blob id of a file. AddToSha256 collects
// bytes in the digest's 64-byte block and has CompressBlock mix each full block into the state;
// FinishSha256 pads the rest and writes the state as hexadecimal. FileSha256 feeds a file through
// in pieces, while FileGitBlobId holds all of it in memory.
constexpr uint32_t roundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// bits must be from 1 to 31, as a shift by 32 is undefined.
uint32_t RotateRight(uint32_t value, int bits) { return (value >> bits) | (value << (32 - bits)); }

void CompressBlock(uint32_t state[8], const uint8_t block[64]) {
  uint32_t schedule[64];
  // The words are big-endian whatever the machine's own byte order.
  for (int i = 0; i < 16; ++i)
    schedule[i] = static_cast<uint32_t>(block[4 * i]) << 24 | static_cast<uint32_t>(block[4 * i + 1]) << 16 |
                  static_cast<uint32_t>(block[4 * i + 2]) << 8 | block[4 * i + 3];
  for (int i = 16; i < 64; ++i) {
    uint32_t s0 = RotateRight(schedule[i - 15], 7) ^ RotateRight(schedule[i - 15], 18) ^ (schedule[i - 15] >> 3);
    uint32_t s1 = RotateRight(schedule[i - 2], 17) ^ RotateRight(schedule[i - 2], 19) ^ (schedule[i - 2] >> 10);
    schedule[i] = schedule[i - 16] + s0 + schedule[i - 7] + s1;
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4], f = state[5], g = state[6],
           h = state[7];
  for (int i = 0; i < 64; ++i) {
    uint32_t t1 = h + (RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25)) + ((e & f) ^ (~e & g)) +
                  roundConstants[i] + schedule[i];
    uint32_t t2 = (RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // The block's result is added to the old state, modulo 2^32, which chains each block to those
  // before it.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

}  // namespace

void AddToSha256(Sha256& digest, const void* bytes, size_t count) {
  const uint8_t* next = static_cast<const uint8_t*>(bytes);
  digest.totalBytes += count;
  while (count > 0) {
    // Takes no more than the block has room for, so input may be split anywhere without changing
    // the digest.
    size_t take = std::min(count, sizeof digest.block - digest.blockUsed);
    std::copy(next, next + take, digest.block + digest.blockUsed);
    digest.blockUsed += take;
    next += take;
    count -= take;
    if (digest.blockUsed == sizeof digest.block) {
      CompressBlock(digest.state, digest.block);
      digest.blockUsed = 0;
    }
  }
}

// The padding goes through the digest itself, so a digest can be finished only once and takes no
// more bytes afterwards.
std::string FinishSha256(Sha256& digest) {
  // Read before the padding is added, because AddToSha256 counts those bytes too.
  uint64_t bits = digest.totalBytes * 8;
  uint8_t padding[72] = {0x80};
  // The length goes in the last 8 bytes of a block.
  size_t padBytes = (digest.blockUsed < 56 ? 56 : 120) - digest.blockUsed;
  // With 3 bytes in the block, padBytes is 53 and 61 bytes are added, which fills it to 64. With
  // 60 there is no room for the length, so 60 + 8 bytes fill a second block. The most is 64 + 8,
  // at 56 bytes used, the size of padding.
  for (int i = 0; i < 8; ++i) padding[padBytes + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  AddToSha256(digest, padding, padBytes + 8);
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (uint32_t word : digest.state)
    for (int shift = 28; shift >= 0; shift -= 4) hex += digits[(word >> shift) & 15];
  return hex;
}

bool FileSha256(const std::string& path, std::string& hex) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  Sha256 digest;
  std::vector<char> buffer(1 << 20);
  for (;;) {
    ssize_t got = read(fd, buffer.data(), buffer.size());
    // A read interrupted by a signal has taken nothing and is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      return false;
    }
    if (got == 0) break;
    AddToSha256(digest, buffer.data(), static_cast<size_t>(got));
  }
  close(fd);
  hex = FinishSha256(digest);
  return true;
}

bool FileGitBlobId(const std::string& path, std::string& hex) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  // The NUL is added as a string of length 1, since a literal would end at it.
  std::string object = "blob " + std::to_string(bytes.size()) + std::string(1, '\0');
  object.append(bytes.begin(), bytes.end());
  static const char digits[] = "0123456789abcdef";
  hex.clear();
  for (uint8_t byte : Sha1(object)) {
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  return true;
}
