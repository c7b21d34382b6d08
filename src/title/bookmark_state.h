// SPDX-License-Identifier: GPL-3.0-or-later
// Bookmarks kept outside the Titles: for a Title that cannot be written (an
// installed sample, a read-only disc), the bookmark goes into the reader's
// state file instead, keyed by the Title's path and by what tells this
// version of the file from another, and is read back on its next load.
#pragma once

#include <cstdint>
#include <string>

struct FileStream;

// A Title's path and the version of its file: size, time of the last
// change, and a digest of its header without the bookmark.
struct TitleIdentity {
  std::string path;
  int64_t size = -1;
  int64_t modified = -1;
  uint64_t header = 0;
};

// The identity of the Title that file reads, known by path. The stream's
// position is left as it was.
TitleIdentity IdentifyTitle(FileStream* file, const std::string& path);

// "$XDG_STATE_HOME/zuz/bookmarks"; empty when there is no home folder.
std::string BookmarkStatePath();

// The bookmark kept for exactly this identity: true with segment and word,
// false when none is kept or the file cannot be read. Lines that are not
// entries are passed over.
bool RecallBookmark(const std::string& statePath, const TitleIdentity& title, int& segment, int& word);
// Keeps (segment, word) as the bookmark of the Title at that path, in place
// of any kept for the same path, and writes the file whole through a
// temporary file, under a lock that other readers keeping theirs wait for.
// Every other line stays as it was, damaged ones too, up to 1,000 lines;
// beyond them damaged lines give way first, then the oldest entries. Empty
// when it is kept, else why not.
std::string KeepBookmark(const std::string& statePath, const TitleIdentity& title, int segment, int word);
