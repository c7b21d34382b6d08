// The block expander: undoes the 12-bit dictionary compression of Title
// files, and the compressor that writes the same block format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct FileStream;

// Reserves the expander's tables; ends the program when it cannot.
void StartExpander();
void StopExpander();

// Expands the block that starts at the file's position into destination,
// writing at most capacity bytes, and leaves the file at the first byte after
// the block. Returns the count of bytes written, or -1 when the block stands
// for more than capacity bytes (expansion stops there) or is cut short by the
// end of the file. A dictionary chain of
// 4000 steps is a damaged block and ends the program, unless
// damagedBlockIsFatal is 0: then the result is -1 as well.
long ExpandBlock(FileStream* file, uint8_t* destination, size_t capacity);

// 1 by default; the chooser clears it while it reads the information blocks
// of the files it lists, so that one damaged file cannot end the program.
extern int damagedBlockIsFatal;

// The block that ExpandBlock turns back into data. A block always stands for
// at least one byte, so empty data is stored as one NUL byte.
std::vector<uint8_t> CompressBlock(std::string_view data);
// 12-bit codes packed highest bit first, with the trailing 0 code after them.
std::vector<uint8_t> PackCodes(std::vector<int> codes);
