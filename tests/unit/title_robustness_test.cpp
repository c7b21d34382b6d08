// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged Title files: cut at every length or with wrong counts, offsets and
// sizes, they load or fail with a message, and never read or write outside
// their buffers (the sanitizer build watches that).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/files.h"
#include "title_check.h"
#include "title_support.h"

namespace {

class TitleDamage : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    TitleSource source = SmallTitleSource();
    source.linesPerBlock = 2;
    source.segmentsPerBlock = 2;
    PrepareTitle(folder, "GOOD.QV1", source);
    ASSERT_TRUE(ReadWholeFile(folder.File("GOOD.QV1"), good));
    titleFileName = "BAD.QV1";
  }
  // Loads bytes as BAD.QV1; on success reads every line and segment.
  int LoadBytes(const std::vector<uint8_t>& bytes) {
    WriteRawFile(folder.File("BAD.QV1"), bytes);
    int result = LoadWithKey();
    if (result == 1) {
      for (int n = 0; n < titleStore.displayLineCount; ++n) FetchLine(n);
      for (int n = 1; n <= titleStore.segmentCount; ++n) FetchSegment(n);
    } else {
      std::string message = LoadMessage();
      std::string path = folder.File("BAD.QV1");
      EXPECT_TRUE(message == path + ": not a readable Title - press any key" ||
                  message == path + ": not a Title file (it does not start like one) - press any key" ||
                  message == "Not enough memory to load BAD.QV1 - press any key")
          << message;
      EXPECT_FALSE(titleOpen);
    }
    return result;
  }
  // The message of a failed load, from column 12 of row 24 on along row 25.
  static std::string LoadMessage() {
    std::string text = ScreenText(24, 12, 80) + ScreenText(25, 1, 80);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  uint32_t TableOffset() const { return good[70] | good[71] << 8 | good[72] << 16 | uint32_t{good[73]} << 24; }
  std::vector<uint8_t> good;
};

TEST_F(TitleDamage, CutAtEveryLength) {
  int loaded = 0;
  // The last byte holds only the bits of the trailing code.
  for (size_t length = 0; length + 1 < good.size(); ++length) {
    SCOPED_TRACE(length);
    loaded += LoadBytes(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(length)));
  }
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(LoadBytes(good), 1);
}

TEST_F(TitleDamage, SampleCutAtEveryLength) {
  std::vector<uint8_t> sample;
  ASSERT_TRUE(ReadWholeFile(std::string(QV_BINARY_DIR) + "/titles/GATOLUNA.QV1", sample))
      << "the sample Titles are built";
  for (size_t length = 0; length + 1 < sample.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_EQ(LoadBytes(std::vector<uint8_t>(sample.begin(), sample.begin() + static_cast<long>(length))), 0);
  }
  EXPECT_EQ(LoadBytes(sample), 1);
}

