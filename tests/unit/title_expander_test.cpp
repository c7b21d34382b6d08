// SPDX-License-Identifier: GPL-3.0-or-later
// The block expander against hand-packed blocks, and round trips through
// the compressor.
#include <gtest/gtest.h>

#include <random>

#include "platform/files.h"
#include "title/expander.h"
#include "title_support.h"

namespace {

class Expander : public ::testing::Test {
 protected:
  void SetUp() override { StartExpander(); }
  void TearDown() override {
    CloseFile(file);
    StopExpander();
  }
  FileStream* Open(const std::vector<uint8_t>& bytes) {
    CloseFile(file);
    file = OpenFileRead(WriteRawFile(folder.File("block"), bytes));
    return file;
  }
  // Expands one block at the file's position into a guarded buffer.
  std::string Expand(size_t capacity = 1 << 20, long* result = nullptr) {
    std::vector<uint8_t> buffer(capacity + 16, 0xEE);
    long n = ExpandBlock(file, buffer.data(), capacity);
    for (size_t i = capacity; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xEE) << "wrote past the area at " << i;
    if (result) *result = n;
    return n < 0 ? std::string() : std::string(buffer.begin(), buffer.begin() + n);
  }
  TemporaryFolder folder;
  FileStream* file = nullptr;
};

TEST_F(Expander, AbcIsSevenBytesAndLeavesTheFileAfterThem) {
  std::vector<uint8_t> abc = {0x06, 0x10, 0x62, 0x06, 0x3F, 0xFF, 0x00};
  EXPECT_EQ(CompressBlock("abc"), abc);
  EXPECT_EQ(PackCodes({97, 98, 99, 4095}), abc);
  std::vector<uint8_t> bytes = abc;
  bytes.insert(bytes.end(), {'X', 'Y'});
  Open(bytes);
  EXPECT_EQ(Expand(), "abc");
  EXPECT_EQ(FilePosition(file), 7);
}

TEST_F(Expander, RepeatedByteUsesTheEntryBeingDefined) {
  std::string spaces(100, ' ');
  Open(CompressBlock(spaces));
  EXPECT_EQ(Expand(), spaces);
  // By hand: ' ', 256 (the entry being defined), 257 gives six blanks.
  Open(PackCodes({32, 256, 257, 4095}));
  EXPECT_EQ(Expand(), std::string(6, ' '));
}

TEST_F(Expander, TwoBlocksBackToBackNeedNoSeek) {
  std::vector<uint8_t> bytes = CompressBlock("first block, first block");
  size_t firstLength = bytes.size();
  std::vector<uint8_t> second = CompressBlock("second");
  bytes.insert(bytes.end(), second.begin(), second.end());
  Open(bytes);
  EXPECT_EQ(Expand(), "first block, first block");
  EXPECT_EQ(FilePosition(file), static_cast<int64_t>(firstLength));
  EXPECT_EQ(Expand(), "second");
  // The byte past the last block was the end of the file, which gives no
  // position to step back from: the step back lands on the block's last byte.
  EXPECT_EQ(FilePosition(file), static_cast<int64_t>(bytes.size()) - 1);
}

TEST_F(Expander, BlockThatEndsTheFileEndsNormally) {
  // Both an even and an odd count of codes: the byte past the end reads as ones.
  for (std::string text : {"abc", "ab", "tres tristes tigres"}) {
    Open(CompressBlock(text));
    EXPECT_EQ(Expand(), text);
  }
}

TEST_F(Expander, FullDictionaryStopsGrowing) {
  // Literals only: entries 256..4094 are each defined once, then no more.
  std::vector<int> codes;
  for (int i = 0; i < 4000; ++i) codes.push_back(i % 251);
  // 4094 is the last entry: literal 3838 followed by literal 3839 (mod 251).
  codes.push_back(4094);
  codes.push_back(256);
  codes.push_back(4095);
  Open(PackCodes(codes));
  std::string expected;
  for (int i = 0; i < 4000; ++i) expected += static_cast<char>(i % 251);
  expected += {static_cast<char>(3838 % 251), static_cast<char>(3839 % 251)};
  expected += {static_cast<char>(0), static_cast<char>(1)};
  EXPECT_EQ(Expand(), expected);
}

TEST_F(Expander, RoundTrips) {
  std::mt19937 random(7);
  std::string noise(200000, ' ');
  for (char& c : noise) c = static_cast<char>(random() % 256);
  std::string words;
  while (words.size() < 300000) words += "el gato negro duerme en la casa " + std::to_string(random() % 97) + "\r\n";
  std::string allBytes;
  for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
  const std::string cases[] = {"a",   "abc", std::string(5000, 'z'),        "ababababababababab", allBytes,
                               noise, words, std::string("\0\0\xFF\xFF", 4)};
  for (const std::string& data : cases) {
    Open(CompressBlock(data));
    EXPECT_EQ(Expand(), data) << "input of " << data.size() << " bytes";
  }
  Open(CompressBlock(""));
  EXPECT_EQ(Expand(), std::string(1, '\0'));
}

TEST_F(Expander, BlockLongerThanItsAreaStopsThere) {
  Open(CompressBlock(std::string(1000, 'q')));
  long result = 0;
  Expand(999, &result);
  EXPECT_EQ(result, -1);
  Open(CompressBlock("abc"));
  Expand(0, &result);
  EXPECT_EQ(result, -1);
  Open(CompressBlock("abc"));
  EXPECT_EQ(Expand(3), "abc");
}

TEST_F(Expander, DamagedOrMissingDataEndsWithinTheArea) {
  // Random codes may name entries other blocks left behind and spell a
  // chain that never ends; the bounds are what this looks at.
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> bytes(random() % 64);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random() % 64);  // few end codes in it
    Open(bytes);
    long result = 0;
    Expand(256, &result);
    EXPECT_LE(result, 256);
  }
  // A block cut short by the end of the file is told apart from one that
  // ends the file; only the last byte, which holds nothing but the trailing
  // code's bits, may be missing.
  std::vector<uint8_t> block = CompressBlock("a longer text, cut short");
  for (size_t length = 0; length + 1 < block.size(); ++length) {
    Open(std::vector<uint8_t>(block.begin(), block.begin() + static_cast<long>(length)));
    long result = 0;
    Expand(256, &result);
    EXPECT_EQ(result, -1) << length;
  }
  block.pop_back();
  Open(block);
  EXPECT_EQ(Expand(), "a longer text, cut short");
}

TEST_F(Expander, ChainOf4000StepsIsADamagedBlock) {
  // Entry 257 extends 300 and entry 300 extends 257: spelling out 257 never ends.
  std::vector<int> codes = {97, 300, 97};
  for (int i = 0; i < 41; ++i) codes.push_back(97);
  codes.insert(codes.end(), {257, 97, 257, 4095});
  Open(PackCodes(codes));
  long result = 0;
  Expand(100000, &result);
  EXPECT_EQ(result, blockDamaged);
}

}  // namespace
