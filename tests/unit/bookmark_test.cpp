// SPDX-License-Identifier: GPL-3.0-or-later
// Bookmarks: the four bytes written into the Title file and no other, the
// message box, going back with FindBookmark, files that cannot take the
// bookmark, the chooser left without a choice, and the Title read on after
// the write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogs/locate.h"
#include "console/reader_state.h"
#include "console/screen.h"
#include "scoped_variable.h"
#include "title/bookmark_file.h"
#include "dialogs/bookmarks.h"
#include "dialogs/chooser.h"
#include "title_support.h"
#include "unwritable.h"

namespace {

constexpr int segmentTotal = 270;

// Enough segments for a bookmark past 255, in small blocks, so that the
// caches can be made to hold only some of them.
TitleSource ManySegments() {
  TitleSource source;
  source.info = {"Marcador", "Spanish", "English", "", "", "", ""};
  source.linesPerBlock = 4;
  source.segmentsPerBlock = 8;
  int number = 0;
  for (int p = 0; p < 3; ++p) {
    std::vector<SegmentSource> paragraph;
    for (int s = 0; s < segmentTotal / 3; ++s) {
      std::string words;
      for (int w = 0; w < 3 + (number % 4); ++w)
        words += "p" + std::to_string(number) + "w" + std::to_string(w) + "=t ";
      ++number;
      paragraph.push_back(MakeSegment(words, "Sentence " + std::to_string(number) + "."));
    }
    source.paragraphs.push_back(paragraph);
  }
  return source;
}

std::vector<uint8_t> Bytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
  return bytes;
}

std::vector<unsigned char> Screen() {
  std::vector<unsigned char> cells(screenBytes);
  ReadRect(fullScreen, cells.data());
  return cells;
}

// The bytes of the file with the bookmark (segment, word) in place.
std::vector<uint8_t> WithBookmark(std::vector<uint8_t> bytes, int segment, int word) {
  bytes[66] = static_cast<uint8_t>(segment);
  bytes[67] = static_cast<uint8_t>(segment >> 8);
  bytes[68] = static_cast<uint8_t>(word);
  bytes[69] = static_cast<uint8_t>(word >> 8);
  return bytes;
}

class Bookmark : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    PrepareTitle(folder, "MARCA.QV1", ManySegments());
    path = folder.File("MARCA.QV1");
    ASSERT_EQ(LoadWithKey(), 1);
    SelectRegularText();
    ClearWindow();
    DrawFrame();
  }
  void TearDown() override {
    SetHeadlessExhaustedHandler(nullptr);
    TitleTest::TearDown();
  }

  // SetBookmark with one key for its message box; the box must be showing
  // when the key is asked for, and the screen as before once it has gone.
  void SetBookmarkAnswered() {
    std::vector<unsigned char> before = Screen();
    int asked = 0;
    SetHeadlessExhaustedHandler([&] {
      ++asked;
      EXPECT_EQ(ScreenText(7, 26, 56), " Bookmark set.  Press any key. ");
      EXPECT_EQ(CellAttribute(27, 7), displayAttributes.regularText);
      EXPECT_EQ(CellAttribute(25, 5), displayAttributes.borderLines);
      EXPECT_EQ(CellAttribute(57, 9), displayAttributes.borderLines);
      EXPECT_NE(CellCharacter(25, 5), ' ');
      EXPECT_NE(CellCharacter(57, 9), ' ');
      HeadlessKey('x');
    });
    SetBookmark();
    SetHeadlessExhaustedHandler(nullptr);
    EXPECT_EQ(asked, 1) << "the message box waits for one key";
    EXPECT_EQ(Screen(), before) << "the cells under the box are put back";
  }

  void ExpectAt(int segment, int word) {
    EXPECT_EQ(readerState.currentSegment, segment);
    EXPECT_EQ(readerState.currentWord, word);
  }

  std::string path;
};

}  // namespace

TEST_F(Bookmark, WritesTheFourBytesAndNoOtherAndIsFoundAfterAReload) {
  struct Case {
    int segment, word;
  };
  struct stat loaded;
  ASSERT_EQ(stat(path.c_str(), &loaded), 0);
  // 260 = 0x104: the low byte comes first.
  for (const Case& c : {Case{12, 3}, Case{260, 2}}) {
    std::vector<uint8_t> before = Bytes(path);
    GoToLocation(c.segment, c.word);
    ExpectAt(c.segment, c.word);
    SetBookmarkAnswered();
    EXPECT_EQ(titleStore.bookmarkSegment, c.segment);
    EXPECT_EQ(titleStore.bookmarkWord, c.word);
    EXPECT_EQ(Bytes(path), WithBookmark(before, c.segment, c.word)) << c.segment << "-" << c.word;
  }
  // Written in place: the same file, not a copy put in its stead.
  struct stat written;
  ASSERT_EQ(stat(path.c_str(), &written), 0);
  EXPECT_EQ(written.st_ino, loaded.st_ino);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_EQ(titleStore.bookmarkSegment, 260);
  EXPECT_EQ(titleStore.bookmarkWord, 2);
  GoToLocation(1, 1);
  FindBookmark();
  ExpectAt(260, 2);
}

