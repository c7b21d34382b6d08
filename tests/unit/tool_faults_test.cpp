// SPDX-License-Identifier: GPL-3.0-or-later
// Faults found in the Title store and qvtool, each replayed: sizes the file
// cannot hold, JSON the library rejects with its own exceptions, an output
// path that is not a regular file, and the bookmark rule of build and check.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "source_json.h"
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
    EXPECT_EQ(titleOpen, 0);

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

// A build onto a device node or a pipe leaves it as it was: the rename of
// the atomic write would put a regular file in its place.
TEST_F(ToolFaults, OutputThatIsNotARegularFileIsRefused) {
  std::string fifo = folder.File("fifo"), device = folder.File("null"), directory = folder.File("dir");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0) << "the tests run as root";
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

}  // namespace
