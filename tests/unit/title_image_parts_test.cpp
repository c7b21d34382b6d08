// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a Title file without its segment records, as the text command
// does, its stored lines kept or handed over as they are read: the same
// lines, and the same answer on every damaged segment part.
#include <gtest/gtest.h>

#include "title/expander.h"
#include "title/title_format.h"
#include "title_support.h"

namespace {

// Reads one small Title with and without its segment records and compares the outcomes. SetUp
// writes GOOD.QV1 and keeps its bytes in good. The first test compares the images read from that
// file; the second patches copies of the bytes at places found with U16 and U32, writes them as
// BAD.QV1 and expects the same message from each way of reading.
class ImagePartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartExpander());
    TitleSource source = SmallTitleSource();
    // The three segments fill two blocks, so the last segment block is not also the first.
    source.linesPerBlock = 2;
    source.segmentsPerBlock = 2;
    PrepareTitle(folder, "GOOD.QV1", source);
    ASSERT_TRUE(ReadWholeFile(folder.File("GOOD.QV1"), good));
  }
  uint32_t U32(size_t at) const {
    // Little-endian. The top byte is widened before its shift, since a uint8_t promotes to int and
    // 0x80 << 24 does not fit one.
    return good[at] | good[at + 1] << 8 | good[at + 2] << 16 | uint32_t{good[at + 3]} << 24;
  }
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(good[at] | good[at + 1] << 8); }
  TemporaryFolder folder;
  std::vector<uint8_t> good;
};

TEST_F(ImagePartsTest, TheLinesWithoutTheRecords) {
  TitleImage whole, text;
  std::string problem;
  ASSERT_TRUE(ReadTitleImage(folder.File("GOOD.QV1"), whole, problem)) << problem;
  ASSERT_TRUE(ReadTitleImage(folder.File("GOOD.QV1"), text, problem, ImageParts::withoutSegmentRecords)) << problem;
  EXPECT_EQ(text.storedLines, whole.storedLines);
  EXPECT_EQ(text.lineTable.size(), whole.lineTable.size());
  EXPECT_EQ(text.noteLines, whole.noteLines);
  EXPECT_FALSE(whole.segmentRecords.empty());
  EXPECT_TRUE(text.segmentRecords.empty());
  EXPECT_TRUE(text.segmentTrailers.empty());

  // Handed over as they are read, after the line table, and not kept.
  TitleImage streamed;
  std::vector<std::string> lines;
  size_t tableSizeSeen = 0;
  auto sink = [&](std::string_view line) {
    lines.emplace_back(line);
    // Overwritten on each call, so it ends as the table's size at the last line; a table filled
    // after the lines would leave 0 here.
    tableSizeSeen = streamed.lineTable.size();
  };
  ASSERT_TRUE(ReadTitleImage(folder.File("GOOD.QV1"), streamed, problem, ImageParts::withoutSegmentRecords, sink))
      << problem;
  EXPECT_EQ(lines, whole.storedLines);
  EXPECT_EQ(tableSizeSeen, whole.lineTable.size());
  EXPECT_TRUE(streamed.storedLines.empty());
}

TEST_F(ImagePartsTest, DamagedSegmentPartsAreAnsweredAlike) {
  uint32_t t = U32(70);
  // The segment fields follow 26 fixed bytes and one 4-byte offset per line block: with 3 line
  // blocks they start at t + 38.
  size_t segmentFields = t + 26 + 4 * size_t{U16(t + 20)};
  uint32_t lastSegmentBlock = U32(segmentFields + 8 + 4 * (size_t{U16(segmentFields + 2)} - 1));
  // A chain of entries that loops: the codes of a damaged block.
  std::vector<int> loop = {65, 300, 301};
  loop.insert(loop.end(), 41, 66);
  loop.insert(loop.end(), {257, 66, 257, 4095});
  std::vector<uint8_t> looping = PackCodes(loop);
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
    std::string problem;
  };
  // In the first case a count of 4 still fits two blocks of two, so the fault shows only once the
  // records in them are counted.
  const Case cases[] = {
      {"one segment more than the blocks hold",
       t + 6,
       {static_cast<uint8_t>(U16(t + 6) + 1), 0},
       "the segment blocks hold fewer records than the segment count"},
      {"segment blocks too small", segmentFields + 6, {10, 0}, "segment block 0 is longer than 10 bytes"},
      {"the last segment block damaged", lastSegmentBlock, looping,
       "segment block " + std::to_string(U16(segmentFields + 2) - 1) + " at offset " +
           std::to_string(lastSegmentBlock) + " is damaged: its codes spell a string longer than 4000 bytes"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    // The codes may reach past the end of the file when the last block is shorter than they are.
    bytes.resize(std::max(bytes.size(), c.at + c.bytes.size()));
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<long>(c.at));
    WriteRawFile(folder.File("BAD.QV1"), bytes);
    for (ImageParts parts : {ImageParts::everything, ImageParts::withoutSegmentRecords}) {
      TitleImage image;
      std::string problem;
      EXPECT_FALSE(ReadTitleImage(folder.File("BAD.QV1"), image, problem, parts)) << c.what;
      EXPECT_EQ(problem, c.problem) << c.what;
    }
    TitleImage streamed;
    std::string problem;
    EXPECT_FALSE(ReadTitleImage(folder.File("BAD.QV1"), streamed, problem, ImageParts::withoutSegmentRecords,
                                [](std::string_view) {}))
        << c.what;
    EXPECT_EQ(problem, c.problem) << c.what;
  }
}

}  // namespace
