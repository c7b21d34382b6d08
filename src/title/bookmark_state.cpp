// SPDX-License-Identifier: GPL-3.0-or-later
// The bookmarks state file: one line a Title, "SEGMENT WORD SIZE MODIFIED
// HEADER PATH", the numbers in decimal but the header digest in hex, the
// path to the end of the line.
#include "title/bookmark_state.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "title/bookmark_file.h"
#include "title/title_format.h"

namespace {

// The file holds at most this many lines, so that it cannot grow without
// end: damaged lines give way first, then the oldest entries.
constexpr size_t entryLimit = 1000;

struct Entry {
  int segment = 0, word = 0;
  TitleIdentity title;
};

// FNV-1a: enough to tell two headers apart, not meant to withstand anyone.
uint64_t Digest(const uint8_t* bytes, size_t count) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
  return hash;
}

bool ParseEntry(const std::string& line, Entry& entry) {
  int consumed = 0;
  unsigned long long header = 0;
  long long size = 0, modified = 0;
  if (std::sscanf(line.c_str(), "%d %d %lld %lld %16llx %n", &entry.segment, &entry.word, &size, &modified, &header,
                  &consumed) != 5 ||
      consumed <= 0 || static_cast<size_t>(consumed) >= line.size() || line[static_cast<size_t>(consumed)] != '/')
    return false;
  if (entry.segment < 1 || entry.segment > 0xFFFF || entry.word < 1 || entry.word > 0xFFFF) return false;
  entry.title = {line.substr(static_cast<size_t>(consumed)), size, modified, header};
  return true;
}

std::string FormatEntry(const Entry& entry) {
  char numbers[128];
  std::snprintf(numbers, sizeof numbers, "%d %d %" PRId64 " %" PRId64 " %016" PRIx64 " ", entry.segment, entry.word,
                entry.title.size, entry.title.modified, entry.title.header);
  return numbers + entry.title.path;
}

std::vector<std::string> Lines(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (uint8_t byte : bytes) {
    if (byte == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(byte);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Room for one more line among lines: of those beyond the limit, damaged
// ones go first, the oldest first, then the oldest entries.
std::vector<std::string> MakeRoom(const std::vector<std::string>& lines) {
  size_t excess = lines.size() >= entryLimit ? lines.size() + 1 - entryLimit : 0;
  Entry entry;
  size_t damaged = 0;
  for (const std::string& line : lines) damaged += ParseEntry(line, entry) ? 0 : 1;
  size_t damagedToDrop = std::min(excess, damaged), entriesToDrop = excess - damagedToDrop;
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    size_t& toDrop = ParseEntry(line, entry) ? entriesToDrop : damagedToDrop;
    if (toDrop > 0) {
      --toDrop;
      continue;
    }
    kept.push_back(line);
  }
  return kept;
}

bool SameTitle(const TitleIdentity& a, const TitleIdentity& b) {
  return a.path == b.path && a.size == b.size && a.modified == b.modified && a.header == b.header;
}

// KeepBookmark with the file locked.
std::string KeepLocked(const std::string& statePath, const TitleIdentity& title, int segment, int word) {
  // A file that is there but cannot be read is left alone rather than
  // replaced by one that has lost its lines.
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(statePath, bytes) && PathExists(statePath)) return "cannot read " + statePath;
  std::vector<std::string> others;
  Entry entry;
  for (const std::string& line : Lines(bytes)) {
    if (ParseEntry(line, entry) && entry.title.path == title.path) continue;
    others.push_back(line);
  }
  std::vector<std::string> kept = MakeRoom(others);
  kept.push_back(FormatEntry({segment, word, title}));
  std::vector<uint8_t> out;
  for (const std::string& line : kept) {
    out.insert(out.end(), line.begin(), line.end());
    out.push_back('\n');
  }
  int error = 0;
  WriteFileAtomically(statePath, out, &error);
  return error == 0 ? "" : std::strerror(error);
}

}  // namespace

TitleIdentity IdentifyTitle(FileStream* file, const std::string& path) {
  TitleIdentity title;
  title.path = path;
  FileStamp stamp = StampOf(file);
  title.size = stamp.size;
  title.modified = stamp.modified;
  int64_t position = FilePosition(file);
  const uint8_t* bytes = nullptr;
  if (SeekAbsolute(file, 0)) {
    size_t held = ViewBytes(file, headerSize, &bytes);
    if (held > static_cast<size_t>(bookmarkOffset)) {
      // The bookmark's own bytes are left out: they change with every write.
      title.header = Digest(bytes, bookmarkOffset);
      size_t after = bookmarkOffset + bookmarkSize;
      if (held > after) title.header ^= Digest(bytes + after, held - after);
    }
  }
  SeekAbsolute(file, position);
  return title;
}

std::string BookmarkStatePath() {
  std::string folder = StateDirectory();
  return folder.empty() ? "" : JoinPath(folder, "bookmarks");
}

bool RecallBookmark(const std::string& statePath, const TitleIdentity& title, int& segment, int& word) {
  std::vector<uint8_t> bytes;
  if (statePath.empty() || !ReadWholeFile(statePath, bytes)) return false;
  bool found = false;
  Entry entry;
  for (const std::string& line : Lines(bytes)) {
    if (!ParseEntry(line, entry) || !SameTitle(entry.title, title)) continue;
    segment = entry.segment;
    word = entry.word;
    found = true;
  }
  return found;
}

std::string KeepBookmark(const std::string& statePath, const TitleIdentity& title, int segment, int word) {
  if (statePath.empty()) return "no home folder to keep it in";
  if (title.path.empty() || title.path[0] != '/' || title.path.find('\n') != std::string::npos)
    return "the Title's path cannot be kept";
  if (IsNonRegularFile(statePath)) return statePath + " is not a regular file";
  size_t slash = statePath.rfind('/');
  std::string folder = statePath.substr(0, slash == std::string::npos ? 0 : slash);
  if (int error = MakeDirectories(folder); error != 0) return "cannot make " + folder + ": " + std::strerror(error);
  // Readers of other Titles keep theirs at the same time: without the lock
  // one of them would write back the file as it was before another's
  // change.
  int error = 0;
  int lock = LockBeside(statePath, error);
  if (lock < 0) return "cannot lock " + statePath + ": " + std::strerror(error);
  std::string why = KeepLocked(statePath, title, segment, word);
  Unlock(lock);
  return why;
}
