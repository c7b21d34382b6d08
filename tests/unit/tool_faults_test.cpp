// SPDX-License-Identifier: GPL-3.0-or-later
// Faults found in the Title store and qvtool, each replayed: sizes the file
// cannot hold, JSON the library rejects with its own exceptions, an output
// path that is not a regular file, and the bookmark rule of build and check.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>

#include "dialog_support.h"
#include "source_json.h"
#include "title/expander.h"
#include "title_check.h"
#include "title_support.h"

namespace {

class ToolFaults : public TitleTest {
 protected:
  // A one-segment Title of some 180 bytes, as built.
  std::vector<uint8_t> TinyTitle() {
    TitleSource source;
    source.paragraphs = {{MakeSegment("a", "abcd")}};
    TitleImage image;
    std::vector<uint8_t> bytes;
    std::string problem;
    EXPECT_TRUE(BuildTitleImage(source, image, problem) && WriteTitleImage(image, bytes, problem)) << problem;
    return bytes;
  }
  static void PatchU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
  }
  static size_t TableOffset(const std::vector<uint8_t>& bytes) {
    return bytes[70] | bytes[71] << 8 | bytes[72] << 16 | size_t{bytes[73]} << 24;
  }
};

// The note text's 32-bit size, stated far beyond what a tiny file can stand
// for, is refused before anything of that size is taken: by the tool's
// reader, by the loader, and by ExpandText itself, which also never takes
// more room than the block really fills.
TEST_F(ToolFaults, NoteTextSizeIsBoundedByTheFile) {
  std::vector<uint8_t> good = TinyTitle();
  ASSERT_LT(good.size(), 200u);
  for (uint32_t size : {0xFFFFFFFFu, 60u * 1024 * 1024, 200000u}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> bytes = good;
    PatchU32(bytes, TableOffset(bytes) + 12, size);
    std::string path = WriteRawFile(folder.File("HUGE.QV1"), bytes);
    TitleImage image;
    std::string problem;
    EXPECT_FALSE(ReadTitleImage(path, image, problem));
    EXPECT_NE(problem.find("the note text"), std::string::npos) << problem;
    EXPECT_EQ(LoadTitleStore(path, LoadObserver{}), LoadOutcome::notReadable);
    EXPECT_FALSE(titleOpen);

    FileStream* file = OpenFileRead(path);
    ASSERT_TRUE(file);
    ASSERT_TRUE(SeekAbsolute(file, static_cast<int64_t>(TableOffset(bytes)) + 34 + 8));
    std::vector<char> text;
    EXPECT_EQ(ExpandText(file, text, size), ReadStatus::unreadable);
    EXPECT_LT(text.capacity(), 64u * 1024);
    CloseFile(file);
  }
  EXPECT_LT(LongestExpansion(1), LongestExpansion(2));
  EXPECT_EQ(LongestExpansion(0), 0u);
}

// Exceptions of the JSON library other than syntax errors (a number beyond
// a double) are messages with the place, never an abort.
TEST_F(ToolFaults, JsonLibraryErrorsAreMessages) {
  const std::pair<const char*, const char*> cases[] = {
      {"[1e400]", "number overflow"},
      {"{\"phrases\": [\"x\"], \"paragraphs\": [[{\"words\": [{\"text\": \"a\", \"phrase\": 1e999}]}]]}",
       "number overflow"},
      {"{\"paragraphs\": [[{\"words\": [{\"text\": \"a\", \"phrase\": -1e400}]}]]}", "number overflow"},
      {"{\"paragraphs\": [[{\"words\": [{\"text\": \"a\", \"phrase\": 1e300}]}]]}", "expected a whole number"},
      {"{\"paragraphs\": [[{\"words\": [{\"text\": \"a\", \"phrase\": 18446744073709551615}]}]]}", "0 to 32767"},
  };
  for (const auto& [json, expected] : cases) {
    SCOPED_TRACE(json);
    TitleSource source;
    std::string problem;
    EXPECT_FALSE(ParseSourceJson(json, source, problem));
    EXPECT_NE(problem.find(expected), std::string::npos) << problem;
  }
}

