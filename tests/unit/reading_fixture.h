// SPDX-License-Identifier: GPL-3.0-or-later
// A small Title built in memory for the reading-screen tests: display lines,
// the segments their words fall into and each word's data, with every line
// block and segment block already in the caches, so no file is read.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "display/info_panes.h"
#include "console/reader_state.h"
#include "headless.h"
#include "shell/reading_loop.h"
#include "console/settings.h"
#include "title/text_access.h"

struct FixtureWord {
  std::string translation;  // empty: "t" followed by the word's text
  int phrase = 0;
  std::vector<int> notes;  // [0] the note beside the root, then the notes list
  std::string root;
  char rootKind = 'R';
};

struct FixtureTitle {
  // Display lines in order; "" is a line without text.
  std::vector<std::string> lines;
  // The number of words of each segment; the words are the blank-separated
  // tokens of the lines, in order.
  std::vector<int> segmentWords;
  std::map<std::pair<int, int>, FixtureWord> words;  // by (segment, word)
  std::map<int, std::string> sentences;              // by segment
  std::vector<std::string> notes;                    // note line 1, 2, ...
  std::vector<std::string> phrases;                  // phrase line 1, 2, ...
  int linesPerBlock = 4;
  int segmentsPerBlock = 3;
};

namespace fixture {

inline std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::istringstream in(line);
  for (std::string token; in >> token;) tokens.push_back(token);
  return tokens;
}

inline void FillText(const std::vector<std::string>& lines, std::vector<char>& text, std::vector<uint32_t>& starts) {
  text.clear();
  starts.assign(lines.size() + 1, 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    starts[i + 1] = static_cast<uint32_t>(text.size());
    text.insert(text.end(), lines[i].begin(), lines[i].end());
    text.push_back('\0');  // the CR
    text.push_back('\n');
  }
  text.push_back('\0');
}

inline void Cache(BlockCache& cache, const std::vector<std::vector<uint8_t>>& blocks) {
  cache.slotCount = static_cast<int>(blocks.size());
  cache.slotSize = 1;  // a slot ends in a NUL after its block
  for (const auto& block : blocks) cache.slotSize = std::max(cache.slotSize, block.size() + 1);
  cache.slots.assign(blocks.size() * cache.slotSize, 0);
  cache.blockNumbers.clear();
  cache.slotOfBlock.clear();
  for (size_t k = 0; k < blocks.size(); ++k) {
    std::copy(blocks[k].begin(), blocks[k].end(), SlotData(cache, static_cast<int>(k)));
    cache.blockNumbers.push_back(static_cast<uint16_t>(k));
    cache.slotOfBlock.push_back(static_cast<int>(k));
  }
}

inline std::string Record(const FixtureTitle& title, int segment, const std::vector<std::string>& tokens) {
  std::string sentence =
      title.sentences.count(segment) ? title.sentences.at(segment) : "Sentence " + std::to_string(segment);
  std::string record = "0 " + std::to_string(sentence.size()) + " " + std::to_string(tokens.size()) + " ";
  for (size_t w = 1; w <= tokens.size(); ++w) {
    FixtureWord word;
    auto found = title.words.find({segment, static_cast<int>(w)});
    if (found != title.words.end()) word = found->second;
    if (word.translation.empty()) word.translation = "t" + tokens[w - 1];
    if (w > 1) record += '\2';
    record += word.rootKind;
    if (word.phrase) record += std::to_string(word.phrase);
    record += '\xFF';
    if (!word.notes.empty() && word.notes[0] != 0) record += std::to_string(word.notes[0]);
    for (size_t n = 1; n < word.notes.size(); ++n) record += " " + std::to_string(word.notes[n]);
    record += '\xFF';
    record += word.translation;
    if (!word.root.empty()) record += '\1' + word.root;
  }
  record += "\nx" + sentence;
  record += '\0';
  record += '\0';  // the second string, which the reader steps over
  return record;
}

}  // namespace fixture

