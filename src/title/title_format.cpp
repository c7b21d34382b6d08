// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the parts of a Title file.
#include "title/title_format.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/files.h"
#include "title/expander.h"

namespace {

// Little-endian fields read from a stream; any short read is remembered.
struct FieldReader {
  FileStream* file;
  // Once false it stays false, so a caller can read a whole run of fields and test it once at the
  // end. Until that test, the values read may be made of missing bytes and mean nothing.
  bool ok = true;
  // Takes a size of at most 4, the length of the buffer. The buffer starts as zeros, so a short
  // read still gives a defined value and does not stop the reads that follow.
  uint32_t Read(int size) {
    uint8_t bytes[4] = {};
    if (ReadBytes(file, bytes, static_cast<size_t>(size)) != static_cast<size_t>(size)) ok = false;
    uint32_t value = 0;
    // Goes from the last byte to the first, since the lowest byte comes first in the file: the
    // bytes 34 12 give 0x12, then 0x12 << 8 | 0x34 = 0x1234.
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
  }
  uint16_t U16() { return static_cast<uint16_t>(Read(2)); }
  uint32_t U32() { return Read(4); }
};

// Keeps the low 16 bits and drops the rest without a word, so the caller must have checked the
// range. PutU32 counts on the low byte being written first.
void PutU16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

// The last line gets its CR LF too, which SplitLines insists on when it reads the text back. No
// lines at all give an empty text.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Splits a text of CR LF ended lines; false when the text does not end so.
bool SplitLines(const std::vector<char>& text, size_t size, size_t count, std::vector<std::string>& lines) {
  lines.clear();
  size_t start = 0;
  // Written as i + 1 < size so that a size of 0 does not wrap round. An empty text skips the loop
  // and passes exactly when count is 0. The size is given apart from the vector because ExpandText
  // leaves one NUL more in it.
  for (size_t i = 0; i + 1 < size; ++i) {
    if (text[i] == '\r' && text[i + 1] == '\n') {
      lines.emplace_back(text.data() + start, i - start);
      start = i + 2;
      // Steps over the LF; the loop's own step then goes on to the first character of the next
      // line.
      ++i;
    }
  }
  // start has reached size only if the last CR LF ends the text, so characters after the last line
  // end make the text fail.
  return start == size && lines.size() == count;
}

// Visits each NUL-ended string of a block (the last may lack its NUL) with
// its start and length; memchr finds the NULs many bytes a step.
template <class Visit>
void EachString(const std::vector<uint8_t>& block, size_t length, Visit visit) {
  const char* start = reinterpret_cast<const char*>(block.data());
  const char* end = start + length;
  // A NUL ends a string and does not begin another: the five bytes "ab", NUL, NUL, "c" give "ab",
  // an empty string and "c", while a block that ends in NUL gives no empty string after it.
  // Without a last NUL, stop is end and the step past it ends the loop.
  while (start < end) {
    const char* nul = static_cast<const char*>(std::memchr(start, 0, static_cast<size_t>(end - start)));
    const char* stop = nul ? nul : end;
    visit(start, static_cast<size_t>(stop - start));
    start = stop + 1;
  }
}

}  // namespace

// Reads 66 leading bytes, two bookmark numbers of 2 bytes and a table offset of 4, which brings
// the stream to offset 74, where the information block is expanded from. There is no seek in
// between, so the order and the sizes of these reads must stay as they are.
ReadStatus ReadTitleHeader(FileStream* file, TitleHeader& header, std::array<std::string, infoTextCount>& texts) {
  if (!SeekAbsolute(file, 0)) return ReadStatus::unreadable;
  header.leading.assign(66, '\0');
  if (ReadBytes(file, header.leading.data(), 66) != 66) return ReadStatus::unreadable;
  FieldReader reader{file};
  header.bookmarkSegment = reader.U16();
  header.bookmarkWord = reader.U16();
  header.tableOffset = reader.U32();
  if (!reader.ok) return ReadStatus::unreadable;
  uint8_t area[infoAreaSize];
  long length = ExpandBlock(file, area, sizeof area);
  if (length < 0) return BlockStatus(length);
  size_t start = 0;
  for (std::string& text : texts) {
    // Each text ends in a byte of value 1. With "AB", 1, "C", 1 the first text runs from 0 to the
    // mark at 2 and the next starts at 3. Too few marks make the file unreadable; bytes after the
    // last text's mark are ignored.
    const uint8_t* mark = std::find(area + start, area + length, 1);
    if (mark == area + length) return ReadStatus::unreadable;
    text.assign(reinterpret_cast<const char*>(area) + start, static_cast<size_t>(mark - area) - start);
    start = static_cast<size_t>(mark - area) + 1;
  }
  return ReadStatus::ok;
}

