// SPDX-License-Identifier: GPL-3.0-or-later
// The listings of text and info.
#include "title_print.h"

#include "printable_text.h"

std::string TitleTextListing(const TitleImage& image) {
  // Room for what is written and for the last four-byte move: no more, as
  // every page of the room costs a fault when it is cleared.
  size_t room = image.lineTable.size() + printableBytesPerByte;
  for (const std::string& line : image.storedLines) room += PrintableSize(line);
  std::string text(room, '\0');
  char* out = text.data();
  size_t stored = 0;
  for (const LineEntry& entry : image.lineTable) {
    // The index moves on only for an entry with text, so storedLines must hold one line for each
    // of those, in table order. Entries with text, without, with text give storedLines[0], an
    // empty row, storedLines[1].
    if (entry.textMark != noTextMark) out = AppendPrintable(out, image.storedLines[stored++]);
    *out++ = '\n';
  }
  text.resize(static_cast<size_t>(out - text.data()));
  return text;
}

std::string TitleInfoListing(const TitleImage& image, const TitleSource& source) {
  static const char* const labels[] = {"Title",  "From language", "To language", "Title, second line",
                                       "Author", "Translator",    "Presenter"};
  std::string text;
  auto row = [&text](const std::string& label, const std::string& value) {
    // Values start after 20 characters: "Author" gets 14 spaces. A longer label would wrap the
    // unsigned subtraction.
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