// Each patched file's own outcome: whether the reader loads it (and then
// reads every line and segment), and what qvtool's reader says of it.
TEST_F(TitleDamage, WrongCountsOffsetsAndSizes) {
  uint32_t t = TableOffset();
  uint16_t lineBlocks = static_cast<uint16_t>(good[t + 20] | good[t + 21] << 8);
  size_t segmentFields = t + 26 + 4 * size_t{lineBlocks};
  uint32_t segmentBlockSize = good[segmentFields + 6] | good[segmentFields + 7] << 8;
  uint32_t fileSize = static_cast<uint32_t>(good.size());
  struct Patch {
    const char* name;
    size_t at;
    int size;
    uint32_t value;
    int loads;
    const char* problem;  // of qvtool's reader; empty: it reads the file
  };
  const Patch patches[] = {
      {"table offset past the end", 70, 4, 0x7FFFFFFF, 0, "the table-area offset lies outside the file"},
      {"table offset into the header", 70, 4, 10, 0, "the count of lines per block is 0"},
      {"display lines beyond the table", t + 0, 2, 500, 0, "the line table is not 4000 bytes"},
      {"display lines above 32767", t + 0, 2, 40000, 0, "the count of display lines is beyond 32767"},
      {"no display lines", t + 0, 2, 0, 0, "the count of display lines is 0"},
      // The reader shows a note or phrase past the text as empty.
      {"note lines beyond the text", t + 2, 2, 300, 1, "the note text is not 300 lines in 67 bytes"},
      {"phrases beyond the text", t + 4, 2, 300, 1, "the phrase text is not 300 lines in 33 bytes"},
      {"segments beyond the blocks", t + 6, 2, 30000, 0, "the segment blocks cannot hold all segments"},
      {"no segments", t + 6, 2, 0, 0, "the count of segments is 0"},
      {"note text larger than stated", t + 12, 4, 5, 0, "the note text is not 3 lines in 5 bytes"},
      {"note text of 4 GiB", t + 12, 4, 0xFFFFFFFF, 0,
       "the note text of 4294967295 bytes is larger than the file can hold"},
      {"phrase text smaller", t + 16, 2, 3, 0, "the phrase text is not 2 lines in 3 bytes"},
      {"phrase text beyond 65534", t + 16, 2, 0xFFFF, 0, "the phrase text is larger than 65534 bytes"},
      {"no lines per block", t + 18, 2, 0, 0, "the count of lines per block is 0"},
      {"more lines per block", t + 18, 2, 7, 1, ""},
      {"line blocks too small", t + 24, 2, 4, 0, "line block 0 is longer than 4 bytes"},
      {"line and segment block sizes together 32767", t + 24, 2, 32767 - segmentBlockSize, 1, ""},
      {"line and segment block sizes together 32768", t + 24, 2, 32768 - segmentBlockSize, 0,
       "a line block and a segment block together are larger than 32767 bytes"},
      {"line block offset past the end", t + 26, 4, 0x00FFFFFF, 0, "a block offset lies outside the file"},
      {"line block offset at the file's end", t + 26, 4, fileSize, 0, "a block offset lies outside the file"},
      {"line block offset at another block", t + 26, 4, t + 34 + 4, 0, "line block 0 is longer than 140 bytes"},
      {"no segments per block", segmentFields, 2, 0, 0, "the count of segments per block is 0"},
      {"more segment blocks than stored", segmentFields + 2, 2, 9, 0, "a block offset lies outside the file"},
      {"segment blocks too small", segmentFields + 6, 2, 10, 0, "segment block 0 is longer than 10 bytes"},
      {"block sizes together too large", segmentFields + 6, 2, 32760, 0,
       "a line block and a segment block together are larger than 32767 bytes"},
      {"segment block offset past the end", segmentFields + 8, 4, 0x7FFFFFFF, 0,
       "a block offset lies outside the file"},
      {"segment block offset at the file's end", segmentFields + 8, 4, fileSize, 0,
       "a block offset lies outside the file"},
  };
  for (const Patch& patch : patches) {
    SCOPED_TRACE(patch.name);
    std::vector<uint8_t> bytes = good;
    for (int i = 0; i < patch.size; ++i)
      bytes[patch.at + static_cast<size_t>(i)] = static_cast<uint8_t>(patch.value >> (8 * i));
    EXPECT_EQ(LoadBytes(bytes), patch.loads);
    TitleImage image;
    std::string problem;
    EXPECT_EQ(ReadTitleImage(folder.File("BAD.QV1"), image, problem), *patch.problem == '\0');
    EXPECT_EQ(problem, patch.problem);
  }
  EXPECT_EQ(LoadBytes(good), 1);
}

// The line blocks hold at most lines per block times their count of text
// lines: a line table that asks for exactly that loads, one line more is
// refused.
TEST_F(TitleDamage, ALineTableOneTextLineOverTheBlocksIsRefused) {
  TitleSource source = SmallTitleSource();
  source.linesPerBlock = 64;
  PrepareTitle(folder, "ONE.QV1", source);
  std::vector<uint8_t> one;
  ASSERT_TRUE(ReadWholeFile(folder.File("ONE.QV1"), one));
  ASSERT_EQ(LoadWithKey(), 1);
  ASSERT_EQ(titleStore.lineBlockCount, 1);
  int textLines = 0;
  for (int n = 0; n < titleStore.displayLineCount; ++n) textLines += titleStore.lineTable[n].textMark != noTextMark;
  CloseTitle();
  ASSERT_GT(textLines, 2);
  titleFileName = "BAD.QV1";
  size_t t = one[70] | one[71] << 8 | one[72] << 16 | size_t{one[73]} << 24;
  for (auto [perBlock, loads] : {std::pair{textLines, 1}, std::pair{textLines - 1, 0}}) {
    SCOPED_TRACE(perBlock);
    std::vector<uint8_t> bytes = one;
    bytes[t + 18] = static_cast<uint8_t>(perBlock);
    bytes[t + 19] = 0;
    EXPECT_EQ(LoadBytes(bytes), loads);
  }
}

