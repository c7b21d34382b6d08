// SPDX-License-Identifier: GPL-3.0-or-later
// The expander against the expander it replaced (expander_reference.h):
// the same result, the same bytes and the same end of block, on every block of the sample and generated Titles, on
// random blocks and random codes with their damage, and on blocks cut short; and the check of each block, which
// writes no bytes, the same result, count of strings and end of block.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <random>

#include "expander_reference.h"
#include "platform/files.h"
#include "title/expander.h"
#include "title/title_format.h"
#include "title_support.h"

namespace {

class ExpanderAgainstReference : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartExpander()); }
  void TearDown() override {
    TearDownFile();
    StopExpander();
  }

  // Expands the block at offset of bytes with both, from memory and then
  // through a file, and checks the result, the bytes written and the end of
  // the block; nothing may be written past the area. Damaged blocks read what earlier blocks left in the tables, so the
  // reference expands the block once beside each run.
  void Compare(const std::vector<uint8_t>& bytes, size_t offset, size_t capacity, const std::string& what) {
    size_t at = std::min(offset, bytes.size());
    std::vector<uint8_t> expected(capacity + 8, 0xEE), got = expected;
    long want = Reference(bytes, offset, expected.data(), capacity);
    size_t bytesRead = 0;
    EXPECT_EQ(ExpandBlockInMemory(bytes.data() + at, bytes.size() - at, got.data(), capacity, &bytesRead), want)
        << what;
    ExpectSameBytes(got, expected, want, capacity, what);
    int64_t end = static_cast<int64_t>(at + bytesRead);
    EXPECT_EQ(end > 0 ? end - 1 : 0, at == offset ? reference.position : static_cast<int64_t>(at) - 1) << what;

    std::fill(expected.begin(), expected.end(), 0xEE);
    std::fill(got.begin(), got.end(), 0xEE);
    want = Reference(bytes, offset, expected.data(), capacity);
    if (&bytes != written) {
      CloseFile(file);
      file = OpenFileRead(WriteRawFile(folder.File("blocks"), bytes));
      written = &bytes;
    }
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(SeekAbsolute(file, static_cast<int64_t>(offset)));
    EXPECT_EQ(ExpandBlock(file, got.data(), capacity), want) << what;
    ExpectSameBytes(got, expected, want, capacity, what);
    EXPECT_EQ(FilePosition(file), reference.position) << what;
    CompareCheck(bytes, offset, capacity, what);
  }

  // The check of the block, from memory and then through the file, against
  // the reference's expansion: the same result, the count of strings in
  // what it wrote, and the same end of block. The area may be written, but
  // nothing past it.
  void CompareCheck(const std::vector<uint8_t>& bytes, size_t offset, size_t capacity, const std::string& what) {
    size_t at = std::min(offset, bytes.size());
    std::vector<uint8_t> expected(capacity + 8, 0xEE), area = expected;
    for (bool throughFile : {false, true}) {
      std::string how = what + (throughFile ? ", checked through the file" : ", checked in memory");
      long want = Reference(bytes, offset, expected.data(), capacity);
      size_t strings = 99, bytesRead = 0;
      if (throughFile) {
        ASSERT_TRUE(SeekAbsolute(file, static_cast<int64_t>(offset)));
        EXPECT_EQ(CheckBlock(file, area.data(), capacity, &strings), want) << how;
        EXPECT_EQ(FilePosition(file), reference.position) << how;
      } else {
        EXPECT_EQ(CheckBlockInMemory(bytes.data() + at, bytes.size() - at, area.data(), capacity, &bytesRead, &strings),
                  want)
            << how;
        int64_t end = static_cast<int64_t>(at + bytesRead);
        EXPECT_EQ(end > 0 ? end - 1 : 0, at == offset ? reference.position : static_cast<int64_t>(at) - 1) << how;
      }
      EXPECT_EQ(strings, StringsIn(expected, want)) << how;
      EXPECT_TRUE(std::all_of(area.begin() + static_cast<long>(capacity), area.end(), [](uint8_t b) {
        return b == 0xEE;
      })) << how;
    }
  }

  // The strings of an expansion as the Title reader counts them: a NUL ends
  // each, and bytes after the last NUL make one more.
  static size_t StringsIn(const std::vector<uint8_t>& out, long result) {
    if (result <= 0) return 0;
    size_t length = static_cast<size_t>(result);
    return static_cast<size_t>(std::count(out.begin(), out.begin() + static_cast<long>(length), 0)) +
           (out[length - 1] != 0);
  }

  // The expanded bytes, and the guard past the area untouched.
  static void ExpectSameBytes(const std::vector<uint8_t>& got, const std::vector<uint8_t>& expected, long result,
                              size_t capacity, const std::string& what) {
    size_t length = result < 0 ? 0 : static_cast<size_t>(result);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<long>(length), expected.begin())) << what;
    EXPECT_TRUE(std::all_of(got.begin() + static_cast<long>(capacity), got.end(), [](uint8_t b) { return b == 0xEE; }))
        << what;
  }

  long Reference(const std::vector<uint8_t>& bytes, size_t offset, uint8_t* destination, size_t capacity) {
    reference.bytes = &bytes;
    reference.position = static_cast<int64_t>(offset);
    long result = reference.Expand(destination, capacity);
    ++outcomes[result == blockDamaged ? 0 : result == blockUnreadable ? 1 : 2];
    return result;
  }

  int outcomes[3] = {};  // damaged, unreadable, expanded

  void TearDownFile() {
    CloseFile(file);
    file = nullptr;
    written = nullptr;
  }

  ReferenceExpander reference;
  TemporaryFolder folder;
  FileStream* file = nullptr;
  const std::vector<uint8_t>* written = nullptr;
};

}  // namespace