// Builds the store, opens it and puts the reader where a Title load leaves it.
inline void OpenFixtureTitle(const FixtureTitle& title) {
  TitleStore& store = titleStore;
  store = TitleStore{};
  int lineCount = static_cast<int>(title.lines.size());
  store.displayLineCount = lineCount;
  store.linesPerBlock = title.linesPerBlock;
  store.segmentsPerBlock = title.segmentsPerBlock;

  std::vector<std::string> tokens;
  std::vector<std::string> storedLines;
  int segment = 1, word = 0;
  auto advance = [&] {
    ++word;
    while (segment <= static_cast<int>(title.segmentWords.size()) && word > title.segmentWords[segment - 1]) {
      ++segment;
      word = 1;
    }
  };
  std::vector<uint8_t> noText(static_cast<size_t>((lineCount + title.linesPerBlock - 1) / title.linesPerBlock));
  for (int n = 0; n < lineCount; ++n) {
    const std::string& line = title.lines[n];
    if (line.empty()) {
      store.lineTable.push_back({noTextMark, -1, -1});
      ++noText[n / title.linesPerBlock];
      continue;
    }
    storedLines.push_back(line);
    std::vector<std::string> lineTokens = fixture::Tokens(line);
    int firstSegment = -1, firstWord = -1;
    for (size_t i = 0; i < lineTokens.size(); ++i) {
      advance();
      if (i == 0) {
        firstSegment = segment;
        firstWord = word;
      }
      tokens.push_back(lineTokens[i]);
    }
    store.lineTable.push_back({0, static_cast<int16_t>(firstSegment), static_cast<int16_t>(firstWord)});
  }
  store.noTextBefore.assign(1, 0);
  for (uint8_t count : noText) store.noTextBefore.push_back(store.noTextBefore.back() + count);

  std::vector<std::vector<uint8_t>> lineBlocks;
  for (size_t i = 0; i < storedLines.size(); ++i) {
    if (i % title.linesPerBlock == 0) lineBlocks.emplace_back();
    lineBlocks.back().insert(lineBlocks.back().end(), storedLines[i].begin(), storedLines[i].end());
    lineBlocks.back().push_back(0);
  }
  store.lineBlockCount = static_cast<int>(lineBlocks.size());
  fixture::Cache(store.lineCache, lineBlocks);

  std::vector<std::vector<uint8_t>> segmentBlocks;
  size_t next = 0;
  store.segmentCount = static_cast<int>(title.segmentWords.size());
  for (int s = 1; s <= store.segmentCount; ++s) {
    std::vector<std::string> segmentTokens;
    for (int w = 0; w < title.segmentWords[s - 1] && next < tokens.size(); ++w) segmentTokens.push_back(tokens[next++]);
    if ((s - 1) % title.segmentsPerBlock == 0) segmentBlocks.emplace_back();
    std::string record = fixture::Record(title, s, segmentTokens);
    segmentBlocks.back().insert(segmentBlocks.back().end(), record.begin(), record.end());
  }
  store.segmentBlockCount = static_cast<int>(segmentBlocks.size());
  fixture::Cache(store.segmentCache, segmentBlocks);
  size_t largest = 0;
  for (auto& block : lineBlocks) largest = std::max(largest, block.size());
  store.lineBlockSize = static_cast<int>(largest);
  largest = 0;
  for (auto& block : segmentBlocks) largest = std::max(largest, block.size());
  store.segmentBlockSize = static_cast<int>(largest);

  store.noteLineCount = static_cast<int>(title.notes.size());
  fixture::FillText(title.notes, store.noteText, store.noteLineStarts);
  store.phraseCount = static_cast<int>(title.phrases.size());
  std::vector<uint32_t> phraseStarts;
  fixture::FillText(title.phrases, store.phraseText, phraseStarts);
  store.phraseLineStarts.assign(phraseStarts.begin(), phraseStarts.end());

  titleOpen = true;
  readerState = ReaderState{};
  readerState.currentSegment = 1;
  readerState.currentWord = 1;
  FetchSegment(1);
}

// A headless console with a fresh reading state; the screen is cleared and
// framed as the reading loop does on a restart.
class ReadingTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    readerState = ReaderState{};
    loopState = LoopState{};
    settings.keyDelay = 1;
    paneVisibility = PaneVisibility{};
    titleOpen = false;
    mousePresent = MousePresence::notUsable;
  }
  void TearDown() override {
    titleOpen = false;
    titleStore = TitleStore{};
    SetHeadlessExhaustedHandler(nullptr);
  }
};
