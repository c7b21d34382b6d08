// SPDX-License-Identifier: GPL-3.0-or-later
// Fitting drafted sentences into segment records, and a text into Titles.
#include "draft_fit.h"

// Fills each part greedily, opening a new one when the next paragraph would pass the line or
// segment limit. The result always begins with 0, even for a text with no paragraphs.
std::vector<size_t> TitleParts(const std::vector<DraftParagraph>& paragraphs, const std::vector<Sentence>& sentences) {
  std::vector<size_t> segmentsOf(paragraphs.size(), 0);
  for (const Sentence& s : sentences) ++segmentsOf[s.paragraph];
  std::vector<size_t> starts = {0};
  size_t lines = 0, segments = 0;
  // Some room for sentences that must be cut into clauses.
  const size_t segmentLimit = maxCount - maxCount / 16;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    size_t paragraphLines = LayOut(paragraphs[p].words).size();
    // Each paragraph after a part's first costs one display line more than its own.
    size_t extra = p > starts.back() ? 1 : 0;
    // The first test keeps a part from being empty: a paragraph over a limit by itself still gets
    // a part.
    if (p > starts.back() &&
        (lines + extra + paragraphLines > maxDisplayLines || segments + segmentsOf[p] > segmentLimit)) {
      starts.push_back(p);
      lines = segments = 0;
      extra = 0;
    }
    lines += extra + paragraphLines;
    segments += segmentsOf[p];
  }
  return starts;
}

bool Fits(const SegmentSource& segment) {
  // The header is measured up to the record's first newline; with none, find gives npos and the
  // segment does not fit.
  return !segment.words.empty() && segment.words.size() <= maxWordsPerSegment &&
         segment.sentence.size() <= maxSentenceLength &&
         EncodeSegmentRecord(segment, maxCount).find('\n') <= maxRecordHeaderLength;
}

std::string CutText(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  // Three bytes are kept for the dots, so limit must be at least 3. "one two three" with limit 10
  // is cut at the blank at 7, giving "one two...", 10 bytes.
  size_t cut = text.rfind(' ', limit - 3);
  if (cut == std::string::npos || cut == 0) cut = limit - 3;
  // Never inside a UTF-8 character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

// clauseEnds must ascend and end at words.size(), since words after its last entry reach no
// segment.
std::vector<SegmentSource> FitSentence(const std::vector<WordSource>& words, const std::vector<size_t>& clauseEnds,
                                       const std::string& translation,
                                       const std::vector<std::string>& clauseTranslations) {
  SegmentSource whole{translation, words};
  if (Fits(whole) || words.empty()) return {whole};
  bool aligned = clauseTranslations.size() == clauseEnds.size();
  auto slice = [&](size_t first, size_t end) {
    return SegmentSource{
        "", std::vector<WordSource>(words.begin() + static_cast<long>(first), words.begin() + static_cast<long>(end))};
  };
  std::vector<SegmentSource> segments;
  size_t clause = 0, first = 0;
  while (clause < clauseEnds.size()) {
    // The longest run of whole clauses from here that fits.
    SegmentSource run;
    size_t last = clause;
    // With clauseEnds {4, 9, 12}, where two clauses fit and three do not, the run takes words 0 to
    // 8, then first becomes 9 and clause 2.
    for (size_t c = clause; c < clauseEnds.size(); ++c) {
      SegmentSource candidate = slice(first, clauseEnds[c]);
      if (aligned)
        for (size_t k = clause; k <= c; ++k) candidate.sentence += (k > clause ? " " : "") + clauseTranslations[k];
      if (!Fits(candidate)) break;
      run = candidate;
      last = c + 1;
    }
    if (!run.words.empty()) {
      segments.push_back(run);
      first = clauseEnds[last - 1];
      clause = last;
      continue;
    }
    // A clause too long on its own: as many words as fit, then the rest.
    size_t end = first + 1;
    while (end < clauseEnds[clause] && Fits(slice(first, end + 1))) ++end;
    SegmentSource part = slice(first, end);
    size_t clauseStart = clause == 0 ? 0 : clauseEnds[clause - 1];
    if (aligned && first == clauseStart) part.sentence = CutText(clauseTranslations[clause], maxSentenceLength);
    segments.push_back(part);
    first = end;
    // Until the clause's words are used up, the next pass starts inside it.
    if (first == clauseEnds[clause]) ++clause;
  }
  if (!aligned && !segments.empty()) segments[0].sentence = CutText(translation, maxSentenceLength);
  return segments;
}