TEST_F(ExpanderAgainstReference, EveryBlockOfTheSampleAndGeneratedTitles) {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QV_BINARY_DIR) + "/titles"))
    paths.push_back(entry.path().string());
  ASSERT_FALSE(paths.empty()) << "the sample Titles are built";
  for (auto [lines, seed] : {std::pair{40, 3}, {1000, 5}, {8191, 1}}) {
    std::string path = folder.File("GEN" + std::to_string(lines) + ".QV1");
    std::string problem;
    ASSERT_TRUE(WriteTitleFile(path, SyntheticTitleSource(lines, static_cast<unsigned>(seed)), problem)) << problem;
    paths.push_back(path);
  }
  for (const std::string& path : paths) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    FileStream* title = OpenFileRead(path);
    TitleHeader header;
    std::array<std::string, infoTextCount> texts;
    ASSERT_EQ(ReadTitleHeader(title, header, texts), ReadStatus::ok) << path;
    TableArea table;
    std::string problem;
    ASSERT_TRUE(SeekAbsolute(title, header.tableOffset) && ReadTableArea(title, table, problem)) << path;
    size_t textStart = static_cast<size_t>(FilePosition(title));
    CloseFile(title);
    // (offset, the room for it)
    std::vector<std::pair<size_t, size_t>> blocks = {{headerSize, infoAreaSize}};
    for (uint32_t offset : table.lineBlockOffsets) blocks.push_back({offset, table.lineBlockSize});
    for (uint32_t offset : table.segmentBlockOffsets) blocks.push_back({offset, table.segmentBlockSize});
    for (auto [offset, room] : blocks) {
      Compare(bytes, offset, room, path + " at " + std::to_string(offset));
      Compare(bytes, offset, room / 2, path + " at " + std::to_string(offset) + ", half the room");
    }
    // The texts follow one another: each starts where the last one left the file.
    size_t offset = textStart;
    for (size_t room :
         {size_t{table.noteTextSize}, size_t{table.phraseTextSize}, size_t{table.displayLineCount} * lineEntrySize}) {
      Compare(bytes, offset, std::max<size_t>(room, 1), path + " text at " + std::to_string(offset));
      offset = static_cast<size_t>(reference.position);
    }
    TearDownFile();
  }
}

TEST_F(ExpanderAgainstReference, CompressedTextsWholeCutShortAndTooLong) {
  std::mt19937 random(5);
  std::string words;
  while (words.size() < 70000)
    words += "la casa del gato " + std::to_string(random() % 500) + (random() % 7 ? " " : "\r\n");
  std::string noise(9000, ' ');
  for (char& c : noise) c = static_cast<char>(random());
  std::vector<std::string> texts = {"a",
                                    "abc",
                                    std::string(9000, 'z'),
                                    "abababababababababababab",
                                    noise,
                                    words.substr(0, 4096),
                                    words.substr(0, 16384),
                                    words};
  for (const std::string& text : texts) {
    std::vector<uint8_t> block = CompressBlock(text);
    std::string what = std::to_string(text.size()) + " bytes";
    Compare(block, 0, text.size(), what);
    Compare(block, 0, text.size() - 1, what + ", a byte too little room");
    Compare(block, 0, 0, what + ", no room");
    // Cut short by the end of the file, at every length near the end and a few
    // far from it; followed by other bytes.
    for (size_t cut = block.size() > 12 ? block.size() - 12 : 0; cut < block.size(); ++cut) {
      std::vector<uint8_t> shorter(block.begin(), block.begin() + static_cast<long>(cut));
      Compare(shorter, 0, text.size(), what + " cut to " + std::to_string(cut));
      TearDownFile();
    }
    if (text.size() == words.size())
      Compare(block, 0, size_t{1} << 24, what + ", more room than a check adds up, so expanded to be checked");
    std::vector<uint8_t> followed = block;
    followed.insert(followed.end(), {0xFF, 0xFF, 0x12});
    Compare(followed, 0, text.size(), what + ", followed");
    TearDownFile();
  }
}

