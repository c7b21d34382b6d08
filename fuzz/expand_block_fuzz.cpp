// SPDX-License-Identifier: GPL-3.0-or-later
// The block expander on arbitrary bytes: blocks one after another from the
// start of the input, into a fixed buffer and into a growing one, never
// writing past either and always leaving the file just after the block.
#include "fuzz_input.h"
#include "platform/files.h"
#include "title/expander.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartExpander() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the fixed buffer's size, as small as one byte.
  size_t capacity = size > 0 ? size_t{data[0]} * 129 + 1 : 1;
  FileStream* file = OpenFileRead(WriteFuzzInput(data, size));
  FUZZ_REQUIRE(file, "the input file opens");
  std::vector<uint8_t> fixed(capacity);
  std::vector<char> grown;
  for (int block = 0; block < 8 && FilePosition(file) < FileSize(file); ++block) {
    int64_t start = FilePosition(file);
    long length = ExpandBlock(file, fixed.data(), capacity);
    FUZZ_REQUIRE(length == blockUnreadable || length == blockDamaged || (length >= 1 && size_t(length) <= capacity),
                 "a block is a failure or one byte to capacity");
    int64_t after = FilePosition(file);
    FUZZ_REQUIRE(after >= start && after <= FileSize(file), "the file stays within itself");
    SeekAbsolute(file, start);
    size_t limit = LongestExpansion(FileSize(file) - start);
    long grownLength = ExpandGrowingBlock(file, grown, limit);
    FUZZ_REQUIRE(grownLength < 0 || grown.size() == size_t(grownLength), "the growing buffer is what was written");
    // Short of the file's end, a block never stands for more than the bound.
    FUZZ_REQUIRE(grownLength != blockUnreadable || FilePosition(file) >= FileSize(file) - 1,
                 "no block stands for more than the file can hold");
    if (length < 0 && grownLength < 0) break;
  }
  CloseFile(file);
  return 0;
}
