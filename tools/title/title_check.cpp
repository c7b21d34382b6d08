// SPDX-License-Identifier: GPL-3.0-or-later
// Checking a Title read back from its file.
#include "title_check.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "source_json.h"
#include "title/title_source.h"

namespace {

// What is wrong with one raw segment record, strictly against the limits
// the reader keeps; one message a fault.
void CheckRecord(const std::string& record, int segment, const TitleImage& image, std::vector<std::string>& faults) {
  std::string place = "segment " + std::to_string(segment);
  size_t lineFeed = record.find('\n');
  // A record is its word data, a line feed, one more byte and the sentence. Both bytes must be
  // there before the sentence is measured: with the line feed at 10 and a size of 12 its length is
  // 12 - 10 - 2 = 0, and one byte less would wrap around to a huge size_t.
  if (lineFeed == std::string::npos || lineFeed + 1 >= record.size()) {
    faults.push_back(place + ": the record has no line feed and byte after it before its sentence");
    return;
  }
  if (lineFeed > maxRecordHeaderLength)
    faults.push_back(place + ": the word data take " + std::to_string(lineFeed) + " bytes, more than 1203");
  if (record.size() - lineFeed - 2 > maxSentenceLength)
    faults.push_back(place + ": the sentence is longer than " + std::to_string(maxSentenceLength) + " characters");
  std::string header = record.substr(0, lineFeed);
  std::istringstream numbers(header);
  // wordCount starts at -1 so that word data ending after two numbers, which leave it unread, fail
  // the test below.
  int first = 0, length = 0, wordCount = -1;
  numbers >> first >> length >> wordCount;
  if (wordCount < 0 || wordCount > maxWordsPerSegment) {
    faults.push_back(place + ": the word count is not 0 to 98");
    return;
  }
  size_t position = 0;
  // Steps over the three numbers and one blank after each. In "1 20 3 " followed by byte 2,
  // position goes 0, 2, 5, 7 and lands on the separator. Where the numbers run to the end it can
  // be one past it, hence the min below.
  for (int n = 0; n < 3; ++n) {
    position = header.find_first_not_of(' ', position);
    position = position == std::string::npos ? header.size() : std::min(header.find(' ', position), header.size()) + 1;
  }
  std::vector<std::string> entries;
  std::string entry;
  // The pass at i == header.size() stores the last entry, which needs no byte 2 after it. Empty
  // entries are dropped, so a separator before the first word adds none.
  for (size_t i = std::min(position, header.size()); i <= header.size(); ++i) {
    if (i == header.size() || header[i] == '\2') {
      if (!entry.empty()) entries.push_back(entry);
      entry.clear();
    } else {
      entry += header[i];
    }
  }
  if (static_cast<int>(entries.size()) != wordCount)
    faults.push_back(place + ": " + std::to_string(entries.size()) + " word entries for a word count of " +
                     std::to_string(wordCount));
  for (size_t w = 0; w < entries.size(); ++w) {
    std::string where = place + " word " + std::to_string(w + 1);
    const std::string& e = entries[w];
    // An entry is one byte, the phrase number, FF, the note numbers, FF, the translation and
    // perhaps byte 1 and the root. The first byte is passed over whatever it is, so the search
    // starts at 1. For "x3", FF, "1 2", FF the two ends are 2 and 6.
    size_t phraseEnd = e.find('\xFF', 1);
    size_t notesEnd = phraseEnd == std::string::npos ? std::string::npos : e.find('\xFF', phraseEnd + 1);
    if (notesEnd == std::string::npos) {
      faults.push_back(where + ": the entry lacks its phrase or note list end");
      continue;
    }
    // An empty number reads as 0, which passes as no phrase; existing phrases count from 1.
    int phrase = std::atoi(e.substr(1, phraseEnd - 1).c_str());
    if (phrase < 0 || phrase > static_cast<int>(image.phraseLines.size()))
      faults.push_back(where + ": phrase " + std::to_string(phrase) + " does not exist");
    std::istringstream notes(e.substr(phraseEnd + 1, notesEnd - phraseEnd - 1));
    int note = 0, count = 0;
    while (notes >> note) {
      ++count;
      if (note < 0 || note > static_cast<int>(image.noteLines.size()))
        faults.push_back(where + ": note " + std::to_string(note) + " does not exist");
    }
    if (count > noteNumberCount) faults.push_back(where + ": more than 11 note numbers");
    std::string rest = e.substr(notesEnd + 1);
    size_t rootMark = rest.find('\1');
    // Without a root mark find gives npos, and the whole rest is the translation.
    size_t translation = std::min(rootMark, rest.size());
    if (translation > maxTranslationLength)
      faults.push_back(where + ": the translation has " + std::to_string(translation) + " characters, more than 64");
    if (rootMark != std::string::npos && rest.size() - rootMark - 1 > maxRootLength)
      faults.push_back(where + ": the root is longer than 27 characters");
  }
}

}  // namespace

