// SPDX-License-Identifier: GPL-3.0-or-later
// Display lines and segment records through the block caches, and the
// parsing of segment records.
#include <gtest/gtest.h>

#include <memory>

#include "platform/files.h"
#include "title_support.h"

namespace {

// Checks what the reader hands back after a real load, then the record parser on its own. The
// cache tests write a Title file, load it once to learn its block sizes, set a budget built from
// those sizes and load again, so that fewer slots than blocks are left and fetches must replace
// blocks. Results are read from shared globals: FetchLine fills currentLine, FetchSegment fills
// segmentRecord, and titleStore shows the slots. The parser cases need no file; they hand raw
// record bytes to ParseSegmentRecord with a record of their own.
class TitleText : public TitleTest {
 protected:
  // A Title of raw lines: entry i of marks says whether display line i has
  // text; stored line s reads "line s", an empty text where empty says so.
  void PrepareLines(const std::vector<bool>& hasText, int linesPerBlock, const std::vector<int>& empty = {}) {
    // The image goes straight to WriteTitleImage, not through BuildTitleImage, so its lines need
    // not match the words of its single segment. ASSERT macros need a void function and leave only
    // this one, so each test then asserts the load itself.
    TitleImage image;
    int stored = 0;
    for (bool text : hasText) {
      if (text) {
        // The mark is the number of the stored line, not of the display line: true, false, true
        // gives 0, noTextMark, 1. Lines without text take no stored number.
        image.lineTable.push_back({static_cast<uint32_t>(stored), 1, 1});
        bool isEmpty = std::find(empty.begin(), empty.end(), stored) != empty.end();
        image.storedLines.push_back(isEmpty ? "" : "line " + std::to_string(stored));
        ++stored;
      } else {
        image.lineTable.push_back({noTextMark, -1, 0});
      }
    }
    image.segmentRecords = {EncodeSegmentRecord(MakeSegment("uno", "one"), 1)};
    image.linesPerBlock = linesPerBlock;
    std::vector<uint8_t> bytes;
    std::string problem;
    ASSERT_TRUE(WriteTitleImage(image, bytes, problem)) << problem;
    ASSERT_TRUE(WriteFileAtomically(folder.File("LINES.QV1"), bytes));
    titleDirectory = folder.path.string();
    titleFileName = "LINES.QV1";
  }
};

TEST_F(TitleText, NoTextLinesBeforeALineAreCountedOut) {
  // L = 4, entries 2 and 5 marked: display line 6 is stored line 4, block 1.
  PrepareLines({true, true, false, true, true, false, true, true, true, true, true}, 4);
  ASSERT_EQ(LoadWithKey(), 1);
  FetchLine(6);
  EXPECT_STREQ(currentLine, "line 4");
  const char* expected[] = {"line 0", "line 1", "",       "line 2", "line 3", "",
                            "line 4", "line 5", "line 6", "line 7", "line 8"};
  for (int n = 10; n >= 0; --n) {
    FetchLine(n);
    EXPECT_STREQ(currentLine, expected[n]) << "display line " << n;
  }
  FetchLine(11);
  EXPECT_STREQ(currentLine, "");
  FetchLine(-1);
  EXPECT_STREQ(currentLine, "");
}

TEST_F(TitleText, FirstLastAndEmptyLinesOfABlockThroughOneSlot) {
  PrepareLines(std::vector<bool>(12, true), 4, {5});
  ASSERT_EQ(LoadWithKey(), 1);
  int zl = titleStore.lineBlockSize, zs = titleStore.segmentBlockSize;
  // The block sizes are known only once a Title is loaded, hence the two loads. One line block in
  // this sum comes out as two slots; two line blocks, in the FindSlot test, as three.
  SetMemoryBudget(20000 + zl + zs + 1);
  ASSERT_EQ(LoadWithKey(), 1);
  ASSERT_EQ(titleStore.lineCache.slotCount, 2);
  const char* expected[] = {"line 0", "line 1", "line 2", "line 3", "line 4",  "",
                            "line 6", "line 7", "line 8", "line 9", "line 10", "line 11"};
  // With four lines to a block this order visits blocks 2, 2, 0, 0, 1, 1, 1, 1, 0, 2. Three blocks
  // share two slots, so some must be expanded again, and both the first and last line of each
  // block are read.
  for (int n : {8, 11, 0, 3, 4, 5, 7, 6, 1, 10}) {
    FetchLine(n);
    EXPECT_STREQ(currentLine, expected[n]) << "display line " << n;
  }
}

TEST_F(TitleText, NoTextLineLeavesTheCacheAlone) {
  PrepareLines({true, false, true, true, true, true, true}, 1);
  ASSERT_EQ(LoadWithKey(), 1);
  SetMemoryBudget(20000 + titleStore.lineBlockSize + titleStore.segmentBlockSize + 1);
  ASSERT_EQ(LoadWithKey(), 1);
  // This is a copy, so a block brought in by the fetch below would show as a difference.
  std::vector<uint16_t> before = titleStore.lineCache.blockNumbers;
  FetchLine(1);
  EXPECT_STREQ(currentLine, "");
  EXPECT_EQ(titleStore.lineCache.blockNumbers, before);
}

TEST_F(TitleText, FindSlotReusesTheFarthestBlockTiesToTheLowerSlot) {
  PrepareLines(std::vector<bool>(12, true), 1);
  ASSERT_EQ(LoadWithKey(), 1);
  SetMemoryBudget(20000 + 2 * titleStore.lineBlockSize + titleStore.segmentBlockSize + 1);
  ASSERT_EQ(LoadWithKey(), 1);
  // A reference to the live cache: the cases below rewrite its bookkeeping in place. One line per
  // block makes block n hold just "line n", which lets the slot's bytes show which block was
  // expanded.
  BlockCache& cache = titleStore.lineCache;
  ASSERT_EQ(cache.slotCount, 3);
  struct Case {
    std::vector<uint16_t> held;
    int wanted, slot;
  };
  // 3 and 9 for 5: 9 is farther; 3 and 7: equal distances, the lower slot.
  // The slots hold the blocks given; the index of held blocks follows.
  auto hold = [&](const std::vector<uint16_t>& held) {
    // blockNumbers maps slot to block and slotOfBlock is its inverse, with -1 for a block not
    // held; both must be set together. A held list needs one entry per slot, three here. The slot
    // bytes are not refilled, so the text check afterwards proves that FindSlot really expanded
    // the wanted block.
    cache.blockNumbers = held;
    std::fill(cache.slotOfBlock.begin(), cache.slotOfBlock.end(), -1);
    for (size_t i = 0; i < held.size(); ++i) cache.slotOfBlock[held[i]] = static_cast<int>(i);
  };
  // Distances from the wanted block: 9, 3 and 6 from 5 are 4, 2 and 1, so slot 1 goes; 3, 7 and 4
  // from 5 are 2, 2 and 1, so the tie goes to slot 0; 0, 1 and 2 from 11 are 11, 10 and 9, so slot
  // 0 goes.
  for (const Case& c : {Case{{3, 9, 6}, 5, 1}, Case{{3, 7, 4}, 5, 0}, Case{{0, 1, 2}, 11, 0}}) {
    hold(c.held);
    uint16_t replaced = c.held[static_cast<size_t>(c.slot)];
    EXPECT_EQ(FindSlot(cache, titleStore.lineBlockOffsets, c.wanted), c.slot);
    EXPECT_EQ(cache.blockNumbers[static_cast<size_t>(c.slot)], c.wanted);
    EXPECT_EQ(cache.slotOfBlock[static_cast<size_t>(c.wanted)], c.slot);
    EXPECT_EQ(cache.slotOfBlock[replaced], -1) << "the block replaced is no longer held";
    EXPECT_STREQ(reinterpret_cast<const char*>(SlotData(cache, c.slot)), ("line " + std::to_string(c.wanted)).c_str());
  }
  // A block already held is not expanded again.
  hold({3, 7, 9});
  // The X spoils the bytes of the slot said to hold block 9. A second expansion would overwrite
  // it, so its survival shows the slot was returned as it stood.
  SlotData(cache, 2)[0] = 'X';
  EXPECT_EQ(FindSlot(cache, titleStore.lineBlockOffsets, 9), 2);
  EXPECT_EQ(SlotData(cache, 2)[0], 'X');
}

TEST_F(TitleText, SegmentsAcrossBlocksWithOneSlot) {
  TitleSource source = SmallTitleSource();
  source.segmentsPerBlock = 1;
  PrepareTitle(folder, "GATO.QV1", source);
  ASSERT_EQ(LoadWithKey(), 1);
  SetMemoryBudget(20000 + titleStore.lineBlockSize + titleStore.segmentBlockSize + 1);
  ASSERT_EQ(LoadWithKey(), 1);
  ASSERT_EQ(titleStore.segmentCache.slotCount, 2);
  // One segment per block gives three blocks for two slots, so this order forces replacements.
  // Segment 3 is the forty-word paragraph; the other two have four words each.
  for (int n : {3, 1, 2, 3, 2, 1}) {
    FetchSegment(n);
    EXPECT_EQ(segmentRecord.firstHeaderNumber, n);
    EXPECT_EQ(segmentRecord.wordCount, n == 3 ? 40 : 4);
  }
  FetchSegment(2);
  EXPECT_STREQ(segmentRecord.sentence, "The house is big.");
  EXPECT_EQ(segmentRecord.phraseNumber[1], 2);
  FetchSegment(1);
  // Words count from 1 in the record but from 0 in the source, so root[2] comes from words[1]. Its
  // rootNote 1 comes first, then notes 2 and 3, and a 0 ends the list.
  EXPECT_STREQ(segmentRecord.root[2], "gato");
  EXPECT_EQ(segmentRecord.noteNumbers[2][0], 1);
  EXPECT_EQ(segmentRecord.noteNumbers[2][1], 2);
  EXPECT_EQ(segmentRecord.noteNumbers[2][2], 3);
  EXPECT_EQ(segmentRecord.noteNumbers[2][3], 0);
  EXPECT_STREQ(segmentRecord.rootKind[4], "Y");
  EXPECT_STREQ(segmentRecord.root[4], "dormir");
  // Segment 4 is past the last one. The record still held the four words of segment 1, so a count
  // of 0 shows it was emptied.
  FetchSegment(4);
  EXPECT_EQ(segmentRecord.wordCount, 0);
}

// Builds a raw record from a header and word entries joined by byte 2.
std::string Record(const std::string& header, const std::vector<std::string>& entries, const std::string& sentence) {
  // The header must bring its own trailing space, since the first entry follows directly. An entry
  // is a kind letter with the phrase number, byte FF, the notes, byte FF, the translation, and
  // optionally byte 1 and the root.
  std::string record = header;
  for (size_t i = 0; i < entries.size(); ++i) record += (i ? "\2" : "") + entries[i];
  return record + "\n " + sentence;
}

// A header of size bytes whose second word's translation "ab" ends it: the
// first word's note list fills the room before.
std::string HeaderOfSize(size_t size) {
  const std::string ff = "\xFF";
  // Both fixed parts take 8 bytes, so size 1203 leaves 1187 digits between them. A size below 16
  // would wrap the unsigned subtraction.
  std::string start = "1 0 2 N" + ff, end = ff + "x\2N" + ff + ff + "ab";
  return start + std::string(size - start.size() - end.size(), '1') + end;
}

TEST(ParseSegmentRecord, Cases) {
  const std::string ff = "\xFF";
  struct Case {
    const char* name;
    std::string record;
    int word;  // the word checked
    int wordCount, phrase;
    std::vector<int> notes;  // noteNumbers[0..]
    std::string translation;
    std::string root;
    std::string rootKind;
  };
  // The cases share one record, so text left over from an earlier case would show in a later one
  // that expects empty fields. In the notes, a closing 0 checks that the list ends there; an empty
  // number before a leading space counts as a note 0.
  const Case cases[] = {
      {"nothing but a translation",
       Record("1 5 1 ", {"N" + ff + ff + "house"}, "House"),
       1,
       1,
       0,
       {0, 0},
       "house",
       "",
       "N"},
      {"phrase, notes and root",
       Record("2 0 1 ", {"Y12" + ff + "4 7 9" + ff + "to go\1ir"}, ""),
       1,
       1,
       12,
       {4, 7, 9, 0},
       "to go",
       "ir",
       "Y"},
      {"note list starting with a space",
       Record("3 0 1 ", {"N" + ff + " 5 6" + ff + "x"}, ""),
       1,
       1,
       0,
       {0, 5, 6, 0},
       "x",
       "",
       "N"},
      {"leading and repeated separators",
       "4 0 2 \2\2N" + ff + ff + "a\2\2\2N3" + ff + ff + "b\n s",
       2,
       2,
       3,
       {0},
       "b",
       "",
       "N"},
      {"no words: only the end mark", Record("5 0 0 ", {}, "empty"), 1, 0, 0, {0}, "", "", ""},
      {"fewer entries than words", Record("6 0 3 ", {"N" + ff + ff + "a"}, ""), 2, 3, 0, {0}, "", "", ""},
      {"more than eleven notes",
       Record("7 0 1 ", {"N" + ff + "1 2 3 4 5 6 7 8 9 10 11 12 13" + ff + "t"}, ""),
       1,
       1,
       0,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
       "t",
       "",
       "N"},
      {"over-long translation and root are cut",
       Record("8 0 1 ", {"N" + ff + ff + std::string(100, 't') + "\1" + std::string(50, 'r')}, ""),
       1,
       1,
       0,
       {0},
       std::string(64, 't'),
       std::string(27, 'r'),
       "N"},
      {"word count above 98 is cut", Record("9 0 500 ", {"N" + ff + ff + "a"}, ""), 1, 98, 0, {0}, "a", "", "N"},
      {"no line feed at all", "10 3 1 N" + ff + ff + "w", 1, 1, 0, {0}, "w", "", "N"},
      {"numbers wrap to 16 bits",
       Record("11 0 1 ", {"N70000" + ff + ff + "w"}, ""),
       1,
       1,
       70000 - 65536,
       {0},
       "w",
       "",
       "N"},
      {"negative phrase and note numbers",
       Record("12 0 1 ", {"Y-7" + ff + "-2 4 -32768" + ff + "w"}, ""),
       1,
       1,
       -7,
       {-2, 4, -32768, 0},
       "w",
       "",
       "Y"},
      {"a negative word count is no words", Record("13 0 -2 ", {"N" + ff + ff + "a"}, ""), 1, 0, 0, {0}, "", "", ""},
      {"a header of 1203 bytes keeps its last byte", HeaderOfSize(1203) + "\n s", 2, 2, 0, {0}, "ab", "", "N"},
      {"a header of 1204 bytes loses its last byte", HeaderOfSize(1204) + "\n s", 2, 2, 0, {0}, "a", "", "N"},
  };
  // The record parsed into is the caller's; the reader's own stays as it was.
  segmentRecord = SegmentRecord{};
  // A marker value: the last two checks of this test find it unchanged only if parsing into
  // another record leaves the global one alone.
  segmentRecord.wordCount = 7;
  auto parsed = std::make_unique<SegmentRecord>();
  SegmentRecord& r = *parsed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParseSegmentRecord(c.record.c_str(), r);
    EXPECT_EQ(r.wordCount, c.wordCount);
    EXPECT_EQ(r.phraseNumber[c.word], c.phrase);
    for (size_t n = 0; n < c.notes.size(); ++n) EXPECT_EQ(r.noteNumbers[c.word][n], c.notes[n]) << n;
    EXPECT_EQ(std::string(r.translation[c.word]), c.translation);
    EXPECT_EQ(std::string(r.root[c.word]), c.root);
    EXPECT_EQ(std::string(r.rootKind[c.word]), c.rootKind);
    // An empty entry must follow the last word, whatever the count: at index 1 for no words, and
    // at 99 when 500 is cut to 98.
    int end = r.wordCount + 1;
    EXPECT_STREQ(r.translation[end], "");
    EXPECT_STREQ(r.rootKind[end], "");
  }
  ParseSegmentRecord(Record("1 17 1 ", {"N" + ff + ff + "a"}, "The whole clause.").c_str(), r);
  EXPECT_EQ(r.firstHeaderNumber, 1);
  EXPECT_EQ(r.sentenceLength, 17);
  EXPECT_STREQ(r.sentence, "The whole clause.");
  // The stated length is kept as read and does not limit the text: with -5 the sentence still
  // arrives whole.
  ParseSegmentRecord(Record("-3 -5 1 ", {"N" + ff + ff + "a"}, "Negative.").c_str(), r);
  EXPECT_EQ(r.firstHeaderNumber, -3);
  EXPECT_EQ(r.sentenceLength, -5);
  EXPECT_EQ(r.wordCount, 1);
  EXPECT_STREQ(r.sentence, "Negative.");
  // A sentence of 900 characters keeps its first 599.
  ParseSegmentRecord(Record("1 0 1 ", {"N" + ff + ff + "a"}, std::string(900, 's')).c_str(), r);
  EXPECT_EQ(std::string(r.sentence), std::string(599, 's'));
  // This header is far beyond the 1203 bytes kept, yet the part that remains still fills the
  // translation to its limit of 64.
  std::string longHeader = "1 0 1 N" + ff + ff + std::string(3000, 'h') + "\n s";
  ParseSegmentRecord(longHeader.c_str(), r);
  EXPECT_EQ(std::string(r.translation[1]), std::string(64, 'h'));
  EXPECT_EQ(segmentRecord.wordCount, 7);
  EXPECT_STREQ(segmentRecord.sentence, "");
}

}  // namespace