// A message quotes a key or value of the source cut to 80 characters, with
// "...", however long it is in the source.
TEST_F(ToolFaults, QuotedKeysAndValuesAreCut) {
  std::string huge(100000, 'k');
  const std::pair<std::string, std::string> cases[] = {
      {"{\"" + huge + "\": 1, \"paragraphs\": []}", "$." + std::string(80, 'k') + "...: unknown field"},
      {"{\"info\": {\"é" + huge + "\": \"x\"}}", "info.é" + std::string(79, 'k') + "...: unknown field"},
      {"[" + std::string(100000, '9') + "]", "number overflow parsing '" + std::string(80, '9') + "...'"},
      {"[\"" + huge + "\x01\"]", "last read: '\"" + std::string(79, 'k') + "...'"},
      {"{\"short\": 1}", "$.short: unknown field"},
  };
  for (const auto& [json, expected] : cases) {
    SCOPED_TRACE(expected);
    TitleSource source;
    std::string problem;
    EXPECT_FALSE(ParseSourceJson(json, source, problem));
    EXPECT_NE(problem.find(expected), std::string::npos) << problem;
    EXPECT_LT(problem.size(), 300u) << problem;
  }
}

// A build onto a device node or a pipe leaves it as it was: the rename of
// the atomic write would put a regular file in its place.
TEST_F(ToolFaults, OutputThatIsNotARegularFileIsRefused) {
  std::string fifo = folder.File("fifo"), device = folder.File("null"), directory = folder.File("dir");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Making a device node needs root; otherwise the name leads to the
  // machine's own null device.
  if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
    ASSERT_EQ(symlink("/dev/null", device.c_str()), 0);
  }
  std::filesystem::create_directory(directory);
  TitleSource source;
  source.paragraphs = {{MakeSegment("a", "")}};
  for (const std::string& path : {fifo, device, directory}) {
    SCOPED_TRACE(path);
    std::string problem;
    EXPECT_FALSE(WriteTitleFile(path, source, problem));
    EXPECT_NE(problem.find("is not a regular file"), std::string::npos) << problem;
    EXPECT_FALSE(WriteFileAtomically(path, {1, 2, 3}));
  }
  struct stat info;
  ASSERT_EQ(stat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  ASSERT_EQ(stat(device.c_str(), &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 3) << "no temporary file is left";
  // A regular file, and a link to one, are still replaced.
  std::string regular = WriteRawFile(folder.File("old.QV1"), {1});
  std::string problem;
  EXPECT_TRUE(WriteTitleFile(regular, source, problem)) << problem;
}

// The builder refuses the bookmarks the check refuses, and both accept the
// last segment and no bookmark.
TEST_F(ToolFaults, BookmarkBeyondTheLastSegmentOneRule) {
  TitleSource source = SmallTitleSource();  // three segments
  for (int segment : {0, 1, 3, 4, 32767}) {
    SCOPED_TRACE(segment);
    source.bookmarkSegment = segment;
    source.bookmarkWord = 1;
    TitleImage image;
    std::string problem;
    bool built = BuildTitleImage(source, image, problem);
    EXPECT_EQ(built, segment <= 3) << problem;
    if (!built) {
      EXPECT_EQ(problem,
                "bookmark.segment: the bookmark names segment " + std::to_string(segment) + ", beyond the last (3)");
      ASSERT_TRUE(BuildTitleImage(SmallTitleSource(), image, problem));
      image.header.bookmarkSegment = static_cast<uint16_t>(segment);
    }
    std::vector<std::string> faults = CheckTitleImage(image);
    EXPECT_EQ(faults.empty(), built) << (faults.empty() ? "" : faults[0]);
  }
}

// Whatever check accepts, its dump builds: a control character that the
// builder refuses or a Title longer than the format's 8191 display lines
// are faults of the check too; and what qvtool wrote comes back byte for
// byte.
TEST_F(ToolFaults, CheckAcceptsOnlyWhatItsDumpBuildsAgain) {
  TitleSource clean;
  clean.notes = {"a note"};
  clean.paragraphs = {{MakeSegment("uno=one dos=two", "one two")}};
  clean.paragraphs[0][0].words[0].root = "uno";
  struct Case {
    const char* name;
    std::function<void(TitleImage&)> change;
    bool accepted;
  } cases[] = {
      {"as built", [](TitleImage&) {}, true},
      {"an escape in the title", [](TitleImage& i) { i.info[0] = "T\x1B]0;owned\x07"; }, false},
      {"a line feed in the author", [](TitleImage& i) { i.info[4] = "A\nB"; }, false},
      {"a line feed in a word", [](TitleImage& i) { i.storedLines[0] = "     u\nno dos"; }, false},
      {"an escape in a word", [](TitleImage& i) { i.storedLines[0] = "     \x1B[2Juno dos"; }, false},
      {"an escape in a translation",
       [](TitleImage& i) { i.segmentRecords[0] = EncodeSegmentRecord(MakeSegment("uno=o\x1B[2J dos", "x"), 1); },
       false},
      {"a carriage return in a note", [](TitleImage& i) { i.noteLines[0] = "a\rnote"; }, false},
      {"an escape in the sentence, which the builder keeps",
       [](TitleImage& i) { i.segmentRecords[0] = EncodeSegmentRecord(MakeSegment("uno=one dos=two", "o\x1B"), 1); },
       true},
      {"a spare table field set", [](TitleImage& i) { i.header.bookmarkWord = 7; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TitleImage image;
    std::vector<uint8_t> bytes;
    std::string problem;
    ASSERT_TRUE(BuildTitleImage(clean, image, problem)) << problem;
    c.change(image);
    ASSERT_TRUE(WriteTitleImage(image, bytes, problem)) << problem;
    std::string path = WriteRawFile(folder.File("T.QV1"), bytes);
    TitleImage read;
    ASSERT_TRUE(ReadTitleImage(path, read, problem)) << problem;
    TitleFileCheck check = CheckTitleFile(read, bytes);
    EXPECT_EQ(check.faults.empty(), c.accepted) << (check.faults.empty() ? "" : check.faults[0]);
    if (!check.faults.empty()) continue;
    EXPECT_EQ(check.rebuilt, RebuiltTitle::sameFile);
    TitleSource dumped, rebuiltSource;
    ASSERT_TRUE(RecoverTitleSource(read, dumped, problem)) << problem;
    ASSERT_TRUE(ParseSourceJson(SourceToJson(dumped), rebuiltSource, problem)) << problem;
    TitleImage rebuilt;
    std::vector<uint8_t> rebuiltBytes;
    ASSERT_TRUE(BuildTitleImage(rebuiltSource, rebuilt, problem) && WriteTitleImage(rebuilt, rebuiltBytes, problem))
        << problem;
    EXPECT_EQ(rebuiltBytes, bytes);
  }
}

// A Title as another writer lays it out from the format: its own
// signature, every block spelt in literal codes without the dictionary's
// strings, the segment blocks before the line blocks, and a line block
// size stated with room to spare.
std::vector<uint8_t> OtherWritersFile(const TitleImage& image) {
  std::vector<uint8_t> bytes;
  auto u16 = [&](size_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
  };
  auto u32 = [&](size_t value) {
    u16(value & 0xFFFF);
    u16(value >> 16);
  };
  auto literal = [](const std::string& data) {
    std::vector<int> codes;
    for (char c : data.empty() ? std::string(1, '\0') : data) codes.push_back(static_cast<uint8_t>(c));
    codes.push_back(4095);
    return PackCodes(codes);
  };
  auto blocks = [](size_t count, size_t per, const std::function<std::string(size_t)>& item) {
    std::vector<std::string> cut;
    for (size_t first = 0; first < count; first += per) {
      std::string block;
      for (size_t i = first; i < std::min(count, first + per); ++i) block += item(i);
      cut.push_back(block);
    }
    return cut;
  };
  auto lines = [](const std::vector<std::string>& texts) {
    std::string text;
    for (const std::string& line : texts) text += line + "\r\n";
    return text;
  };
  std::vector<std::string> lineBlocks =
      blocks(image.storedLines.size(), 3, [&](size_t i) { return image.storedLines[i] + '\0'; });
  std::vector<std::string> segmentBlocks = blocks(image.segmentRecords.size(), 2, [&](size_t i) {
    return image.segmentRecords[i] + '\0' + image.segmentTrailers[i] + '\0';
  });
  auto largest = [](const std::vector<std::string>& cut) {
    size_t most = 0;
    for (const std::string& block : cut) most = std::max(most, block.size());
    return most;
  };
  std::string info, lineTable;
  for (const std::string& text : image.info) info += text + '\1';
  for (const LineEntry& entry : image.lineTable) {
    uint8_t raw[8] = {static_cast<uint8_t>(entry.textMark),       static_cast<uint8_t>(entry.textMark >> 8),
                      static_cast<uint8_t>(entry.textMark >> 16), static_cast<uint8_t>(entry.textMark >> 24),
                      static_cast<uint8_t>(entry.lineSegment),    static_cast<uint8_t>(entry.lineSegment >> 8),
                      static_cast<uint8_t>(entry.lineWord),       static_cast<uint8_t>(entry.lineWord >> 8)};
    lineTable.append(reinterpret_cast<const char*>(raw), 8);
  }
  std::string noteText = lines(image.noteLines), phraseText = lines(image.phraseLines);
  std::vector<uint8_t> infoBlock = literal(info), texts;
  for (const std::string& text : {noteText, phraseText, lineTable}) {
    std::vector<uint8_t> block = literal(text);
    texts.insert(texts.end(), block.begin(), block.end());
  }
  std::string signature = "Another writer's Title file";
  bytes.assign(signature.begin(), signature.end());
  bytes.resize(66, ' ');
  u16(image.header.bookmarkSegment);
  u16(image.header.bookmarkWord);
  size_t tableOffset = 74 + infoBlock.size();
  u32(tableOffset);
  bytes.insert(bytes.end(), infoBlock.begin(), infoBlock.end());
  u16(image.lineTable.size());
  u16(image.noteLines.size());
  u16(image.phraseLines.size());
  u16(image.segmentRecords.size());
  u16(0);
  u16(0);
  u32(noteText.size());
  u16(phraseText.size());
  // The offsets: after the table and the text blocks, segments first.
  std::vector<std::vector<uint8_t>> lineCodes, segmentCodes;
  for (const std::string& block : lineBlocks) lineCodes.push_back(literal(block));
  for (const std::string& block : segmentBlocks) segmentCodes.push_back(literal(block));
  size_t position = tableOffset + 34 + 4 * (lineCodes.size() + segmentCodes.size()) + texts.size();
  std::vector<size_t> segmentOffsets, lineOffsets;
  for (const auto& block : segmentCodes) segmentOffsets.push_back(position), position += block.size();
  for (const auto& block : lineCodes) lineOffsets.push_back(position), position += block.size();
  u16(3);
  u16(lineCodes.size());
  u16(0);
  u16(largest(lineBlocks) + 100);
  for (size_t offset : lineOffsets) u32(offset);
  u16(2);
  u16(segmentCodes.size());
  u16(0);
  u16(largest(segmentBlocks));
  for (size_t offset : segmentOffsets) u32(offset);
  bytes.insert(bytes.end(), texts.begin(), texts.end());
  for (const auto& block : segmentCodes) bytes.insert(bytes.end(), block.begin(), block.end());
  for (const auto& block : lineCodes) bytes.insert(bytes.end(), block.begin(), block.end());
  return bytes;
}

// A sound Title that qvtool did not write is sound to check, which says
// apart from that that its dump builds the same content in other bytes.
TEST_F(ToolFaults, AnotherWritersTitleIsSoundInOtherBytes) {
  TitleSource source = SmallTitleSource();  // notes, phrases, four lines and three segments
  source.linesPerBlock = 3;
  source.segmentsPerBlock = 2;
  TitleImage built;
  std::string problem;
  ASSERT_TRUE(BuildTitleImage(source, built, problem)) << problem;
  std::vector<uint8_t> bytes = OtherWritersFile(built);
  std::string path = WriteRawFile(folder.File("OTHER.QV1"), bytes);
  TitleImage read;
  ASSERT_TRUE(ReadTitleImage(path, read, problem)) << problem;
  TitleFileCheck check = CheckTitleFile(read, bytes);
  EXPECT_TRUE(check.faults.empty()) << check.faults[0];
  EXPECT_EQ(check.rebuilt, RebuiltTitle::sameContent);
  EXPECT_EQ(RebuiltStatement(check.rebuilt), "rebuilt from its dump it has the same content in other bytes");
  // The same Title as qvtool writes it is the same file.
  std::vector<uint8_t> own;
  ASSERT_TRUE(WriteTitleImage(built, own, problem)) << problem;
  ASSERT_TRUE(ReadTitleImage(WriteRawFile(folder.File("OWN.QV1"), own), read, problem)) << problem;
  check = CheckTitleFile(read, own);
  EXPECT_TRUE(check.faults.empty()) << check.faults[0];
  EXPECT_EQ(RebuiltStatement(check.rebuilt), "rebuilt from its dump it is the same file");
}

TEST_F(ToolFaults, CheckRefusesMoreDisplayLinesThanTheFormatAllows) {
  // One-word paragraphs: two display lines each but the first; 8193 in all.
  TitleImage image;
  for (int p = 0; p < 4097; ++p) {
    if (p > 0) image.lineTable.push_back({noTextMark, -1, 0});
    image.lineTable.push_back({static_cast<uint32_t>(image.storedLines.size()), static_cast<int16_t>(p + 1), 1});
    image.storedLines.push_back("     a");
    image.segmentRecords.push_back(EncodeSegmentRecord(MakeSegment("a", ""), p + 1));
    image.segmentTrailers.emplace_back();
  }
  // The file format reads up to 32767 lines, though the writer makes no more
  // than 8191; the image stands for such a file as read.
  std::vector<std::string> faults = CheckTitleImage(image);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0], "its source would not build: paragraphs: the text takes 8193 display lines, more than 8191");
}

}  // namespace