TEST_F(ExpanderAgainstReference, RandomBlocksAndCodesLeaveTheSameDamage) {
  // Random bytes, and random codes that name entries not defined yet, so
  // the chains run through what earlier blocks left in the tables: both
  // expanders see the same blocks in the same order.
  std::mt19937 random(17);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes;
    if (round % 2 == 0) {
      bytes.resize(random() % 300);
      int top = round % 4 == 0 ? 256 : 64;
      for (uint8_t& b : bytes) b = static_cast<uint8_t>(random() % top);
    } else {
      std::vector<int> codes;
      int count = static_cast<int>(random() % 400);
      for (int i = 0; i < count; ++i) {
        int kind = static_cast<int>(random() % 8);
        codes.push_back(kind < 3   ? static_cast<int>(random() % 256)
                        : kind < 6 ? 256 + static_cast<int>(random() % (i + 2))
                                   : static_cast<int>(random() % 4095));
      }
      if (random() % 4) codes.push_back(4095);
      bytes = PackCodes(codes);
      if (random() % 3 == 0 && !bytes.empty()) bytes.resize(random() % bytes.size());
    }
    size_t capacity = random() % 3 == 0 ? random() % 64 : 100000;
    Compare(bytes, 0, capacity, "round " + std::to_string(round));
    if (bytes.size() > 3)
      Compare(bytes, random() % bytes.size(), capacity, "round " + std::to_string(round) + " inside");
    TearDownFile();
  }
  EXPECT_GT(outcomes[0], 100) << "damaged blocks";
  EXPECT_GT(outcomes[1], 100) << "unreadable blocks";
  EXPECT_GT(outcomes[2], 100) << "blocks expanded";
  // A block past the end of the file, and one at the very end.
  std::vector<uint8_t> bytes = CompressBlock("abc");
  Compare(bytes, bytes.size(), 10, "at the end");
  Compare(bytes, bytes.size() + 5, 10, "past the end");
  std::vector<uint8_t> none;
  Compare(none, 0, 10, "an empty file");
}

TEST_F(ExpanderAgainstReference, DamagedBlocks) {
  // 'a' and then each entry as it is defined: strings of 1, 2 .. 26 a's
  // (351 bytes), then the longest again (26, longer than one move of the
  // copy) and 'b': 378 bytes.
  std::vector<int> longStrings = {'a'};
  for (int code = 256; code <= 280; ++code) longStrings.push_back(code);
  longStrings.insert(longStrings.end(), {280, 'b', 4095});
  // Each row: a block expanded first, whose entries stay in the tables, the
  // codes of the block under test, its room, and what it must come to when
  // that does not depend on what earlier blocks left.
  struct Case {
    const char* what;
    std::string earlier;
    std::vector<int> codes;
    size_t capacity;
    std::optional<long> expected;
  };
  const std::string earlier = "an earlier block of text defines entries: an earlier block of text defines them all";
  const Case cases[] = {
      {"a code above the next entry stands for the one being defined", "", {'a', 'b', 'c', 300, 'd', 4095}, 100, 6},
      {"the first code not a literal", "", {'a' + 256, 'b', 4095}, 100, 2},
      {"an entry that is its own prefix", "", {256, 'a', 256, 4095}, 100, blockDamaged},
      {"a code spelt through an earlier block's entries", earlier, {'x', 300, 'y', 257, 4095}, 200, std::nullopt},
      {"the same with too little room", earlier, {'x', 300, 'y', 257, 4095}, 5, blockUnreadable},
      {"an undefined code after long strings", "", {'a', 256, 257, 258, 259, 260, 261, 262, 300, 4095}, 200, 45},
      {"the entry being defined after an undefined code", earlier, {'a', 280, 258, 4095}, 100, std::nullopt},
      {"the end of the data before the end code", "", {'a', 'b', 'c', 'd', 'e', 'f', 'g'}, 100, blockUnreadable},
      {"an area just right for long strings", "", longStrings, 378, 378},
      {"an area a byte too small for the last", "", longStrings, 377, blockUnreadable},
      {"an area too small for a long string defined before", "", longStrings, 360, blockUnreadable},
      {"an area too small for the entry being defined", "", {'a', 256, 257, 258, 4095}, 9, blockUnreadable},
      {"no area", "", {'a', 4095}, 0, blockUnreadable},
  };
  for (const Case& c : cases) {
    if (!c.earlier.empty()) Compare(CompressBlock(c.earlier), 0, c.earlier.size(), std::string(c.what) + ", before");
    std::vector<uint8_t> block = PackCodes(c.codes);
    Compare(block, 0, c.capacity, c.what);
    if (c.expected) {
      std::vector<uint8_t> out(c.capacity);
      size_t bytesRead = 0;
      EXPECT_EQ(ExpandBlockInMemory(block.data(), block.size(), out.data(), c.capacity, &bytesRead), *c.expected)
          << c.what;
    }
    TearDownFile();
  }
}