void FillTitleInfo(const std::array<std::string, infoTextCount>& texts, TitleInfo& info) {
  // The order here is the order of the texts in the information block, and infoTextLimits is
  // indexed the same way, so the three must change together.
  char* fields[infoTextCount] = {info.titleLine1, info.fromLanguage, info.toLanguage, info.titleLine2,
                                 info.author,     info.translator,   info.presenter};
  for (int i = 0; i < infoTextCount; ++i) {
    // Longer texts are cut. The NUL goes to index length, so a limit must be at least one below
    // the size of its field.
    size_t length = std::min(texts[i].size(), static_cast<size_t>(infoTextLimits[i]));
    std::memcpy(fields[i], texts[i].data(), length);
    fields[i][length] = '\0';
  }
}

// Expects the stream at the table offset and reads the fields in file order. It ends just after
// the segment block offsets, where ReadImageParts goes on to expand the note text without seeking.
bool ReadTableArea(FileStream* file, TableArea& table, std::string& problem) {
  FieldReader reader{file};
  table.displayLineCount = reader.U16();
  table.noteLineCount = reader.U16();
  table.phraseCount = reader.U16();
  table.segmentCount = reader.U16();
  table.spare8 = reader.U16();
  table.spare10 = reader.U16();
  table.noteTextSize = reader.U32();
  table.phraseTextSize = reader.U16();
  table.linesPerBlock = reader.U16();
  table.lineBlockCount = reader.U16();
  table.spare22 = reader.U16();
  table.lineBlockSize = reader.U16();
  // A count beyond the limit gets no list, so a bad number cannot ask for a large one. The fields
  // after it are then read from the wrong place, which does no harm because the checks below
  // refuse the table anyway.
  if (reader.ok && table.lineBlockCount <= maxCount) {
    table.lineBlockOffsets.resize(table.lineBlockCount);
    for (uint32_t& offset : table.lineBlockOffsets) offset = reader.U32();
  }
  table.segmentsPerBlock = reader.U16();
  table.segmentBlockCount = reader.U16();
  table.spare30 = reader.U16();
  table.segmentBlockSize = reader.U16();
  if (reader.ok && table.segmentBlockCount <= maxCount) {
    table.segmentBlockOffsets.resize(table.segmentBlockCount);
    for (uint32_t& offset : table.segmentBlockOffsets) offset = reader.U32();
  }
  // Tested before the values are, since a short read leaves zeros that would otherwise be reported
  // as wrong counts.
  if (!reader.ok) {
    problem = "the table area is cut short";
    return false;
  }
  const std::pair<const char*, int> counts[] = {{"display lines", table.displayLineCount},
                                                {"note lines", table.noteLineCount},
                                                {"phrases", table.phraseCount},
                                                {"segments", table.segmentCount},
                                                {"lines per block", table.linesPerBlock},
                                                {"line blocks", table.lineBlockCount},
                                                {"line block size", table.lineBlockSize},
                                                {"segments per block", table.segmentsPerBlock},
                                                {"segment blocks", table.segmentBlockCount},
                                                {"segment block size", table.segmentBlockSize}};
  for (const auto& [name, value] : counts) {
    if (value > maxCount) {
      problem = std::string("the count of ") + name + " is beyond 32767";
      return false;
    }
    // A Title may have no notes and no phrases, but the other numbers must be above 0. The
    // exceptions are found by their label, so changing a label in the list above changes this
    // check as well.
    if (value == 0 && std::strcmp(name, "note lines") != 0 && std::strcmp(name, "phrases") != 0) {
      problem = std::string("the count of ") + name + " is 0";
      return false;
    }
  }
  if (table.phraseTextSize > maxPhraseTextSize) {
    problem = "the phrase text is larger than 65534 bytes";
    return false;
  }
  if (table.lineBlockSize + table.segmentBlockSize > maxCount) {
    problem = "a line block and a segment block together are larger than 32767 bytes";
    return false;
  }
  // Only the last block may be partly filled, so this is an upper bound: 5 blocks of 100 hold up
  // to 500 segments, and a count of 501 is refused.
  if (static_cast<int64_t>(table.segmentCount) > int64_t{table.segmentsPerBlock} * table.segmentBlockCount) {
    problem = "the segment blocks cannot hold all segments";
    return false;
  }
  int64_t size = FileSize(file);
  for (const auto* offsets : {&table.lineBlockOffsets, &table.segmentBlockOffsets}) {
    for (uint32_t offset : *offsets) {
      // Checks where a block starts and nothing more: its length is not known until it is
      // expanded, and blocks may come in any order.
      if (offset < headerSize || offset >= size) {
        problem = "a block offset lies outside the file";
        return false;
      }
    }
  }
  return true;
}

