// SPDX-License-Identifier: GPL-3.0-or-later
// SHA-1 as FIPS 180-4 defines it: 64-byte blocks, the message padded with a
// one bit, zeros and its length in bits.
#include "sha1.h"

#include <string>

namespace {

// Hashes a text held whole in memory. Sha1 passes the full 64-byte blocks straight from the input,
// then copies the rest into a padded tail of one or two blocks; AddBlock folds each into the
// five-word state, so blocks must come in message order. Rotate needs a count from 1 to 31, since
// a shift by 32 is undefined.
uint32_t Rotate(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

void AddBlock(const uint8_t* block, std::array<uint32_t, 5>& state) {
  uint32_t w[80];
  for (int i = 0; i < 16; ++i)
    w[i] = uint32_t{block[4 * i]} << 24 | uint32_t{block[4 * i + 1]} << 16 | uint32_t{block[4 * i + 2]} << 8 |
           block[4 * i + 3];
  for (int i = 16; i < 80; ++i) w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (int i = 0; i < 80; ++i) {
    uint32_t f = i < 20 ? (b & c) | (~b & d) : i < 40 ? b ^ c ^ d : i < 60 ? (b & c) | (b & d) | (c & d) : b ^ c ^ d;
    uint32_t k = i < 20 ? 0x5A827999 : i < 40 ? 0x6ED9EBA1 : i < 60 ? 0x8F1BBCDC : 0xCA62C1D6;
    uint32_t next = Rotate(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = Rotate(b, 30);
    b = a;
    a = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

}  // namespace

std::array<uint8_t, 20> Sha1(std::string_view data) {
  std::array<uint32_t, 5> state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  size_t whole = data.size() / 64 * 64;
  for (size_t i = 0; i < whole; i += 64) AddBlock(reinterpret_cast<const uint8_t*>(data.data() + i), state);
  std::string tail(data.substr(whole));
  tail += '\x80';
  // Eight bytes must stay free for the length: a rest of 55 bytes is 56 with the marker and fits
  // one block, but a rest of 56 makes 57 and is filled to 120, for two blocks.
  tail.append((tail.size() <= 56 ? 56 : 120) - tail.size(), '\0');
  uint64_t bits = static_cast<uint64_t>(data.size()) * 8;
  for (int i = 7; i >= 0; --i) tail += static_cast<char>(bits >> (8 * i));
  for (size_t i = 0; i < tail.size(); i += 64) AddBlock(reinterpret_cast<const uint8_t*>(tail.data() + i), state);
  std::array<uint8_t, 20> digest;
  // Each word goes out high byte first: byte 5 is state[1] shifted right by 16.
  for (size_t i = 0; i < 20; ++i) digest[i] = static_cast<uint8_t>(state[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}
