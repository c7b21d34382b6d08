// SPDX-License-Identifier: GPL-3.0-or-later
// The bookmarks state file: an entry is found again only for the very same
// Title file, replaces the entry of its path, and leaves every other line,
// damaged ones too; a state file that cannot be used is named.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "title/bookmark_state.h"
#include "title_support.h"

namespace {

// Keeps and recalls bookmarks through a state file in a temporary folder. KeepBookmark returns an
// empty string on success or else the message to show; RecallBookmark fills segment and word when
// path, size, time and header all match. This identity is shared by the tests, which change copies
// of it, and its values appear again as text in the expected lines.
const TitleIdentity story{"/books/CUENTO.QV1", 4096, 1700000000123456789, 0x1234abcd5678ef90ULL};

// The line of story's entry at 9-4.
std::string FormatLineOfStory() { return "9 4 4096 1700000000123456789 1234abcd5678ef90 /books/CUENTO.QV1"; }

std::string Text(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadWholeFile(path, bytes);
  return std::string(bytes.begin(), bytes.end());
}

// The entry line of the Title /t/T<n>.QV1, bookmarked at segment n.
std::string EntryLine(int n) { return std::to_string(n) + " 1 100 200 00000000000000ff /t/T" + std::to_string(n) + ".QV1"; }

std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string text = Text(path);
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  WriteRawFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

TEST(BookmarkState, AnEntryIsFoundOnlyForTheSameVersionOfTheSameFile) {
  TemporaryFolder folder;
  // The folder zuz is not made here, so KeepBookmark has to create it.
  std::string state = folder.File("zuz/bookmarks");
  ASSERT_EQ(KeepBookmark(state, story, 12, 3), "");
  struct Case {
    const char* name;
    TitleIdentity title;
    bool found;
  };
  // Each copy differs in a single field by the smallest step, so a comparison that skips one field
  // is caught. The XOR flips the lowest bit: ...ef90 becomes ...ef91.
  TitleIdentity moved = story, resized = story, touched = story, rebuilt = story;
  moved.path = "/books/OTRO.QV1";
  resized.size += 1;
  touched.modified += 1;
  rebuilt.header ^= 1;
  const Case cases[] = {{"the same file", story, true},
                        {"another path", moved, false},
                        {"another size", resized, false},
                        {"changed since", touched, false},
                        {"another header", rebuilt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int segment = 0, word = 0;
    EXPECT_EQ(RecallBookmark(state, c.title, segment, word), c.found);
    if (c.found) {
      EXPECT_EQ(segment, 12);
      EXPECT_EQ(word, 3);
    }
  }
}

TEST(BookmarkState, ANewBookmarkReplacesItsPathsEntryAndKeepsEveryOtherLine) {
  TemporaryFolder folder;
  std::string state = folder.File("bookmarks");
  // An entry reads segment, word, size, time, header in hex, path. The second line is a good entry
  // of another title, and the last has the story's numbers but no path. Control bytes are included
  // because foreign lines must survive byte for byte.
  const std::string damaged =
      "garbage \x01\x02 line\n"
      "7 2 100 200 00000000000000ff /other/TITLE.QV1\n"
      "0 0 1 1 1 /zero/IS-NO-BOOKMARK.QV1\n"
      "12 3 4096 1700000000123456789 1234abcd5678ef90\n";
  WriteRawFile(state, std::vector<uint8_t>(damaged.begin(), damaged.end()));
  int segment = 0, word = 0;
  EXPECT_FALSE(RecallBookmark(state, story, segment, word)) << "a line without a path is no entry";
  ASSERT_EQ(KeepBookmark(state, story, 5, 1), "");
  ASSERT_EQ(KeepBookmark(state, story, 9, 4), "");
  // Two bookmarks were kept, yet just the second stands here: 5 1 was replaced by 9 4. The new
  // entry comes after the lines that were there.
  EXPECT_EQ(Text(state), damaged + "9 4 4096 1700000000123456789 1234abcd5678ef90 /books/CUENTO.QV1\n");
  ASSERT_TRUE(RecallBookmark(state, story, segment, word));
  EXPECT_EQ(segment, 9);
  EXPECT_EQ(word, 4);
  TitleIdentity other{"/other/TITLE.QV1", 100, 200, 0xff};
  ASSERT_TRUE(RecallBookmark(state, other, segment, word));
  EXPECT_EQ(segment, 7);
  EXPECT_EQ(word, 2);
}

TEST(BookmarkState, AStateFileThatCannotBeUsedIsNamedAndLeftAsItWas) {
  TemporaryFolder folder;
  std::string asFolder = folder.File("bookmarks");
  ASSERT_EQ(mkdir(asFolder.c_str(), 0700), 0);
  EXPECT_EQ(KeepBookmark(asFolder, story, 2, 2), asFolder + " is not a regular file");

  // The parent is a plain file, so making the folder fails and the message names that parent, not
  // the state file.
  std::string belowAFile = folder.File("plain/bookmarks");
  WriteRawFile(folder.File("plain"), {'x'});
  EXPECT_EQ(KeepBookmark(belowAFile, story, 2, 2), "cannot make " + folder.File("plain") + ": Not a directory");
  EXPECT_EQ(KeepBookmark("", story, 2, 2), "no home folder to keep it in");

  // Root reads whatever the mode says; there the mode cannot make it unreadable.
  std::string unreadable = folder.File("locked");
  WriteRawFile(unreadable, {'1', '\n'});
  ASSERT_EQ(chmod(unreadable.c_str(), 0), 0);
  if (access(unreadable.c_str(), R_OK) != 0) {
    // Refusing matters here: starting a new file because the old one cannot be read would lose its
    // entries.
    EXPECT_EQ(KeepBookmark(unreadable, story, 2, 2), "cannot read " + unreadable);
    // The mode is opened again so that Text can show the content was left alone.
    chmod(unreadable.c_str(), 0600);
    EXPECT_EQ(Text(unreadable), "1\n");
  }
}

// The file holds at most 1,000 lines: beyond them damaged lines give way
// first, the oldest first, then the oldest entries; the new entry is always
// the last line.
TEST(BookmarkState, BeyondItsLimitTheFileDropsDamagedLinesFirstThenTheOldestEntries) {
  auto entries = [](int first, int last) {
    std::vector<std::string> lines;
    for (int n = first; n <= last; ++n) lines.push_back(EntryLine(n));
    return lines;
  };
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<std::string> damaged(1000, "damaged line");
  const std::vector<std::string> segmentZero = {"0 5 100 200 00000000000000ff /t/ZERO.QV1"};
  const std::vector<std::string> wordZero = {"5 0 100 200 00000000000000ff /t/ZERO.QV1"};
  struct Case {
    const char* name;
    std::vector<std::string> before, after;  // without the new entry
  };
  const Case cases[] = {
      {"999 lines: room for the new one", entries(1, 999), entries(1, 999)},
      {"1,000 entries: the oldest goes", entries(1, 1000), entries(2, 1000)},
      {"entries before damaged lines: the entries stay", join(entries(1, 10), damaged),
       join(entries(1, 10), std::vector<std::string>(989, "damaged line"))},
      {"the oldest damaged line goes, a later one stays",
       join(join(entries(1, 500), {"first damaged"}), join(entries(501, 998), {"second damaged"})),
       join(join(entries(1, 500), entries(501, 998)), {"second damaged"})},
      {"segment 0 is no entry", join(segmentZero, entries(1, 999)), entries(1, 999)},
      {"word 0 is no entry", join(entries(1, 999), wordZero), entries(1, 999)},
      {"the Title's own old entry makes room", join(entries(1, 500), join({FormatLineOfStory()}, entries(501, 999))),
       entries(1, 999)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    std::string state = folder.File("bookmarks");
    WriteLines(state, c.before);
    ASSERT_EQ(KeepBookmark(state, story, 9, 4), "");
    EXPECT_EQ(FileLines(state), join(c.after, {FormatLineOfStory()}));
  }
}

// Setting a bookmark in a Title changed since its entry was kept replaces
// that entry: the old version's line is not left behind.
TEST(BookmarkState, AChangedTitlesNewBookmarkReplacesTheOldVersionsEntry) {
  TemporaryFolder folder;
  std::string state = folder.File("bookmarks");
  ASSERT_EQ(KeepBookmark(state, story, 12, 3), "");
  TitleIdentity rebuilt = story;
  rebuilt.size += 10;
  rebuilt.header ^= 1;
  ASSERT_EQ(KeepBookmark(state, rebuilt, 2, 1), "");
  EXPECT_EQ(FileLines(state), std::vector<std::string>{"2 1 4106 1700000000123456789 1234abcd5678ef91 /books/CUENTO.QV1"});
  int segment = 0, word = 0;
  EXPECT_FALSE(RecallBookmark(state, story, segment, word));
  ASSERT_TRUE(RecallBookmark(state, rebuilt, segment, word));
  EXPECT_EQ(segment, 2);
}

// A segment or word of 0 marks no bookmark: such a line is never recalled.
TEST(BookmarkState, ALineWithSegmentOrWordZeroIsNoBookmark) {
  TemporaryFolder folder;
  std::string state = folder.File("bookmarks");
  const TitleIdentity zero{"/t/ZERO.QV1", 100, 200, 0xff};
  for (const char* line : {"0 5 100 200 00000000000000ff /t/ZERO.QV1", "5 0 100 200 00000000000000ff /t/ZERO.QV1"}) {
    SCOPED_TRACE(line);
    WriteLines(state, {line});
    int segment = 0, word = 0;
    EXPECT_FALSE(RecallBookmark(state, zero, segment, word));
  }
}

// A state file that is there and cannot be read is not replaced by one that
// has lost its lines, for root too.
TEST(BookmarkState, AnUnreadableStateFileIsLeftAsItWas) {
  TemporaryFolder folder;
  std::string state = folder.File("bookmarks");
  WriteLines(state, {EntryLine(1)});
  SetUnreadablePath(state);
  std::string why = KeepBookmark(state, story, 2, 2);
  SetUnreadablePath("");
  EXPECT_EQ(why, "cannot read " + state);
  EXPECT_EQ(FileLines(state), std::vector<std::string>{EntryLine(1)});
}
