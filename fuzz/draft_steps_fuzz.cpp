// SPDX-License-Identifier: GPL-3.0-or-later
// qvtool draft's own steps on hostile text, without the translation
// programs: arbitrary bytes as the story (NormaliseText, CutParagraphs,
// CutLongParagraphs, SentenceEnds), words drafted with an empty dictionary
// (DraftFromFreeDict), and each Title part made (TitleParts, MakeSource).
// Every part builds, and no word is lost: the words of the parts are the
// story's words in order, and their characters are all the story's but
// its blanks.
#include "cp437_text.h"
#include "draft_cutting.h"
#include "draft_fit.h"
#include "draft_freedict.h"
#include "draft_title_source.h"
#include "fuzz_input.h"
#include "title/title_source.h"

namespace {

std::string WithoutBlanks(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\v' && c != '\f') kept += c;
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text;
  std::vector<Replacement> replacements;
  size_t badLine = 0, badColumn = 0;
  if (!NormaliseText(std::string(reinterpret_cast<const char*>(data), size), text, replacements, badLine, badColumn))
    return 0;
  int brokenWords = 0;
  std::vector<DraftParagraph> paragraphs = CutParagraphs(text, brokenWords);
  if (paragraphs.empty()) return 0;
  std::string storyWords;
  for (const DraftParagraph& paragraph : paragraphs)
    for (const std::string& word : paragraph.words) storyWords += word;
  FUZZ_REQUIRE(storyWords == WithoutBlanks(text), "the paragraphs hold every character of the story but its blanks");

  const std::set<std::string> noAbbreviations;
  CutLongParagraphs(paragraphs, noAbbreviations);
  std::vector<Sentence> sentences;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    size_t first = 0;
    for (size_t end : SentenceEnds(paragraphs[p].words, noAbbreviations)) {
      sentences.push_back({p, first, end});
      first = end;
    }
  }
  Translator translator;
  translator.language = FindLanguage("spa-eng");
  Draft draft;
  DraftFromFreeDict(paragraphs, sentences, {}, translator, draft);
  std::vector<size_t> parts = TitleParts(paragraphs, sentences);
  parts.push_back(paragraphs.size());

  std::vector<std::string> drafted;
  for (size_t part = 0; part + 1 < parts.size(); ++part) {
    TitleSource source = MakeSource({}, translator, draft, paragraphs, sentences, parts[part], parts[part + 1]);
    TitleImage image;
    std::string problem;
    FUZZ_REQUIRE(BuildTitleImage(source, image, problem), problem.c_str());
    for (const auto& paragraph : source.paragraphs)
      for (const SegmentSource& segment : paragraph)
        for (const WordSource& word : segment.words) drafted.push_back(word.text);
  }
  std::vector<std::string> story;
  for (const DraftParagraph& paragraph : paragraphs)
    for (const std::string& word : paragraph.words) story.push_back(ToTitleText(word));
  FUZZ_REQUIRE(drafted == story, "every word of the story is in the draft, in its order");
  return 0;
}