// Each reason a file cannot be opened is said with the whole path.
TEST_F(TitleDamage, AFileThatCannotBeOpenedIsNamedWithItsReason) {
  WriteRawFile(folder.File("LOCKED.QV1"), good);
  chmod(folder.File("LOCKED.QV1").c_str(), 0);
  std::filesystem::create_directory(folder.File("FOLDER.QV1"));
  mkfifo(folder.File("PIPE.QV1").c_str(), 0600);
  WriteRawFile(folder.File("TEXT.QV1"), {'H', 'e', 'l', 'l', 'o', '\n'});
  struct Case {
    std::string name, reason;
  };
  std::vector<Case> cases = {
      {"NONE.QV1", "no such file or directory"},
      {"nowhere/NONE.QV1", "no such file or directory"},
      {"FOLDER.QV1", "is a directory"},
      {"PIPE.QV1", "not a regular file"},
      {"TEXT.QV1", "not a Title file (it does not start like one)"},
  };
  // Root opens whatever the mode says.
  if (access(folder.File("LOCKED.QV1").c_str(), R_OK) != 0) cases.push_back({"LOCKED.QV1", "permission denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    titleFileName = c.name;
    EXPECT_EQ(LoadWithKey(), 0);
    EXPECT_EQ(LoadMessage(), folder.File(c.name) + ": " + c.reason + " - press any key");
    EXPECT_FALSE(titleOpen);
  }
}

TEST_F(TitleDamage, ALongPathGoesOnAlongTheLastRowAndLosesItsStart) {
  titleFileName = std::string(200, 'n') + ".QV1";
  EXPECT_EQ(LoadWithKey(), 0);
  std::string message = LoadMessage();
  EXPECT_EQ(message.size(), 149u);
  EXPECT_EQ(message.substr(0, 3), "...");
  const std::string end = "nnnn.QV1: no such file or directory - press any key";
  EXPECT_EQ(message.substr(message.size() - end.size()), end);
}

}  // namespace

namespace {

TEST_F(TitleDamage, ControlBytesInTextsAreShownNotObeyed) {
  TitleImage image;
  std::string problem;
  ASSERT_TRUE(BuildTitleImage(SmallTitleSource(), image, problem)) << problem;
  image.info[0] = "Line\nbreak\r";
  image.info[3] = std::string(40, 'x');
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(WriteTitleImage(image, bytes, problem)) << problem;
  titleFileName = "odd\nname.QV1";
  WriteRawFile(folder.File(titleFileName), bytes);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_EQ(ScreenText(5, 32, 42), "Line\nbreak\r");
  EXPECT_EQ(ScreenText(6, 32, 71), std::string(40, 'x'));
  std::filesystem::remove(folder.File(titleFileName));
  ASSERT_EQ(LoadWithKey(), 0);
  EXPECT_EQ(LoadMessage(), folder.File("odd\nname.QV1") + ": no such file or directory - press any key");
}

}  // namespace

namespace {

// Codes that tie two dictionary entries into a loop: a chain that never ends.
std::vector<uint8_t> LoopingCodes() {
  std::vector<int> loop = {65, 300, 301};
  loop.insert(loop.end(), 41, 66);
  loop.insert(loop.end(), {257, 66, 257, 4095});
  return PackCodes(loop);
}

void ExpectFatalExpansionError(const std::function<void()>& action,
                               const std::string& message = "fatal error during expansion") {
  try {
    action();
    ADD_FAILURE() << "the reader went on past a damaged block";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
    EXPECT_EQ(exit.message, message);
  }
}

TEST_F(TitleDamage, ADamagedBlockIsNamedByTheToolAndEndsTheReaderWhereItIsMet) {
  // One segment a block and a small budget: most segment blocks are only
  // expanded when they are read.
  TitleSource source = SyntheticTitleSource(200, 1);
  source.segmentsPerBlock = 1;
  PrepareTitle(folder, "BIG.QV1", source);
  std::vector<uint8_t> big;
  ASSERT_TRUE(ReadWholeFile(folder.File("BIG.QV1"), big));
  TitleImage image;
  std::string problem;
  ASSERT_TRUE(ReadTitleImage(folder.File("BIG.QV1"), image, problem)) << problem;
  const TableArea& table = image.table;
  const std::string damage = " is damaged: its codes spell a string longer than 4000 bytes";
  uint32_t lastSegmentBlock = table.segmentBlockOffsets.back();
  // The reader counts the blocks in file order from 1: the information
  // block, the three texts, then the line blocks.
  const std::string loading = "fatal error during expansion: " + folder.File("BAD.QV1") + ": damaged at block ";
  struct Case {
    uint32_t offset;
    std::string problem;
    std::string readerMessage;  // empty: met only while reading
  } cases[] = {
      {74, "the information block at offset 74" + damage, loading + "1 (offset 74)"},
      {table.lineBlockOffsets[0], "line block 0 at offset " + std::to_string(table.lineBlockOffsets[0]) + damage,
       loading + "5 (offset " + std::to_string(table.lineBlockOffsets[0]) + ")"},
      {lastSegmentBlock,
       "segment block " + std::to_string(table.segmentBlockOffsets.size() - 1) + " at offset " +
           std::to_string(lastSegmentBlock) + damage,
       ""},
  };
  std::vector<uint8_t> codes = LoopingCodes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    std::vector<uint8_t> bytes = big;
    bytes.resize(std::max(bytes.size(), c.offset + codes.size()));
    std::copy(codes.begin(), codes.end(), bytes.begin() + c.offset);
    WriteRawFile(folder.File("BAD.QV1"), bytes);
    EXPECT_FALSE(ReadTitleImage(folder.File("BAD.QV1"), image, problem));
    EXPECT_EQ(problem, c.problem);

    SetMemoryBudget(20000 + table.lineBlockSize + 3 * table.segmentBlockSize);
    titleFileName = "BAD.QV1";
    if (!c.readerMessage.empty()) {
      ExpectFatalExpansionError([this] { LoadWithKey(); }, c.readerMessage);
      EXPECT_FALSE(titleOpen);
    } else {
      ASSERT_EQ(LoadWithKey(), 1);
      ASSERT_LT(titleStore.segmentCache.slotCount, titleStore.segmentBlockCount);
      FetchSegment(1);
      ExpectFatalExpansionError([&] { FetchSegment(titleStore.segmentCount); });
      CloseTitle();
    }
  }
}

}  // namespace