namespace {

// The reader takes a line-table word number of 0 as 1; so do dump and vocab,
// which print the same as for the Title that stores 1 there.
TEST_F(ToolFaults, LineTableWordZeroIsWordOne) {
  TitleImage image;
  std::string problem;
  ASSERT_TRUE(BuildTitleImage(SmallTitleSource(), image, problem)) << problem;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(WriteTitleImage(image, bytes, problem)) << problem;
  std::string onePath = WriteRawFile(folder.File("ONE.QV1"), bytes);
  int zeroed = 0;
  for (LineEntry& entry : image.lineTable) {
    if (entry.textMark != noTextMark && entry.lineWord == 1) {
      entry.lineWord = 0;
      ++zeroed;
    }
  }
  ASSERT_GT(zeroed, 0);
  ASSERT_TRUE(WriteTitleImage(image, bytes, problem)) << problem;
  std::string zeroPath = WriteRawFile(folder.File("ZERO.QV1"), bytes);
  auto run = [this](const std::string& command, const std::string& path) {
    std::string out = folder.File("out.txt");
    int status = std::system(
        (std::string(QV_BINARY_DIR) + "/tools/qvtool " + command + " '" + path + "' > '" + out + "' 2>&1").c_str());
    return std::to_string(status) + ": " + ReadFileBytes(out);
  };
  for (const char* command : {"dump", "vocab", "text"}) {
    SCOPED_TRACE(command);
    std::string withOne = run(command, onePath);
    EXPECT_EQ(withOne.substr(0, 3), "0: ");
    EXPECT_EQ(run(command, zeroPath), withOne);
  }
}

}  // namespace