TEST_F(Bookmark, FindBookmarkGoesToTheStoredPlaceClampedOrNowhere) {
  std::vector<uint8_t> original = Bytes(path);
  struct Case {
    int segment, word;
    int expectedSegment, expectedWord;  // 0: the reader stays where it is
  };
  FetchSegment(segmentTotal);
  int lastWords = segmentRecord.wordCount;
  FetchSegment(4);
  int fourthWords = segmentRecord.wordCount;
  const Case cases[] = {
      {0, 0, 0, 0},
      {0, 5, 0, 0},
      {5, 0, 0, 0},
      {7, 2, 7, 2},
      {4, 99, 4, fourthWords},
      {999, 999, segmentTotal, lastWords},
      {65535, 65535, segmentTotal, lastWords},
  };
  for (const Case& c : cases) {
    WriteRawFile(path, WithBookmark(original, c.segment, c.word));
    ASSERT_EQ(LoadWithKey(), 1);
    GoToLocation(30, 2);
    std::vector<unsigned char> before = Screen();
    FindBookmark();
    if (c.expectedSegment == 0) {
      ExpectAt(30, 2);
      EXPECT_EQ(Screen(), before) << c.segment << "-" << c.word;
    } else {
      ExpectAt(c.expectedSegment, c.expectedWord);
    }
  }
}

TEST_F(Bookmark, WithoutATitleNeitherKeyDoesAnything) {
  GoToLocation(9, 1);
  SetBookmarkAnswered();
  CloseTitle();
  readerState = ReaderState{};
  std::vector<uint8_t> file = Bytes(path);
  std::vector<unsigned char> screen = Screen();
  // No input may be asked for: the headless script is empty.
  SetHeadlessExhaustedHandler([] { throw std::runtime_error("input was asked for"); });
  SetBookmark();
  FindBookmark();
  EXPECT_EQ(Screen(), screen);
  EXPECT_EQ(Bytes(path), file);
  EXPECT_EQ(readerState.currentSegment, 0);
}

// A file that cannot take the bookmark: the box is shown all the same, the
// bookmark holds in memory, and no byte on the disk changes.
TEST_F(Bookmark, AFileThatCannotTakeItKeepsTheBookmarkInMemory) {
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> spoil;  // false: cannot be tested here
    std::function<void(const std::string&)> undo;
    WriteAtResult result;
    bool readable;  // the Title can still be read after it
  };
  const Case cases[] = {
      {"unwritable", MakeUnwritable, MakeWritable, WriteAtResult::notOpened, true},
      {"replaced by another file",
       [](const std::string& p) {
         std::vector<uint8_t> other = Bytes(p);
         other[0] ^= 0xFF;
         WriteRawFile(p + ".new", other);
         return std::rename((p + ".new").c_str(), p.c_str()) == 0;
       },
       nullptr, WriteAtResult::otherFile, true},
      {"removed", [](const std::string& p) { return unlink(p.c_str()) == 0; }, nullptr, WriteAtResult::notOpened, true},
      {"cut short in place", [](const std::string& p) { return truncate(p.c_str(), 60) == 0; }, nullptr,
       WriteAtResult::beyondEnd, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrepareTitle(folder, "MARCA.QV1", ManySegments());
    ASSERT_EQ(LoadWithKey(), 1);
    GoToLocation(21, 3);
    if (!c.spoil(path)) {
      ADD_FAILURE() << "could not make the file " << c.name << " on this file system";
      continue;
    }
    struct stat info;
    bool exists = stat(path.c_str(), &info) == 0;
    std::vector<uint8_t> onDisk;
    if (exists) onDisk = Bytes(path);
    EXPECT_EQ(StoreBookmark(20, 1), c.result);
    SetBookmarkAnswered();
    EXPECT_EQ(titleStore.bookmarkSegment, 21);
    EXPECT_EQ(titleStore.bookmarkWord, 3);
    if (exists) {
      EXPECT_EQ(Bytes(path), onDisk);
    }
    EXPECT_EQ(stat(path.c_str(), &info) == 0, exists);
    if (c.readable) {
      GoToLocation(1, 1);
      FindBookmark();
      ExpectAt(21, 3);
    }
    if (c.undo) c.undo(path);
    CloseTitle();
  }
}

TEST_F(Bookmark, TheChooserLeftWithoutAChoiceStillWritesTheLoadedTitle) {
  // The chooser lists another folder, which holds a copy of the Title.
  TemporaryFolder other;
  std::vector<uint8_t> original = Bytes(path);
  WriteRawFile(other.File("MARCA.QV1"), original);
  titleDirectory = other.path.string();
  HeadlessKey(27);
  ChooseTitle();
  ASSERT_EQ(titleFileName, "");
  ASSERT_TRUE(titleOpen);
  GoToLocation(15, 4);
  SetBookmarkAnswered();
  EXPECT_EQ(Bytes(path), WithBookmark(original, 15, 4));
  EXPECT_EQ(Bytes(other.File("MARCA.QV1")), original);
}