namespace {

// The sample Title damaged byte by byte, through the loader (with a cache of
// a few slots, so that fetches refill them) and through qvtool's reader and
// check. What the check passes, the reader opens.
class SampleDamage : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    ASSERT_TRUE(ReadWholeFile(std::string(QV_BINARY_DIR) + "/titles/GATOLUNA.QV1", sample))
        << "the sample Titles are built";
    path = folder.File("DAMAGED.QV1");
  }
  // Loads the bytes with a small cache and reads every line and segment; a
  // damaged block met on the way may only end the program with the fatal
  // message. True when the Title loaded.
  bool Load(const std::vector<uint8_t>& bytes) {
    WriteRawFile(path, bytes);
    SetMemoryBudget(40000);
    LoadOutcome outcome = LoadTitleStore(path, LoadObserver{});
    bool loaded = outcome == LoadOutcome::loaded;
    if (loaded) ReadEverything();
    CloseTitleStore();
    EXPECT_FALSE(titleOpen);
    return loaded;
  }
  static void ReadEverything() {
    try {
      for (int n = 0; n < titleStore.displayLineCount; ++n) FetchLine(n);
      for (int n = 1; n <= titleStore.segmentCount; ++n) FetchSegment(n);
      for (int n = 1; n <= titleStore.noteLineCount; ++n) NoteLine(n);
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.message, "fatal error during expansion");
    }
  }
  // qvtool check: the image read back and its faults; false when unreadable.
  bool Check(const std::vector<uint8_t>& bytes, std::vector<std::string>& faults) {
    WriteRawFile(path, bytes);
    TitleImage image;
    std::string problem;
    if (!ReadTitleImage(path, image, problem)) {
      EXPECT_FALSE(problem.empty());
      return false;
    }
    faults = CheckTitleImage(image);
    return true;
  }
  // The end of the table area: the header, the information block and the
  // table with its block offsets.
  size_t TableEnd() const {
    size_t t = sample[70] | sample[71] << 8 | sample[72] << 16 | size_t{sample[73]} << 24;
    size_t lineBlocks = sample[t + 20] | sample[t + 21] << 8;
    size_t segmentBlocks = sample[t + 28 + 4 * lineBlocks] | sample[t + 29 + 4 * lineBlocks] << 8;
    return t + 34 + 4 * (lineBlocks + segmentBlocks);
  }
  std::vector<uint8_t> sample;
  std::string path;
};

TEST_F(SampleDamage, CutAtEveryLengthThroughCheck) {
  std::vector<std::string> faults;
  for (size_t length = 0; length + 1 < sample.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_FALSE(Check(std::vector<uint8_t>(sample.begin(), sample.begin() + static_cast<long>(length)), faults));
  }
  ASSERT_TRUE(Check(sample, faults));
  EXPECT_TRUE(faults.empty());
}

