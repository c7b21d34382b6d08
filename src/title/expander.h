// SPDX-License-Identifier: GPL-3.0-or-later
// The block expander: undoes the 12-bit dictionary compression of Title
// files, and the compressor that writes the same block format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct FileStream;

// Reserves the expander's tables; false when the machine cannot give them.
bool StartExpander();
void StopExpander();

// The results of ExpandBlock that are not a count of bytes.
constexpr long blockUnreadable = -1;  // longer than its buffer, or cut short by the end of the file
constexpr long blockDamaged = -2;     // a dictionary chain of 4000 steps: the codes are corrupt

// How reading one part of a Title file went: damaged is a block whose codes
// are corrupt, unreadable anything else the part cannot be read from.
enum class ReadStatus { ok, unreadable, damaged };

// The status of a block that ExpandBlock gave length for.
inline ReadStatus BlockStatus(long length) {
  return length == blockDamaged ? ReadStatus::damaged : length < 0 ? ReadStatus::unreadable : ReadStatus::ok;
}

// Expands the block that starts at the file's position into destination,
// writing at most capacity bytes, and leaves the file at the first byte after
// the block. Returns the count of bytes written, or blockUnreadable when the
// block stands for more than capacity bytes (expansion stops there) or is cut
// short by the end of the file, or blockDamaged. What a damaged block means
// is the caller's to decide. Bytes of the area past the count written may
// have been overwritten.
long ExpandBlock(FileStream* file, uint8_t* destination, size_t capacity);
// The same for a block at the start of data, of which available bytes
// exist; reading past them is reading past the end of the file. bytesRead
// gets the count of bytes the expander took: one past the block when the
// block is whole.
long ExpandBlockInMemory(const uint8_t* data, size_t available, uint8_t* destination, size_t capacity,
                         size_t* bytesRead);

// The same into destination, which grows as the block needs (never past
// capacity) and is left the size of what was written, empty on a failure.
// Throws std::bad_alloc when the machine cannot give the room.
long ExpandGrowingBlock(FileStream* file, std::vector<char>& destination, size_t capacity);
// The most bytes that compressedBytes of blocks can stand for: a size stated
// for data stored in less is false.
size_t LongestExpansion(int64_t compressedBytes);

// What ExpandBlock gives for the block at the file's position, and where it
// leaves the file, without keeping the bytes: *strings gets the count of
// its strings as a NUL ends each and the bytes after the last NUL make one
// more (0 on a failure). The area of capacity bytes is written only for a
// block that has to be spelt through what earlier blocks left.
long CheckBlock(FileStream* file, uint8_t* area, size_t capacity, size_t* strings);
// The same for a block in memory, as ExpandBlockInMemory reads it.
long CheckBlockInMemory(const uint8_t* data, size_t available, uint8_t* area, size_t capacity, size_t* bytesRead,
                        size_t* strings);

// The block that ExpandBlock turns back into data. A block always stands for
// at least one byte, so empty data is stored as one NUL byte.
std::vector<uint8_t> CompressBlock(std::string_view data);
// 12-bit codes packed highest bit first, with the trailing 0 code after them.
std::vector<uint8_t> PackCodes(std::vector<int> codes);
