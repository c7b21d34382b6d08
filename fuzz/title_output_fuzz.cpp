// SPDX-License-Identifier: GPL-3.0-or-later
// qvtool text, info, vocab and dump on a hostile Title: arbitrary bytes cut
// at NULs into its texts (info texts, a note, a phrase, then word, its
// translation and root, and a sentence for every three words), written
// with WriteTitleImage past the builder's rules as a hostile file would be.
// What they print never holds a raw control character; and a Title that
// check accepts keeps its content through its dump and a build, whose
// bytes are the same where check says so.
#include <cstring>

#include "build_source.h"
#include "fuzz_input.h"
#include "source_json.h"
#include "title/expander.h"
#include "title/title_format.h"
#include "title/title_source.h"
#include "title_check.h"
#include "title_print.h"
#include "vocab.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartExpander() ? 0 : 1; }

namespace {

// The texts of the input, cut at NULs.
struct Texts {
  const uint8_t* at;
  const uint8_t* end;
  bool More() const { return at < end; }
  std::string Next() {
    const uint8_t* stop = static_cast<const uint8_t*>(std::memchr(at, 0, static_cast<size_t>(end - at)));
    if (!stop) stop = end;
    std::string text(reinterpret_cast<const char*>(at), static_cast<size_t>(stop - at));
    at = stop < end ? stop + 1 : end;
    return text;
  }
};

// The image of a one-paragraph Title laid out as the builder lays it out,
// with none of its checks.
TitleImage HostileImage(Texts texts) {
  TitleImage image;
  for (std::string& info : image.info) info = texts.Next();
  image.noteLines = {texts.Next()};
  image.phraseLines = {texts.Next()};
  std::vector<SegmentSource> paragraph;
  while (texts.More() && paragraph.size() < 200) {
    SegmentSource segment;
    for (int w = 0; w < 3 && texts.More(); ++w) {
      WordSource word;
      word.text = texts.Next();
      word.translation = texts.Next();
      word.root = texts.Next();
      segment.words.push_back(word);
    }
    segment.sentence = texts.Next();
    paragraph.push_back(segment);
  }
  for (size_t s = 0; s < paragraph.size(); ++s) {
    image.segmentRecords.push_back(EncodeSegmentRecord(paragraph[s], static_cast<int>(s + 1)));
    image.segmentTrailers.emplace_back();
  }
  for (const LaidLine& line : LayOutParagraph(paragraph)) {
    image.lineTable.push_back({static_cast<uint32_t>(image.storedLines.size()), static_cast<int16_t>(line.segment + 1),
                               static_cast<int16_t>(line.word + 1)});
    image.storedLines.push_back(line.text);
  }
  return image;
}

// No control byte but the line end and the separators the format names.
bool NoRawControl(const std::string& output, const char* allowed) {
  for (size_t i = 0; i < output.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(output[i]);
    if ((c < 0x20 && (c == 0 || !std::strchr(allowed, static_cast<char>(c)))) || c == 0x7F) return false;
    if (c == 0xC2 && i + 1 < output.size() && static_cast<unsigned char>(output[i + 1]) < 0xA0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes;
  std::string problem;
  if (!WriteTitleImage(HostileImage({data, data + size}), bytes, problem)) return 0;
  TitleImage image;
  if (!ReadTitleImage(WriteFuzzInput(bytes.data(), bytes.size()), image, problem)) return 0;
  std::string text = TitleTextListing(image);
  FUZZ_REQUIRE(NoRawControl(text, "\n"), "text has no raw control character");
  size_t textRows = 0;
  for (char c : text) textRows += c == '\n';
  FUZZ_REQUIRE(textRows == image.lineTable.size(), "text prints one row a display line");
  TitleSource source;
  if (!RecoverTitleSource(image, source, problem)) return 0;
  FUZZ_REQUIRE(NoRawControl(TitleInfoListing(image, source), "\n"), "info has no raw control character");
  std::vector<VocabularyRow> rows = CollectVocabulary(source, VocabularyOptions{});
  const std::string& deck = source.info[0];
  FUZZ_REQUIRE(NoRawControl(FormatVocabulary(rows, deck, false), "\t\n"), "TSV has no raw control character");
  FUZZ_REQUIRE(NoRawControl(FormatVocabulary(rows, deck, true), "\r\n"), "CSV has no raw control character");
  std::string dump = SourceToJson(source);
  FUZZ_REQUIRE(NoRawControl(dump, "\n"), "dump has no raw control character");

  TitleFileCheck check = CheckTitleFile(image, bytes);
  if (!check.faults.empty()) return 0;
  std::vector<uint8_t> built;
  FUZZ_REQUIRE(BuildSource(dump, built), "the dump of a Title check accepts builds");
  FUZZ_REQUIRE(check.rebuilt != RebuiltTitle::otherContent, "and keeps its content");
  FUZZ_REQUIRE((built == bytes) == (check.rebuilt == RebuiltTitle::sameFile),
               "check says whether the bytes are the same");
  TitleImage again;
  TitleSource againSource;
  FUZZ_REQUIRE(ReadTitleImage(WriteFuzzInput(built.data(), built.size()), again, problem) &&
                   RecoverTitleSource(again, againSource, problem),
               problem.c_str());
  FUZZ_REQUIRE(SourceToJson(againSource) == dump, "the dump of the build of the dump is the dump");
  return 0;
}
