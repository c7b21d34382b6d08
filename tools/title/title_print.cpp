// SPDX-License-Identifier: GPL-3.0-or-later
// The listings of text and info.
#include "title_print.h"

#include "printable_text.h"

namespace {

// Empty rows for the line-table entries without text from the next one on;
// stops at an entry with text.
void AddRowsWithoutText(TextListing& listing) {
  const std::vector<LineEntry>& table = listing.image->lineTable;
  while (listing.entry < table.size() && table[listing.entry].textMark == noTextMark) {
    listing.text += '\n';
    ++listing.entry;
  }
}

}  // namespace

void AddStoredLine(TextListing& listing, std::string_view line) {
  std::string& text = listing.text;
  // Room for every stored line of plain text at once: untouched room costs
  // nothing, where growing takes every page again.
  const TableArea& table = listing.image->table;
  size_t plainRoom = size_t{table.lineBlockCount} * table.lineBlockSize + table.displayLineCount;
  if (text.capacity() < plainRoom) text.reserve(plainRoom);
  AddRowsWithoutText(listing);
  size_t size = text.size();
  // Room for the longest a byte can become, the last four-byte move and the row's end.
  text.resize(size + line.size() * printableBytesPerByte + printableBytesPerByte + 1);
  char* end = AppendPrintable(text.data() + size, line);
  *end++ = '\n';
  text.resize(static_cast<size_t>(end - text.data()));
  ++listing.entry;
}

std::string FinishTextListing(TextListing& listing) {
  AddRowsWithoutText(listing);
  return std::move(listing.text);
}

std::string TitleTextListing(const TitleImage& image) {
  TextListing listing{&image, 0, {}};
  for (const std::string& line : image.storedLines) AddStoredLine(listing, line);
  return FinishTextListing(listing);
}

std::string TitleInfoListing(const TitleImage& image, const TitleSource& source) {
  static const char* const labels[] = {"Title",  "From language", "To language", "Title, second line",
                                       "Author", "Translator",    "Presenter"};
  std::string text;
  auto row = [&text](const std::string& label, const std::string& value) {
    text += label + std::string(20 - label.size(), ' ') + value + "\n";
  };
  for (int i = 0; i < infoTextCount; ++i) row(labels[i], Printable(image.info[static_cast<size_t>(i)]));
  size_t words = 0;
  for (const auto& paragraph : source.paragraphs)
    for (const SegmentSource& segment : paragraph) words += segment.words.size();
  const TableArea& t = image.table;
  auto n = [](auto number) { return std::to_string(number); };
  row("Display lines", n(t.displayLineCount));
  row("Segments", n(t.segmentCount));
  row("Words", n(words));
  row("Paragraphs", n(source.paragraphs.size()));
  row("Note lines", n(t.noteLineCount));
  row("Phrases", n(t.phraseCount));
  row("Line blocks",
      n(t.lineBlockCount) + " of " + n(t.linesPerBlock) + " lines, " + n(t.lineBlockSize) + " bytes each at most");
  row("Segment blocks", n(t.segmentBlockCount) + " of " + n(t.segmentsPerBlock) + " segments, " +
                            n(t.segmentBlockSize) + " bytes each at most");
  row("Bookmark", "segment " + n(image.header.bookmarkSegment) + ", word " + n(image.header.bookmarkWord));
  return text;
}