TEST_F(SampleDamage, EveryHeaderAndTableByteChanged) {
  size_t end = TableEnd();
  ASSERT_LT(end, sample.size());
  int loaded = 0, passed = 0;
  for (size_t at = 0; at < end; ++at) {
    for (uint8_t change : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
      std::vector<uint8_t> bytes = sample;
      bytes[at] ^= change;
      SCOPED_TRACE("byte " + std::to_string(at) + " ^ " + std::to_string(change));
      std::vector<std::string> faults;
      bool clean = Check(bytes, faults) && faults.empty();
      bool opened = Load(bytes);
      EXPECT_TRUE(opened || !clean) << "qvtool check passes a Title the reader does not open";
      loaded += opened;
      passed += clean;
    }
  }
  // Bytes the reader does not interpret (the leading header) change nothing.
  EXPECT_GE(loaded, 66 * 3);
  EXPECT_GE(loaded, passed);
  EXPECT_TRUE(Load(sample));
}

// The open Title changes on disk while its blocks refill: cut short, the
// lines beyond the cut read empty and the reader goes on; overwritten with
// a damaged block, fetching from it ends the program with the fatal message.
TEST_F(SampleDamage, OpenTitleCutOrOverwrittenWhileBlocksRefill) {
  TitleSource source = SyntheticTitleSource(120, 7);
  source.linesPerBlock = 1;
  source.segmentsPerBlock = 1;
  std::string problem;
  ASSERT_TRUE(WriteTitleFile(path, source, problem)) << problem;
  SetMemoryBudget(40000);
  ASSERT_EQ(LoadTitleStore(path, LoadObserver{}), LoadOutcome::loaded);
  TitleStore& t = titleStore;
  ASSERT_EQ(t.lineCache.slotCount, 1);
  ASSERT_LT(t.segmentCache.slotCount, t.segmentBlockCount);
  std::vector<std::string> lines;
  for (int n = 0; n < t.displayLineCount; ++n) {
    ASSERT_TRUE(FetchLine(n));
    lines.push_back(currentLine);
  }
  int last = t.displayLineCount - 1;
  ASSERT_FALSE(lines[static_cast<size_t>(last)].empty());

  // Cut in the middle of the line blocks, with the stream's buffer at the
  // start of the file.
  uint32_t cut = t.lineBlockOffsets[t.lineBlockOffsets.size() / 2];
  ASSERT_TRUE(FetchLine(0));
  std::filesystem::resize_file(path, cut);
  for (int n = last; n >= 0; --n) {
    ASSERT_TRUE(FetchLine(n)) << n;
    int stored = n - static_cast<int>(std::count_if(t.lineTable.begin(), t.lineTable.begin() + n + 1,
                                                    [](const LineEntry& e) { return e.textMark == noTextMark; }));
    if (t.lineTable[static_cast<size_t>(n)].textMark == noTextMark) continue;
    // Blocks wholly before the cut read as before; past it, empty, or as
    // before where the stream still holds the bytes it read: never another
    // line.
    size_t block = static_cast<size_t>(stored);
    if (block + 1 < t.lineBlockOffsets.size() && t.lineBlockOffsets[block + 1] < cut - 8) {
      EXPECT_EQ(currentLine, lines[static_cast<size_t>(n)]) << n;
    } else {
      EXPECT_TRUE(currentLine[0] == '\0' || currentLine == lines[static_cast<size_t>(n)]) << n << ": " << currentLine;
    }
  }
  for (int n = t.segmentCount; n >= 1; --n) ASSERT_TRUE(FetchSegment(n)) << n;

  // Put the file back, read the first line, and overwrite the last line's
  // block with a chain that never ends.
  ASSERT_TRUE(WriteTitleFile(path + ".new", source, problem));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(path + ".new", bytes));
  std::vector<int> codes = {97, 300, 97};
  codes.insert(codes.end(), 41, 97);
  codes.insert(codes.end(), {257, 97, 257, 4095});
  std::vector<uint8_t> chain = PackCodes(codes);
  uint32_t lastBlock = t.lineBlockOffsets.back();
  std::copy(chain.begin(), chain.end(), bytes.begin() + lastBlock);
  {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  ASSERT_TRUE(FetchLine(0));
  EXPECT_EQ(currentLine, lines[0]);
  try {
    FetchLine(last);
    ADD_FAILURE() << "a damaged block read as a line";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
    EXPECT_EQ(exit.message, "fatal error during expansion");
  }
  EXPECT_STREQ(currentLine, "");
}

}  // namespace