// Compares a claimed size with the most that the bytes from the stream's position to the end could
// expand to. The stream must therefore stand at the start of the text's block when this is called.
bool TextFitsFile(FileStream* file, size_t size) {
  return size <= LongestExpansion(FileSize(file) - FilePosition(file));
}

ReadStatus ExpandText(FileStream* file, std::vector<char>& text, size_t size) {
  // Refuses an impossible size before any memory is taken for the text.
  if (!TextFitsFile(file, size)) return ReadStatus::unreadable;
  long length = ExpandGrowingBlock(file, text, std::max<size_t>(size, 1));
  if (length < 0) return BlockStatus(length);
  // A block stands for one byte at least: an empty text's block has one.
  if (static_cast<size_t>(length) != size && !(size == 0 && length == 1)) return ReadStatus::unreadable;
  // Cuts off the one byte that stands for an empty text, and makes room for the closing NUL. The
  // vector is thus one longer than the text, and callers go by size instead.
  text.resize(size + 1);
  text[size] = '\0';
  return ReadStatus::ok;
}

// Reads 8 bytes, lowest byte first in each field. The top byte of the mark is widened to unsigned
// before its shift, because a value such as 0xFF shifted by 24 does not fit in an int. The bytes
// FF FF become the segment number -1.
LineEntry DecodeLineEntry(const uint8_t* bytes) {
  LineEntry entry;
  entry.textMark = static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16) | static_cast<uint32_t>(bytes[3])
                                                                                          << 24;
  entry.lineSegment = static_cast<int16_t>(bytes[4] | bytes[5] << 8);
  entry.lineWord = static_cast<int16_t>(bytes[6] | bytes[7] << 8);
  return entry;
}

TitleHeader NewTitleHeader() {
  TitleHeader header;
  const char signature[] = "Quorvane Title file\r\n\x1a";
  // The size less one leaves out the literal's own NUL. leading must already have its full length
  // here, as both copies write into it; the second fills bytes 50 to 64.
  std::memcpy(header.leading.data(), signature, sizeof signature - 1);
  std::memcpy(header.leading.data() + 50, "QV1 TITLE FILE ", 15);
  return header;
}

