// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a Title: the store, the loading screen, cache sizing and the
// failures that give everything back.
#include <gtest/gtest.h>

#include "console/reader_state.h"
#include "console/screen.h"
#include "platform/files.h"
#include "console/input.h"
#include "title_support.h"

namespace {

using TitleLoad = TitleTest;

TEST_F(TitleLoad, BuiltFixtureFillsTheStoreAndShowsTheLoadingScreen) {
  TitleSource source = SmallTitleSource();
  source.linesPerBlock = 1;
  source.segmentsPerBlock = 1;
  PrepareTitle(folder, "GATO.QV1", source);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_TRUE(titleOpen);
  const TitleStore& t = titleStore;
  EXPECT_STREQ(t.info.titleLine1, "El gato negro");
  EXPECT_STREQ(t.info.presenter, "Quorvane Press");
  EXPECT_EQ(t.bookmarkSegment, 0);
  EXPECT_EQ(t.bookmarkWord, 0);
  EXPECT_EQ(t.segmentCount, 3);
  EXPECT_EQ(t.noteLineCount, 3);
  EXPECT_STREQ(NoteLine(2), "First note of the list.\x14");
  EXPECT_STREQ(PhraseLine(2), "%a word grouping");
  EXPECT_STREQ(PhraseLine(3), "");
  // Every block fits: all slots filled, each with its own block.
  EXPECT_EQ(t.lineCache.slotCount, t.lineBlockCount);
  EXPECT_EQ(t.segmentCache.slotCount, t.segmentBlockCount);
  for (int i = 0; i < t.lineCache.slotCount; ++i) EXPECT_EQ(t.lineCache.blockNumbers[static_cast<size_t>(i)], i);
  // Nothing is expanded later: reading everything leaves every slot as it was.
  std::vector<uint16_t> lineBlocks = t.lineCache.blockNumbers, segmentBlocks = t.segmentCache.blockNumbers;
  CloseFile(titleStore.file);
  titleStore.file = OpenFileRead(WriteRawFile(folder.File("EMPTY"), {}));  // no block can come from it
  for (int n = t.displayLineCount - 1; n >= 0; --n) FetchLine(n);
  for (int n = t.segmentCount; n >= 1; --n) FetchSegment(n);
  EXPECT_EQ(t.lineCache.blockNumbers, lineBlocks);
  EXPECT_EQ(t.segmentCache.blockNumbers, segmentBlocks);
  FetchLine(0);
  EXPECT_STREQ(currentLine, "     El gato negro duerme. La casa es grande.");
  EXPECT_EQ(readerState.currentSegment, 1);
  EXPECT_EQ(segmentRecord.wordCount, 4);
  EXPECT_STREQ(segmentRecord.translation[2], "cat");

  EXPECT_EQ(ScreenText(5, 18, 23), "Title:");
  EXPECT_EQ(ScreenText(5, 32, 44), "El gato negro");
  EXPECT_EQ(ScreenText(6, 32, 44), "A short story");
  EXPECT_EQ(ScreenText(8, 32, 41), "Ana Autora");
  EXPECT_EQ(ScreenText(9, 18, 28), "Translator:");
  EXPECT_EQ(ScreenText(9, 32, 45), "Tom Translator");
  EXPECT_EQ(ScreenText(11, 18, 41), "Presented in Quorvane by");
  EXPECT_EQ(ScreenText(12, 32, 45), "Quorvane Press");
  EXPECT_EQ(ScreenText(24, 27, 52), "Press any key to continue.");
  EXPECT_EQ(ScreenText(24, 1, 26), std::string(26, ' '));
  EXPECT_EQ(CellCharacter(7, 2), 0xDA);  // the box's corner
  EXPECT_EQ(CellAttribute(7, 2), displayAttributes.borderLines);
  EXPECT_EQ(CellCharacter(73, 23), 0xD9);
  EXPECT_EQ(CellAttribute(73, 23), displayAttributes.borderLines);
  // The Title's languages below the presenter, and no notice of the
  // reader's own about the Title's rights: rows 15 to 22 stay blank.
  EXPECT_EQ(ScreenText(14, 18, 26), "Language:");
  EXPECT_EQ(ScreenText(14, 32, 48), "Spanish - English");
  for (int row = 15; row <= 22; ++row) EXPECT_EQ(ScreenText(row, 8, 72), std::string(65, ' ')) << "row " << row;
  for (auto [column, row] : {std::pair{18, 5}, {32, 5}, {32, 12}, {18, 14}, {27, 24}, {40, 3}})
    EXPECT_EQ(CellAttribute(column, row), displayAttributes.regularText) << column << "," << row;
}

TEST_F(TitleLoad, EmptyInformationTextsLoad) {
  TitleSource source = SmallTitleSource();
  source.info = {};
  PrepareTitle(folder, "EMPTY.QV1", source);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_STREQ(titleStore.info.titleLine1, "");
  EXPECT_STREQ(titleStore.info.presenter, "");
  EXPECT_EQ(ScreenText(5, 32, 60), std::string(29, ' '));
}

TEST_F(TitleLoad, BookmarkIsReadFromTheHeader) {
  TitleSource source = SmallTitleSource();
  source.bookmarkSegment = 2;
  source.bookmarkWord = 3;
  PrepareTitle(folder, "MARK.QV1", source);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_EQ(titleStore.bookmarkSegment, 2);
  EXPECT_EQ(titleStore.bookmarkWord, 3);
}

TEST_F(TitleLoad, SpinnerCarriesOverBetweenLoads) {
  // Five steps for the tables and texts, one for every slot filled.
  TitleSource source = SmallTitleSource();
  source.linesPerBlock = 1;
  int expected = loadingSpinnerStep;
  for (int perBlock : {3, 1, 2}) {
    source.segmentsPerBlock = perBlock;
    PrepareTitle(folder, "A.QV1", source);
    ASSERT_EQ(LoadWithKey(), 1);
    expected = (expected + 5 + titleStore.lineCache.slotCount + titleStore.segmentCache.slotCount) % 4;
    EXPECT_EQ(loadingSpinnerStep, expected);
  }
  // A load that stops before the loading screen takes no step.
  WriteRawFile(folder.File("BAD.QV1"), {});
  titleFileName = "BAD.QV1";
  ASSERT_EQ(LoadWithKey(), 0);
  EXPECT_EQ(loadingSpinnerStep, expected);
}

// Passes everything to a headless presenter and keeps row 24 as each
// frame shows it.
class RowRecorder : public Presenter {
 public:
  void Present() override { rows.push_back(ScreenText(24)); }
  bool Poll(int timeoutMs) override { return inner->Poll(timeoutMs); }
  void Bell() override { inner->Bell(); }
  bool MouseAvailable() override { return inner->MouseAvailable(); }
  void Restore() override { inner->Restore(); }
  std::unique_ptr<Presenter> inner = CreateHeadlessPresenter();
  std::vector<std::string> rows;
};

TEST_F(TitleLoad, LoadingIndicatorTurnsBetweenItsBrackets) {
  TitleSource source = SmallTitleSource();
  source.linesPerBlock = 1;
  PrepareTitle(folder, "GATO.QV1", source);
  auto recorder = std::make_unique<RowRecorder>();
  RowRecorder* frames = recorder.get();
  InstallPresenter(std::move(recorder));
  loadingSpinnerStep = 1;
  HelpTopic = HelpTopicId::basics;
  // F1 on the loading screen opens no help: it is the key that ends the wait.
  HeadlessKey(59, true);
  ASSERT_EQ(LoadTitle(), 1);
  EXPECT_EQ(ScreenText(5, 18, 23), "Title:");
  std::string turns;
  for (const std::string& row : frames->rows) {
    if (row.substr(13, 1) != "(" || row.substr(15, 18) != ") Title Loading...") continue;
    EXPECT_EQ(row.substr(0, 13), std::string(13, ' '));
    turns += row[14];
  }
  // The indicator is shown at its first step and then at most every few
  // milliseconds: what is shown are steps of the turn, in order.
  std::string expected;
  for (int i = 0; i < 5 + titleStore.lineCache.slotCount + titleStore.segmentCache.slotCount; ++i)
    expected += "|/\xC4\\"[(1 + i) % 4];
  ASSERT_FALSE(turns.empty());
  EXPECT_EQ(turns[0], expected[0]);
  size_t place = 0;
  for (char shown : turns) {
    while (place < expected.size() && expected[place] != shown) ++place;
    EXPECT_LT(place, expected.size()) << "shown out of turn: " << turns;
    ++place;
  }
}

TEST_F(TitleLoad, BudgetBelowOneOfEachBlockIsOutOfMemory) {
  PrepareTitle(folder, "GATO.QV1", SmallTitleSource());
  ASSERT_EQ(LoadWithKey(), 1);
  int needed = titleStore.lineBlockSize + titleStore.segmentBlockSize + 20000;
  SetMemoryBudget(needed);
  // The message waits for a key alone, with F1 opening no help.
  SetHeadlessExhaustedHandler([] {
    EXPECT_FALSE(mousePolling);
    EXPECT_EQ(HelpTopic, HelpTopicId::none);
    HeadlessKey(' ');
  });
  EXPECT_EQ(LoadTitle(), 0);
  SetHeadlessExhaustedHandler(nullptr);
  EXPECT_FALSE(titleOpen);
  EXPECT_TRUE(titleStore.lineTable.empty());
  EXPECT_TRUE(titleStore.noteText.empty());
  EXPECT_TRUE(titleStore.lineCache.slots.empty());
  EXPECT_EQ(titleStore.segmentCache.slotCount, 0);
  std::string message = "Not enough memory to load GATO.QV1 - press any key";
  EXPECT_EQ(ScreenText(24, 12, 11 + static_cast<int>(message.size())), message);
  EXPECT_TRUE(mousePolling);
  SetMemoryBudget(needed + 1);
  EXPECT_EQ(LoadWithKey(), 1);
}

TEST_F(TitleLoad, OneSegmentBlockLeavesTheRestToLineSlots) {
  TitleSource source = SmallTitleSource();
  source.linesPerBlock = 1;
  source.segmentsPerBlock = 8;
  PrepareTitle(folder, "ONE.QV1", source);
  ASSERT_EQ(LoadWithKey(), 1);
  ASSERT_EQ(titleStore.segmentBlockCount, 1);
  int zl = titleStore.lineBlockSize, zs = titleStore.segmentBlockSize;
  // Room for the first pass alone, then for one more line slot.
  SetMemoryBudget(20000 + zl + zs + 1);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_EQ(titleStore.segmentCache.slotCount, 1);
  EXPECT_EQ(titleStore.lineCache.slotCount, 2);
  SetMemoryBudget(20000 + 2 * zl + zs + 1);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_EQ(titleStore.segmentCache.slotCount, 1);
  EXPECT_EQ(titleStore.lineCache.slotCount, 3);
}

TEST_F(TitleLoad, SecondLoadGivesBackTheFirst) {
  PrepareTitle(folder, "GATO.QV1", SmallTitleSource());
  ASSERT_EQ(LoadWithKey(), 1);
  TitleSource other = SmallTitleSource();
  other.info[0] = "Otro";
  other.paragraphs.resize(1);
  PrepareTitle(folder, "OTRO.QV1", other);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_STREQ(titleStore.info.titleLine1, "Otro");
  EXPECT_EQ(titleStore.segmentCount, 2);
  CloseTitle();
  EXPECT_FALSE(titleOpen);
  EXPECT_EQ(readerState.currentSegment, 0);
  EXPECT_TRUE(titleStore.segmentBlockOffsets.empty());
  CloseTitle();  // nothing to do twice
}

TEST_F(TitleLoad, TitleInfoOfAFileForTheChooser) {
  PrepareTitle(folder, "GATO.QV1", SmallTitleSource());
  TitleInfo info;
  ASSERT_EQ(ReadTitleInfo(folder.File("GATO.QV1"), info), ReadStatus::ok);
  EXPECT_STREQ(info.fromLanguage, "Spanish");
  EXPECT_STREQ(info.toLanguage, "English");
  WriteRawFile(folder.File("SHORT.QV1"), {1, 2, 3});
  EXPECT_EQ(ReadTitleInfo(folder.File("SHORT.QV1"), info), ReadStatus::unreadable);
  EXPECT_STREQ(info.titleLine1, "");
}

}  // namespace

