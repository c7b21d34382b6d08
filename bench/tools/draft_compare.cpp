// SPDX-License-Identifier: GPL-3.0-or-later
// Compares a draft with the hand-corrected source of the same text, field by
// field: the shares of word translations (whole, their first senses, and
// first senses that are none of the corrected word's senses),
// roots, phrase groupings and sentence translations that differ. With --list it also prints every word
// whose translation, root or phrase differs, for finding what a draft gets
// wrong.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "source_json.h"

namespace {

// One word of a source with its place and the words its phrase joins it to.
struct PlacedWord {
  const WordSource* word;
  size_t segment;
  std::vector<size_t> phraseGroup;  // the indices, within the segment, of the words of its phrase
  std::string phraseText;
};

bool ReadSource(const char* path, TitleSource& source) {
  std::vector<uint8_t> bytes;
  std::string problem;
  if (!ReadWholeFile(path, bytes)) {
    std::fprintf(stderr, "draft_compare: cannot read %s\n", path);
    return false;
  }
  if (!ParseSourceJson(std::string(bytes.begin(), bytes.end()), source, problem)) {
    std::fprintf(stderr, "draft_compare: %s: %s\n", path, problem.c_str());
    return false;
  }
  return true;
}

std::vector<PlacedWord> Words(const TitleSource& source, std::vector<const SegmentSource*>& segments) {
  std::vector<PlacedWord> words;
  for (const auto& paragraph : source.paragraphs)
    for (const SegmentSource& segment : paragraph) {
      segments.push_back(&segment);
      for (const WordSource& word : segment.words) {
        PlacedWord placed{&word, segments.size() - 1, {}, ""};
        if (word.phrase > 0) {
          for (size_t i = 0; i < segment.words.size(); ++i)
            if (segment.words[i].phrase == word.phrase) placed.phraseGroup.push_back(i);
          if (static_cast<size_t>(word.phrase) <= source.phrases.size())
            placed.phraseText = source.phrases[static_cast<size_t>(word.phrase) - 1];
        }
        words.push_back(placed);
      }
    }
  return words;
}

// The first of the senses a translation lists ("kitchen" of "kitchen, cooking").
std::string FirstSense(const std::string& translation) { return translation.substr(0, translation.find(", ")); }

// Whether the first sense a draft shows, which is what a learner reads first,
// is one of the senses the corrected word lists.
bool FirstSenseIsRight(const std::string& draft, const std::string& corrected) {
  std::string first = FirstSense(draft);
  for (size_t at = 0; at <= corrected.size();) {
    size_t end = std::min(corrected.find(", ", at), corrected.size());
    if (corrected.compare(at, end - at, first) == 0) return true;
    at = end + 2;
  }
  return false;
}

double Share(size_t part, size_t whole) { return whole ? 100.0 * static_cast<double>(part) / whole : 0; }

}  // namespace

int main(int argc, char** argv) {
  bool list = argc == 4 && std::strcmp(argv[3], "--list") == 0;
  if (argc != 3 && !list) {
    std::fputs("Usage: draft_compare DRAFT.json CORRECTED.json [--list]\n", stderr);
    return 2;
  }
  TitleSource draft, corrected;
  if (!ReadSource(argv[1], draft) || !ReadSource(argv[2], corrected)) return 1;
  std::vector<const SegmentSource*> draftSegments, correctedSegments;
  std::vector<PlacedWord> a = Words(draft, draftSegments), b = Words(corrected, correctedSegments);
  if (a.size() != b.size()) {
    std::fprintf(stderr, "draft_compare: the draft has %zu words, the corrected source %zu\n", a.size(), b.size());
    return 1;
  }
  size_t translations = 0, firstSenses = 0, wrongFirstSenses = 0, roots = 0, phrases = 0, sentences = 0,
         segmentPairs = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const WordSource &x = *a[i].word, &y = *b[i].word;
    if (x.text != y.text) {
      std::fprintf(stderr, "draft_compare: word %zu is \"%s\" in the draft, \"%s\" corrected\n", i + 1,
                   TitleTextToUtf8(x.text).c_str(), TitleTextToUtf8(y.text).c_str());
      return 1;
    }
    bool translation = x.translation != y.translation, root = x.root != y.root || x.infinitive != y.infinitive;
    // A phrase is judged by the words it joins: the segments may be cut differently, so by the
    // first word's distance from this one.
    auto offsets = [](const PlacedWord& w, size_t self) {
      std::vector<long> out;
      for (size_t k : w.phraseGroup) out.push_back(static_cast<long>(k) - static_cast<long>(self));
      return out;
    };
    size_t selfA = 0, selfB = 0;
    for (size_t k = i; k > 0 && a[k - 1].segment == a[i].segment; --k) ++selfA;
    for (size_t k = i; k > 0 && b[k - 1].segment == b[i].segment; --k) ++selfB;
    bool phrase = offsets(a[i], selfA) != offsets(b[i], selfB);
    translations += translation;
    firstSenses += FirstSense(x.translation) != FirstSense(y.translation);
    bool wrongFirst = !FirstSenseIsRight(x.translation, y.translation);
    wrongFirstSenses += wrongFirst;
    roots += root;
    phrases += phrase;
    if (!list || !(translation || root || phrase)) continue;
    // A star marks the words the target counts: no corrected sense comes first.
    std::string line =
        std::string(wrongFirst ? "* " : "  ") + std::to_string(i + 1) + " " + TitleTextToUtf8(x.text) + ":";
    if (translation)
      line += " \"" + TitleTextToUtf8(x.translation) + "\" not \"" + TitleTextToUtf8(y.translation) + "\"";
    if (root)
      line += " root \"" + TitleTextToUtf8(x.root) + (x.infinitive ? "\" (infinitive)" : "\"") + " not \"" +
              TitleTextToUtf8(y.root) + (y.infinitive ? "\" (infinitive)" : "\"");
    if (phrase)
      line += " phrase [" + TitleTextToUtf8(a[i].phraseText) + "] not [" + TitleTextToUtf8(b[i].phraseText) + "]";
    std::puts(line.c_str());
  }
  // Sentences where both cut a segment at the same word.
  for (size_t i = 0; i < a.size(); ++i) {
    bool startsA = i == 0 || a[i - 1].segment != a[i].segment, startsB = i == 0 || b[i - 1].segment != b[i].segment;
    if (!startsA || !startsB) continue;
    ++segmentPairs;
    sentences += draftSegments[a[i].segment]->sentence != correctedSegments[b[i].segment]->sentence;
  }
  std::printf("words: %zu\n", a.size());
  std::printf("word translations that differ: %.1f%%\n", Share(translations, a.size()));
  std::printf("first senses that differ: %.1f%%\n", Share(firstSenses, a.size()));
  std::printf("first senses that are no corrected sense: %.1f%%\n", Share(wrongFirstSenses, a.size()));
  std::printf("roots that differ: %.1f%%\n", Share(roots, a.size()));
  std::printf("phrases that differ: %.1f%%\n", Share(phrases, a.size()));
  std::printf("sentences that differ: %.1f%% of %zu\n", Share(sentences, segmentPairs), segmentPairs);
  return 0;
}