// Makes the whole file in memory. Every check comes before bytes is first changed, so on false it
// still holds what it held before, and problem says why.
bool WriteTitleImage(const TitleImage& image, std::vector<uint8_t>& bytes, std::string& problem) {
  if (image.linesPerBlock < 1 || image.linesPerBlock > maxCount || image.segmentsPerBlock < 1 ||
      image.segmentsPerBlock > maxCount) {
    problem = "lines and segments per block must be 1 to 32767";
    return false;
  }
  // An entry without text has no stored line: five entries, two of them marked noTextMark, need
  // exactly three stored lines.
  size_t textLines = 0;
  for (const LineEntry& entry : image.lineTable) textLines += entry.textMark != noTextMark;
  if (textLines != image.storedLines.size()) {
    problem = "the line table and the stored lines do not agree";
    return false;
  }
  std::string infoText;
  for (const std::string& text : image.info) infoText += text + '\1';
  std::string noteText = JoinLines(image.noteLines);
  std::string phraseText = JoinLines(image.phraseLines);
  const std::pair<const char*, size_t> limits[] = {{"display lines", image.lineTable.size()},
                                                   {"note lines", image.noteLines.size()},
                                                   {"phrases", image.phraseLines.size()},
                                                   {"segments", image.segmentRecords.size()}};
  for (const auto& [name, count] : limits) {
    if (count > static_cast<size_t>(std::strcmp(name, "display lines") == 0 ? maxDisplayLines : maxCount)) {
      problem = std::string("too many ") + name;
      return false;
    }
  }
  if (image.lineTable.empty() || image.segmentRecords.empty()) {
    problem = "a Title needs at least one display line and one segment";
    return false;
  }
  // ReadTitleHeader expands this block into a buffer of the same fixed size, so a longer one could
  // not be read back.
  if (infoText.size() > infoAreaSize) {
    problem = "the information texts take more than 150 bytes";
    return false;
  }
  if (phraseText.size() > maxPhraseTextSize) {
    problem = "the phrase texts take more than 65534 bytes";
    return false;
  }
  if (noteText.size() > 0xFFFFFFFFu) {
    problem = "the note texts are too large";
    return false;
  }

  // The expanded blocks of both kinds, and their largest sizes.
  auto makeBlocks = [](size_t count, int perBlock, auto contents, size_t& largest) {
    std::vector<std::string> blocks;
    for (size_t first = 0; first < count; first += static_cast<size_t>(perBlock)) {
      std::string block;
      for (size_t i = first; i < std::min(count, first + static_cast<size_t>(perBlock)); ++i) block += contents(i);
      largest = std::max(largest, block.size());
      blocks.push_back(std::move(block));
    }
    return blocks;
  };
  size_t lineBlockSize = 0, segmentBlockSize = 0;
  std::vector<std::string> lineBlocks = makeBlocks(
      image.storedLines.size(), image.linesPerBlock, [&](size_t i) { return image.storedLines[i] + '\0'; },
      lineBlockSize);
  // With no stored line at all, a block of one NUL is written, because ReadTableArea refuses a
  // count of 0 line blocks and a line block size of 0. The next line gives that block its size of
  // 1.
  if (lineBlocks.empty()) lineBlocks.push_back(std::string(1, '\0'));
  lineBlockSize = std::max<size_t>(lineBlockSize, 1);
  std::vector<std::string> segmentBlocks = makeBlocks(
      image.segmentRecords.size(), image.segmentsPerBlock,
      [&](size_t i) {
        // A segment without a trailer gets an empty one, so each segment takes exactly two
        // strings. The reader counts on that when it pairs them up again.
        std::string trailer = i < image.segmentTrailers.size() ? image.segmentTrailers[i] : std::string();
        return image.segmentRecords[i] + '\0' + trailer + '\0';
      },
      segmentBlockSize);
  if (lineBlocks.size() > maxCount || segmentBlocks.size() > maxCount) {
    problem = "too many blocks; use more lines or segments per block";
    return false;
  }
  // The same limit as in ReadTableArea, applied to the expanded sizes. The compressed sizes play
  // no part in it.
  if (lineBlockSize + segmentBlockSize > maxCount) {
    problem = "a line block (" + std::to_string(lineBlockSize) + " bytes) and a segment block (" +
              std::to_string(segmentBlockSize) + " bytes) together exceed 32767 bytes; use fewer per block";
    return false;
  }

  std::vector<uint8_t> lineTable;
  // Eight bytes an entry, in the layout DecodeLineEntry takes apart; a segment of -1 goes out as
  // FF FF.
  for (const LineEntry& entry : image.lineTable) {
    PutU32(lineTable, entry.textMark);
    PutU16(lineTable, static_cast<uint16_t>(entry.lineSegment));
    PutU16(lineTable, static_cast<uint16_t>(entry.lineWord));
  }
  std::vector<uint8_t> infoBlock = CompressBlock(infoText);
  // Note text, phrase text and line table have no offsets in the table area. The reader expands
  // them one after the other, so they must follow each other in this order.
  std::vector<uint8_t> textBlocks = CompressBlock(noteText);
  Append(textBlocks, CompressBlock(phraseText));
  Append(textBlocks,
         CompressBlock(std::string_view(reinterpret_cast<const char*>(lineTable.data()), lineTable.size())));
  std::vector<std::vector<uint8_t>> compressedLines, compressedSegments;
  for (const std::string& block : lineBlocks) compressedLines.push_back(CompressBlock(block));
  for (const std::string& block : segmentBlocks) compressedSegments.push_back(CompressBlock(block));

  size_t tableOffset = headerSize + infoBlock.size();
  // The fixed fields of the table area take 34 bytes and each block offset 4. With a table at 134,
  // two line blocks and three segment blocks, the text blocks start at 134 + 34 + 20 = 188, and
  // the first line block follows them. All blocks are compressed beforehand because the offsets
  // depend on their compressed sizes.
  size_t position = tableOffset + 34 + 4 * (compressedLines.size() + compressedSegments.size()) + textBlocks.size();
  std::vector<uint32_t> lineOffsets, segmentOffsets;
  for (const auto& block : compressedLines) {
    lineOffsets.push_back(static_cast<uint32_t>(position));
    position += block.size();
  }
  for (const auto& block : compressedSegments) {
    segmentOffsets.push_back(static_cast<uint32_t>(position));
    position += block.size();
  }
  // The position only grows, so testing the end covers every offset. Offsets cut to 32 bits above
  // are never written, as this returns first.
  if (position > 0xFFFFFFFFu) {
    problem = "the Title file would be larger than 4 GiB";
    return false;
  }

  bytes.assign(image.header.leading.begin(), image.header.leading.end());
  // Pads or cuts the leading bytes to 66, so that the bookmark numbers and the table offset come
  // at the fixed places where ReadTitleHeader reads them.
  bytes.resize(66, 0);
  PutU16(bytes, image.header.bookmarkSegment);
  PutU16(bytes, image.header.bookmarkWord);
  PutU32(bytes, static_cast<uint32_t>(tableOffset));
  Append(bytes, infoBlock);
  PutU16(bytes, static_cast<uint32_t>(image.lineTable.size()));
  PutU16(bytes, static_cast<uint32_t>(image.noteLines.size()));
  PutU16(bytes, static_cast<uint32_t>(image.phraseLines.size()));
  PutU16(bytes, static_cast<uint32_t>(image.segmentRecords.size()));
  PutU16(bytes, image.table.spare8);
  PutU16(bytes, image.table.spare10);
  // The sizes given for the texts are those before compression; ExpandText compares them with what
  // it expands.
  PutU32(bytes, static_cast<uint32_t>(noteText.size()));
  PutU16(bytes, static_cast<uint32_t>(phraseText.size()));
  PutU16(bytes, static_cast<uint32_t>(image.linesPerBlock));
  PutU16(bytes, static_cast<uint32_t>(compressedLines.size()));
  PutU16(bytes, image.table.spare22);
  PutU16(bytes, static_cast<uint32_t>(lineBlockSize));
  for (uint32_t offset : lineOffsets) PutU32(bytes, offset);
  PutU16(bytes, static_cast<uint32_t>(image.segmentsPerBlock));
  PutU16(bytes, static_cast<uint32_t>(compressedSegments.size()));
  PutU16(bytes, image.table.spare30);
  PutU16(bytes, static_cast<uint32_t>(segmentBlockSize));
  for (uint32_t offset : segmentOffsets) PutU32(bytes, offset);
  Append(bytes, textBlocks);
  // Line blocks first, then segment blocks, as the offsets were counted above. Another order here
  // would make each offset point to the wrong block.
  for (const auto& block : compressedLines) Append(bytes, block);
  for (const auto& block : compressedSegments) Append(bytes, block);
  return true;
}