std::vector<std::string> CheckTitleImage(const TitleImage& image) {
  std::vector<std::string> faults;
  for (int i = 0; i < infoTextCount; ++i)
    if (image.info[static_cast<size_t>(i)].size() > static_cast<size_t>(infoTextLimits[static_cast<size_t>(i)]))
      faults.push_back("information text " + std::to_string(i + 1) + " is longer than " +
                       std::to_string(infoTextLimits[static_cast<size_t>(i)]) + " characters");
  std::vector<const std::string*> lines;  // the text of each display line, null for none
  // storedLines holds texts only for the entries that have one, so stored advances on those alone;
  // the image must bring a text for each of them.
  size_t stored = 0;
  for (const LineEntry& entry : image.lineTable)
    lines.push_back(entry.textMark == noTextMark ? nullptr : &image.storedLines[stored++]);
  auto blankRow = [](const std::string* line) { return !line || IsBlankLine(*line); };
  if (lines.empty() || blankRow(lines.front()) || blankRow(lines.back()))
    faults.push_back("the first or the last display line has no text");
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string fault = lines[n] ? DisplayLineFault(*lines[n]) : "";
    if (!fault.empty()) faults.push_back("display line " + std::to_string(n) + ": " + fault);
  }
  for (size_t s = 0; s < image.segmentRecords.size(); ++s)
    CheckRecord(image.segmentRecords[s], static_cast<int>(s + 1), image, faults);
  std::string bookmark = BookmarkFault(image.header.bookmarkSegment, image.segmentRecords.size());
  if (!bookmark.empty()) faults.push_back(bookmark);
  TitleSource source;
  std::string problem;
  TitleImage rebuilt;
  // The source is recovered even after other faults, to report its own; building is tried only
  // when there are none so far.
  if (!RecoverTitleSource(image, source, problem)) {
    faults.push_back(problem);
  } else if (faults.empty() && !BuildTitleImage(source, rebuilt, problem)) {
    // The builder's own rules, so that no Title passes that its dump cannot
    // build again.
    faults.push_back("its source would not build: " + problem);
  }
  return faults;
}

TitleFileCheck CheckTitleFile(const TitleImage& image, const std::vector<uint8_t>& bytes) {
  TitleFileCheck check{CheckTitleImage(image)};
  // rebuilt has a meaning only when faults is empty: on this return, and when the source would not
  // build, it keeps its initial value.
  if (!check.faults.empty()) return check;
  TitleSource source, rebuiltSource;
  TitleImage rebuilt;
  std::vector<uint8_t> rebuiltBytes;
  std::string problem;
  // Each call needs the result of the one before, and || stops at the first failure, so problem is
  // that one's.
  if (!RecoverTitleSource(image, source, problem) || !BuildTitleImage(source, rebuilt, problem) ||
      !WriteTitleImage(rebuilt, rebuiltBytes, problem)) {
    check.faults.push_back("its source would not build: " + problem);
  } else if (rebuiltBytes != bytes) {
    // The dump of what was rebuilt says whether the content came through.
    bool same =
        RecoverTitleSource(rebuilt, rebuiltSource, problem) && SourceToJson(rebuiltSource) == SourceToJson(source);
    // A failed recovery counts as other content. Differing bytes add no fault; they only change
    // what RebuiltStatement says.
    check.rebuilt = same ? RebuiltTitle::sameContent : RebuiltTitle::otherContent;
  }
  return check;
}

std::string RebuiltStatement(RebuiltTitle rebuilt) {
  switch (rebuilt) {
    case RebuiltTitle::sameFile:
      return "rebuilt from its dump it is the same file";
    case RebuiltTitle::sameContent:
      return "rebuilt from its dump it has the same content in other bytes";
    case RebuiltTitle::otherContent:
      break;
  }
  return "rebuilt from its dump it has other content";
}
