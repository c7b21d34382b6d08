// SPDX-License-Identifier: GPL-3.0-or-later
// What qvtool draft reads, from arbitrary bytes taken as every format: an
// EPUB book, a web page, subtitles and as the content says. Nothing may
// crash or read outside the input, what is read has text in every
// chapter, and its accents are joined already: composing it again changes
// nothing.
#include "draft_source.h"
#include "fuzz_input.h"
#include "utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = WriteFuzzInput(data, size);
  for (SourceFormat format : {SourceFormat::automatic, SourceFormat::epub, SourceFormat::html, SourceFormat::subrip}) {
    DraftSource source;
    std::string problem;
    if (!ReadDraftSource(path, format, source, problem)) {
      FUZZ_REQUIRE(!problem.empty(), "a refusal says why");
      continue;
    }
    FUZZ_REQUIRE(!source.chapters.empty(), "a read source has a chapter");
    for (const SourceChapter& chapter : source.chapters) {
      FUZZ_REQUIRE(source.format == SourceFormat::text || chapter.text.find_first_not_of(" \n") != std::string::npos,
                   "every chapter of a book, a page or subtitles has text");
      FUZZ_REQUIRE(Composed(chapter.text) == chapter.text, "a chapter's text is composed");
    }
  }
  return 0;
}