namespace {

// The parts of a Title file after it is opened; false with the reason.
bool ReadImageParts(FileStream* file, TitleImage& image, std::string& problem, ImageParts parts,
                    const StoredLineSink& storedLines) {
  static const std::string damage = "its codes spell a string longer than 4000 bytes";
  auto fail = [&](const std::string& why) {
    problem = why;
    return false;
  };
  ReadStatus header = ReadTitleHeader(file, image.header, image.info);
  if (header == ReadStatus::damaged) return fail("the information block at offset 74 is damaged: " + damage);
  if (header != ReadStatus::ok) return fail("the header or the information block is damaged");
  if (!SeekAbsolute(file, image.header.tableOffset) || image.header.tableOffset >= FileSize(file))
    return fail("the table-area offset lies outside the file");
  TableArea& table = image.table;
  if (!ReadTableArea(file, table, problem)) return false;
  image.linesPerBlock = table.linesPerBlock;
  image.segmentsPerBlock = table.segmentsPerBlock;
  // One buffer serves all three texts in turn, so each must be split or decoded before the next is
  // expanded.
  std::vector<char> text;
  // A text block's own offset, for naming it when it is damaged.
  auto expandText = [&](size_t size, const char* name) {
    // Taken before the expansion, which moves the stream on.
    int64_t offset = FilePosition(file);
    ReadStatus status = ExpandText(file, text, size);
    if (status == ReadStatus::damaged)
      problem = std::string(name) + " block at offset " + std::to_string(offset) + " is damaged: " + damage;
    return status;
  };
  // ExpandText makes the same test, but its answer would end in the more general message below.
  if (!TextFitsFile(file, table.noteTextSize))
    return fail("the note text of " + std::to_string(table.noteTextSize) + " bytes is larger than the file can hold");
  ReadStatus status = expandText(table.noteTextSize, "the note text");
  // expandText has already named the damaged block, and going through fail would replace that
  // message.
  if (status == ReadStatus::damaged) return false;
  if (status != ReadStatus::ok || !SplitLines(text, table.noteTextSize, table.noteLineCount, image.noteLines))
    return fail("the note text is not " + std::to_string(table.noteLineCount) + " lines in " +
                std::to_string(table.noteTextSize) + " bytes");
  status = expandText(table.phraseTextSize, "the phrase text");
  if (status == ReadStatus::damaged) return false;
  if (status != ReadStatus::ok || !SplitLines(text, table.phraseTextSize, table.phraseCount, image.phraseLines))
    return fail("the phrase text is not " + std::to_string(table.phraseCount) + " lines in " +
                std::to_string(table.phraseTextSize) + " bytes");
  size_t tableSize = size_t{table.displayLineCount} * lineEntrySize;
  status = expandText(tableSize, "the line table");
  if (status == ReadStatus::damaged) return false;
  if (status != ReadStatus::ok) return fail("the line table is not " + std::to_string(tableSize) + " bytes");
  size_t textLines = 0;
  for (size_t i = 0; i < table.displayLineCount; ++i) {
    image.lineTable.push_back(DecodeLineEntry(reinterpret_cast<const uint8_t*>(text.data()) + i * lineEntrySize));
    textLines += image.lineTable.back().textMark != noTextMark;
  }

  // Every block is read, so that a damaged one is named, but only the
  // strings the tables call for are kept: blocks may overlap in the file,
  // and many of them can stand for far more than the file holds. Blocks
  // whose strings are not kept are only checked, which writes no bytes.
  std::vector<uint8_t> block;
  // Counts the strings in found, up to wanted, and hands each one counted to
  // keep unless checkOnly.
  auto readBlocks = [&](const std::vector<uint32_t>& offsets, size_t size, const char* kind, size_t wanted, auto keep,
                        size_t& found, bool checkOnly) {
    block.assign(size + 1, 0);
    for (size_t b = 0; b < offsets.size(); ++b) {
      // The blocks are reached by their offsets alone, so nothing depends on where the stream
      // stood before or on how the blocks lie in the file.
      SeekAbsolute(file, offsets[b]);
      size_t strings = 0;
      long length = checkOnly ? CheckBlock(file, block.data(), size, &strings) : ExpandBlock(file, block.data(), size);
      if (length == blockDamaged)
        return fail(std::string(kind) + " block " + std::to_string(b) + " at offset " + std::to_string(offsets[b]) +
                    " is damaged: " + damage);
      if (length < 0)
        return fail(std::string(kind) + " block " + std::to_string(b) + " is longer than " + std::to_string(size) +
                    " bytes");
      if (found >= wanted) continue;
      if (checkOnly) {
        // Stops at wanted just as the keeping path does: with 8 found, 10 wanted and 5 strings in
        // the block, found becomes 10.
        found = std::min(wanted, found + strings);
        continue;
      }
      EachString(block, static_cast<size_t>(length), [&](const char* start, size_t count) {
        if (found >= wanted) return;
        keep(std::string_view(start, count));
        ++found;
      });
    }
    return true;
  };
  std::vector<std::string> lines, records;
  size_t linesFound = 0, recordsFound = 0;
  // A record and a trailer for each segment.
  size_t wantedRecords = size_t{table.segmentCount} * 2;
  bool keepRecords = parts == ImageParts::everything;
  // With a sink given, the lines go there and image.storedLines stays empty. The view points into
  // the block buffer, which the next block overwrites, so a sink that wants to keep a line must
  // copy it.
  auto keepLine = [&](std::string_view line) {
    if (storedLines)
      storedLines(line);
    else
      lines.emplace_back(line);
  };
  auto keepRecord = [&](std::string_view record) { records.emplace_back(record); };
  // Line blocks are expanded whichever parts are asked for; segment blocks are only checked unless
  // everything is wanted. If a line block fails, the segment blocks are not read and problem names
  // the line block.
  if (!readBlocks(table.lineBlockOffsets, table.lineBlockSize, "line", textLines, keepLine, linesFound, false) ||
      !readBlocks(table.segmentBlockOffsets, table.segmentBlockSize, "segment", wantedRecords, keepRecord, recordsFound,
                  !keepRecords))
    return false;
  if (linesFound < textLines) return fail("the line blocks hold fewer lines than the line table needs");
  image.storedLines = std::move(lines);
  if (recordsFound < wantedRecords) return fail("the segment blocks hold fewer records than the segment count");
  // Strings come in pairs: the third segment, i = 2, takes strings 4 and 5. When the blocks were
  // only checked, records is empty, and keepRecords in the condition keeps the loop from indexing
  // it.
  for (size_t i = 0; keepRecords && i < table.segmentCount; ++i) {
    image.segmentRecords.push_back(records[2 * i]);
    image.segmentTrailers.push_back(records[2 * i + 1]);
  }
  return true;
}

}  // namespace

bool ReadTitleImage(const std::string& path, TitleImage& image, std::string& problem, ImageParts parts,
                    const StoredLineSink& storedLines) {
  FileStream* file = OpenFileRead(path);
  if (!file) {
    problem = "cannot open the file";
    return false;
  }
  // The parts are appended to the image's lists, so what an earlier read left must go first. After
  // a failure the image holds whatever was read up to then; if the file could not be opened, it is
  // unchanged.
  image = TitleImage{};
  bool ok = false;
  // Running out of memory becomes an ordinary failure: ok is still false, and control goes on to
  // close the file.
  try {
    ok = ReadImageParts(file, image, problem, parts, storedLines);
  } catch (const std::bad_alloc&) {
    problem = "not enough memory to read it";
  }
  CloseFile(file);
  return ok;
}
