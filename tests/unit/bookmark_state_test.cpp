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

std::string Text(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadWholeFile(path, bytes);
  return std::string(bytes.begin(), bytes.end());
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