TEST_F(Bookmark, TheTitleReadsOnRightlyAfterTheWrite) {
  // Caches of one line block and one segment block make every fetch of
  // another block a refill from the file.
  SetMemoryBudget(20000 + titleStore.lineBlockSize + titleStore.segmentBlockSize + 1);
  ASSERT_EQ(LoadWithKey(), 1);
  ASSERT_LT(titleStore.lineCache.slotCount, titleStore.lineBlockCount);
  ASSERT_LT(titleStore.segmentCache.slotCount, titleStore.segmentBlockCount);
  std::vector<std::string> lines, sentences;
  for (int n = 0; n < titleStore.displayLineCount; ++n) {
    ASSERT_TRUE(FetchLine(n));
    lines.push_back(currentLine);
  }
  for (int s = 1; s <= titleStore.segmentCount; ++s) {
    ASSERT_TRUE(FetchSegment(s));
    sentences.push_back(segmentRecord.sentence);
  }
  ASSERT_EQ(sentences.back(), "Sentence 270.");
  GoToLocation(100, 2);
  std::vector<uint8_t> before = Bytes(path);
  int64_t position = FilePosition(titleStore.file);
  SetBookmarkAnswered();
  EXPECT_EQ(Bytes(path), WithBookmark(before, 100, 2));
  EXPECT_EQ(FilePosition(titleStore.file), position);
  for (int n = titleStore.displayLineCount - 1; n >= 0; --n) {
    ASSERT_TRUE(FetchLine(n));
    EXPECT_EQ(currentLine, lines[static_cast<size_t>(n)]) << "display line " << n;
  }
  for (int s = titleStore.segmentCount; s >= 1; --s) {
    ASSERT_TRUE(FetchSegment(s));
    EXPECT_EQ(segmentRecord.sentence, sentences[static_cast<size_t>(s - 1)]) << "segment " << s;
  }
  FindBookmark();
  ExpectAt(100, 2);
}

// A Title that cannot be written: the bookmark goes to the state file and
// comes back with the next load of the same file, and only of that file.
TEST_F(Bookmark, AnUnwritableTitlesBookmarkIsKeptForItsNextLoad) {
  GoToLocation(21, 3);
  ASSERT_TRUE(MakeUnwritable(path));
  std::vector<uint8_t> onDisk = Bytes(path);
  SetBookmarkAnswered();
  EXPECT_EQ(Bytes(path), onDisk);
  CloseTitle();
  ASSERT_EQ(LoadWithKey(), 1);
  ExpectAt(1, 1);
  FindBookmark();
  ExpectAt(21, 3);
  CloseTitle();
  // Another file in its place, even with the same bytes: its own bookmark.
  MakeWritable(path);
  WriteRawFile(path + ".copy", onDisk);
  ASSERT_EQ(std::rename((path + ".copy").c_str(), path.c_str()), 0);
  struct timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  ASSERT_EQ(LoadWithKey(), 1);
  EXPECT_EQ(titleStore.bookmarkSegment, 0);
}

// Where the state file cannot be written either, the first B of the run
// says why in a wider box, and later ones show the usual box.
TEST_F(Bookmark, ABookmarkThatCannotBeKeptSaysWhyOnce) {
  WriteRawFile(folder.File("state"), {'x'});
  ScopedVariable state("XDG_STATE_HOME", folder.File("state").c_str());
  ASSERT_TRUE(MakeUnwritable(path));
  GoToLocation(4, 2);
  std::vector<unsigned char> before = Screen();
  int asked = 0;
  SetHeadlessExhaustedHandler([&] {
    ++asked;
    EXPECT_EQ(ScreenText(7, 27, 55), "Bookmark set.  Press any key.");
    std::string expected = "bookmark not kept: cannot make " + folder.File("state/zuz") + ": Not a directory";
    expected.resize(126, ' ');
    EXPECT_EQ(ScreenText(9, 9, 71) + ScreenText(10, 9, 71), expected);
    EXPECT_NE(CellCharacter(7, 5), ' ');
    EXPECT_NE(CellCharacter(73, 11), ' ');
    HeadlessKey('x');
  });
  SetBookmark();
  SetHeadlessExhaustedHandler(nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Screen(), before);
  GoToLocation(6, 1);
  SetBookmarkAnswered();
  FindBookmark();
  ExpectAt(6, 1);
  MakeWritable(path);
}

// A disc that takes a write in pieces still gets all four bytes.
TEST_F(Bookmark, AWriteTakenInPiecesIsCarriedOnToTheEnd) {
  std::vector<uint8_t> before = Bytes(path);
  SetWriteAtPieceLimit(1);
  WriteAtResult result = StoreBookmark(30, 258);
  SetWriteAtPieceLimit(0);
  EXPECT_EQ(result, WriteAtResult::written);
  EXPECT_EQ(Bytes(path), WithBookmark(before, 30, 258));
}