namespace {

// A Title laid out byte by byte from the file layout alone, its blocks made
// by the project's compressor, as another writer might lay it out. Scattered, the
// segment block comes before the table area, which lies after gap bytes, and
// the line block after more gap bytes at the end: the offsets may point anywhere.
// The note and phrase texts, and the line counts stated for them, may be given.
struct HandTexts {
  std::string notes = "A note\r\n";
  uint32_t noteLines = 1;
  std::string phrases = "hello world\r\n";
  uint32_t phraseLines = 1;
};

std::vector<uint8_t> HandMadeTitle(bool scattered, const HandTexts& texts = {}) {
  auto u16 = [](std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto u32 = [&](std::vector<uint8_t>& out, uint32_t v) {
    u16(out, v & 0xFFFF);
    u16(out, v >> 16);
  };
  std::string ff = "\xFF";
  std::string record1 = "1 9 2 N1" + ff + ff + "hello\2Y" + ff + " 1" + ff + "world\1mundo\n*Hi there.";
  std::string record2 = "2 3 1 N" + ff + ff + "bye\n*Bye";
  std::vector<std::string> lines = {"     hola mundo", "adios"};
  std::string lineTable;
  auto entry = [&](uint32_t mark, int segment, int word) {
    std::vector<uint8_t> e;
    u32(e, mark);
    u16(e, static_cast<uint32_t>(segment & 0xFFFF));
    u16(e, static_cast<uint32_t>(word));
    lineTable.append(e.begin(), e.end());
  };
  entry(0, 1, 1);
  entry(0xFFFFFFFF, -1, 0);
  entry(7, 2, 0);
  std::vector<uint8_t> info = CompressBlock(std::string("Hand\1Latin\1English\1\1Me\1\1\1"));
  std::vector<uint8_t> notes = CompressBlock(texts.notes);
  std::vector<uint8_t> phrases = CompressBlock(texts.phrases);
  std::vector<uint8_t> table = CompressBlock(lineTable);
  std::vector<uint8_t> lineBlock = CompressBlock(lines[0] + '\0' + lines[1] + '\0');
  std::vector<uint8_t> segmentBlock = CompressBlock(record1 + '\0' + '\0' + record2 + '\0' + "extra" + '\0');

  std::vector<uint8_t> file(66, 'h');
  u16(file, 0);
  u16(file, 0);
  std::vector<uint8_t> gap(scattered ? 1000 : 0, 0xA5);
  uint32_t infoEnd = 74 + static_cast<uint32_t>(info.size());
  uint32_t tableOffset = infoEnd + static_cast<uint32_t>(scattered ? segmentBlock.size() + gap.size() : 0);
  u32(file, tableOffset);
  file.insert(file.end(), info.begin(), info.end());
  if (scattered) {
    file.insert(file.end(), segmentBlock.begin(), segmentBlock.end());
    file.insert(file.end(), gap.begin(), gap.end());
  }
  uint32_t textStart = tableOffset + 34 + 4 + 4;
  uint32_t lineOffset = textStart + static_cast<uint32_t>(notes.size() + phrases.size() + table.size() + gap.size());
  uint32_t segmentOffset = scattered ? infoEnd : lineOffset + static_cast<uint32_t>(lineBlock.size());
  for (uint32_t v : {3u, texts.noteLines, texts.phraseLines, 2u, scattered ? 0xBEEFu : 0u, scattered ? 0xFFFFu : 0u})
    u16(file, v);
  u32(file, static_cast<uint32_t>(texts.notes.size()));
  for (uint32_t v : {static_cast<uint32_t>(texts.phrases.size()), 2u, 1u, scattered ? 77u : 0u, 100u}) u16(file, v);
  u32(file, lineOffset);
  for (uint32_t v : {2u, 1u, scattered ? 0x8000u : 0u, 200u}) u16(file, v);
  u32(file, segmentOffset);
  for (const auto* part : {&notes, &phrases, &table, &gap, &lineBlock})
    file.insert(file.end(), part->begin(), part->end());
  if (!scattered) file.insert(file.end(), segmentBlock.begin(), segmentBlock.end());
  return file;
}

TEST_F(TitleLoad, TitleMadeFromTheLayoutAloneLoads) {
  for (bool scattered : {false, true}) {
    SCOPED_TRACE(scattered ? "scattered" : "in order");
    WriteRawFile(folder.File("HAND.QV1"), HandMadeTitle(scattered));
    titleDirectory = folder.path.string();
    titleFileName = "HAND.QV1";
    ASSERT_EQ(LoadWithKey(), 1);
    EXPECT_STREQ(titleStore.info.fromLanguage, "Latin");
    EXPECT_STREQ(titleStore.info.author, "Me");
    EXPECT_STREQ(NoteLine(1), "A note");
    EXPECT_STREQ(PhraseLine(1), "hello world");
    FetchLine(0);
    EXPECT_STREQ(currentLine, "     hola mundo");
    FetchLine(1);
    EXPECT_STREQ(currentLine, "");
    FetchLine(2);
    EXPECT_STREQ(currentLine, "adios");
    EXPECT_EQ(segmentRecord.wordCount, 2);
    EXPECT_EQ(segmentRecord.phraseNumber[1], 1);
    EXPECT_STREQ(segmentRecord.root[2], "mundo");
    EXPECT_EQ(segmentRecord.noteNumbers[2][1], 1);
    EXPECT_STREQ(segmentRecord.sentence, "Hi there.");
    FetchSegment(2);
    EXPECT_STREQ(segmentRecord.translation[1], "bye");
    EXPECT_STREQ(segmentRecord.sentence, "Bye");
  }
}

TEST_F(TitleLoad, NoNotesAndNoPhrases) {
  TitleSource source;
  source.paragraphs = {{MakeSegment("solo=alone", "Alone.")}};
  PrepareTitle(folder, "SOLO.QV1", source);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_EQ(titleStore.noteLineCount, 0);
  EXPECT_STREQ(NoteLine(1), "");
  FetchLine(0);
  EXPECT_STREQ(currentLine, "     solo");
}

TEST_F(TitleLoad, LineStartsStayWithinTheirText) {
  // A last line ended by CR alone, and more lines stated than the text holds:
  // the lines past the end start at the closing NUL and read as empty.
  HandTexts texts;
  texts.notes = "A note\r";
  texts.noteLines = 3;
  texts.phrases = "one\r\ntwo\r";
  texts.phraseLines = 3;
  WriteRawFile(folder.File("HAND.QV1"), HandMadeTitle(false, texts));
  titleDirectory = folder.path.string();
  titleFileName = "HAND.QV1";
  ASSERT_EQ(LoadWithKey(), 1);
  for (int n : {2, 3}) {
    EXPECT_EQ(titleStore.noteLineStarts[static_cast<size_t>(n)], texts.notes.size()) << n;
    EXPECT_EQ(titleStore.phraseLineStarts[static_cast<size_t>(n)], n == 2 ? 5u : texts.phrases.size()) << n;
  }
  EXPECT_STREQ(NoteLine(1), "A note");
  EXPECT_STREQ(NoteLine(3), "");
  EXPECT_STREQ(PhraseLine(2), "two");
  EXPECT_STREQ(PhraseLine(3), "");
}

}  // namespace

namespace {

// The phrase text at its largest, 65534 bytes with the line ends, loads with
// its last phrase whole; one byte more is refused when the Title is written.
TEST_F(TitleLoad, APhraseTextOfTheLargestSizeLoads) {
  TitleSource source = SmallTitleSource();
  source.phrases.assign(1008, std::string(63, 'p'));
  std::string last = "last phrase.";
  source.phrases.push_back(last);
  ASSERT_EQ(1008 * 65 + last.size() + 2, 65534u);
  PrepareTitle(folder, "PHRASES.QV1", source);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_EQ(titleStore.phraseCount, 1009);
  EXPECT_EQ(PhraseLine(1009), last);
  EXPECT_EQ(PhraseLine(1008), std::string(63, 'p'));

  source.phrases.back() += "!";
  std::string problem;
  EXPECT_FALSE(WriteTitleFile(folder.File("MORE.QV1"), source, problem));
  EXPECT_EQ(problem, "the phrase texts take more than 65534 bytes");
}

}  // namespace
