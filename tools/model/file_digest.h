// SPDX-License-Identifier: GPL-3.0-or-later
// The digests the hub names its files by, for a downloaded file to be
// checked against before it takes that name: a large file's SHA-256, a
// small one's git blob id (the SHA-1 of "blob SIZE", a NUL and the bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Sha256 {
  uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  uint8_t block[64] = {};
  size_t blockUsed = 0;
  uint64_t totalBytes = 0;
};

void AddToSha256(Sha256& digest, const void* bytes, size_t count);
// The digest of everything added, as 64 lower-case hexadecimal digits.
std::string FinishSha256(Sha256& digest);
// The digest of a file's bytes; false when it cannot be read.
bool FileSha256(const std::string& path, std::string& hex);
// The git blob id of a file, in 40 lower-case hexadecimal digits; false when
// it cannot be read. The whole file is read at once: the hub keeps only
// small files in git.
bool FileGitBlobId(const std::string& path, std::string& hex);
