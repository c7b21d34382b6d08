// SPDX-License-Identifier: GPL-3.0-or-later
// Counting a Title's words against the word list.
#include "words/title_words.h"

#include <cstdio>
#include <unordered_set>

#include "platform/cp437.h"
#include "words/word_key.h"

namespace {

// Turns a Title's words and the learner's statuses into lines of text. CountTitleWords reduces
// each word to its key, tallies occurrences and collects the new and learning roots;
// CountLanguageWords tallies the status list; FormatWordCounts joins both results. Widths are
// measured by counting the bytes that do not continue a UTF-8 character, so a two-byte accented
// letter counts as one.
size_t CharacterCount(const std::string& utf8) {
  size_t count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

// "label: N" and as many of the keys as fit after it, ", ..." when some are left.
std::string RootsLine(const char* label, const std::vector<std::string>& keys, size_t width) {
  std::string line = std::string(label) + ": " + std::to_string(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string piece = (i == 0 ? ": " : ", ") + keys[i];
    bool last = i + 1 == keys.size();
    // A key that is not the last must leave five characters free for the ", ..." that may follow
    // it. With 20 characters used and a width of 30, a piece of 5 fits; a piece of 6 fits only as
    // the last.
    if (CharacterCount(line) + CharacterCount(piece) + (last ? 0 : 5) > width) {
      line += i == 0 ? ": ..." : ", ...";
      break;
    }
    line += piece;
  }
  return line;
}

}  // namespace

TitleWordCounts CountTitleWords(const TitleSource& source, const WordStatuses& statuses) {
  TitleWordCounts counts;
  std::unordered_set<std::string> met;
  for (const auto& paragraph : source.paragraphs)
    for (const SegmentSource& segment : paragraph)
      for (const WordSource& word : segment.words) {
        std::string key = WordKey(word.text, word.root);
        if (key.empty()) continue;
        ++counts.runningWords;
        const WordStatus* found = FindWordStatus(statuses, key);
        WordStatus status = found ? *found : WordStatus::fresh;
        if (status == WordStatus::known) ++counts.knownRunningWords;
        // Repeats count as running words but stop here, so a root is listed once; an ignored root
        // enters neither list yet still counts as distinct.
        if (!met.insert(key).second) continue;
        if (status == WordStatus::fresh) counts.newRoots.push_back(key);
        if (IsLearning(status)) counts.learningRoots.push_back(key);
      }
  counts.distinctRoots = static_cast<int>(met.size());
  return counts;
}

LanguageWordCounts CountLanguageWords(const WordStatuses& statuses) {
  LanguageWordCounts counts;
  for (const auto& [key, status] : statuses.entries) {
    ++counts.seen;
    counts.known += status == WordStatus::known;
    counts.learning += IsLearning(status);
  }
  return counts;
}

std::vector<std::string> FormatWordCounts(const TitleWordCounts& title, const LanguageWordCounts& language,
                                          const std::string& languageName, size_t width) {
  char share[64];
  // Tenths of a percent, rounded half up: 2 known of 3 give (2000 + 1) / 3 = 667, shown as 66.7%.
  // The LL factor keeps the product from overflowing int.
  int tenths = title.runningWords
                   ? static_cast<int>((title.knownRunningWords * 1000LL + title.runningWords / 2) / title.runningWords)
                   : 0;
  std::snprintf(share, sizeof share, "%d.%d%%", tenths / 10, tenths % 10);
  return {
      "Running words: " + std::to_string(title.runningWords) +
          ", distinct roots: " + std::to_string(title.distinctRoots),
      "Known: " + std::string(share) + " of the running words (" + std::to_string(title.knownRunningWords) + ")",
      RootsLine("New roots", title.newRoots, width),
      RootsLine("Learning", title.learningRoots, width),
      languageName + ": " + std::to_string(language.known) + " known, " + std::to_string(language.learning) +
          " learning, " + std::to_string(language.seen) + " seen",
  };
}
