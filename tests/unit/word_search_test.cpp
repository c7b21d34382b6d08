// SPDX-License-Identifier: GPL-3.0-or-later
// The word and root searches on a Title written by the Title writer: the
// match modes with punctuation, case and folded accents, series of F10
// repeats to their end, Esc in the prompt and during a scan, the message
// boxes, and the searches reached from the reading loop.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/locate.h"
#include "display/info_panes.h"
#include "console/reader_state.h"
#include "console/screen.h"
#include "display/text_pane.h"
#include "search/word_search.h"
#include "console/input.h"
#include "shell/reading_loop.h"
#include "console/settings.h"
#include "title/expander.h"
#include "title_support.h"

namespace {

struct ScriptDone {};

// Code page 437 letters of the test Title.
const std::string invertedExclamation = "\xad", invertedQuestion = "\xa8";
const std::string eAcute = "\x82", capitalEAcute = "\x90", uUmlaut = "\x81", capitalUUmlaut = "\x9a";
const std::string oUmlaut = "\x94", capitalOUmlaut = "\x99", cCedilla = "\x87", capitalCCedilla = "\x80";
const std::string nTilde = "\xa4";

struct Word {
  std::string text;
  std::string root;
};

// Two paragraphs: the words the cases look for, then thirty filler words
// over several display lines, and "fin" alone in the last segment.
std::vector<std::vector<std::vector<Word>>> SearchParagraphs() {
  std::vector<Word> first = {
      {"Uno", ""},      {"La", "el"},     {"la,", "el"},         {invertedExclamation + "La!", "el"},
      {"Lado", "lado"}, {"isla", "isla"}, {"palabra", "palabra"}};
  std::vector<Word> second = {{invertedQuestion + "Qu" + eAcute + "?", "qu" + eAcute},
                              {capitalEAcute + "xito", eAcute + "xito"},
                              {capitalEAcute + "XITO", eAcute + "xito"},
                              {eAcute + "xito", eAcute + "xito"},
                              {capitalUUmlaut + "ber", ""},
                              {capitalOUmlaut + "l", capitalOUmlaut + "l"},
                              {cCedilla + "a", ""},
                              {"a" + nTilde + "o", "a" + nTilde + "o"}};
  std::vector<Word> filler;
  for (int i = 1; i <= 30; ++i) filler.push_back({"relleno" + std::to_string(i), ""});
  return {{first, second}, {filler, {{"fin", "fin"}}}};
}

TitleSource SourceOf(const std::vector<std::vector<std::vector<Word>>>& paragraphs) {
  TitleSource source;
  source.info = {"Search", "Spanish", "English", "", "", "", ""};
  for (const auto& paragraph : paragraphs) {
    std::vector<SegmentSource> segments;
    for (const auto& words : paragraph) {
      SegmentSource segment;
      segment.sentence = "A sentence.";
      for (const Word& word : words) {
        WordSource source;
        source.text = word.text;
        source.translation = "t";
        source.root = word.root;
        segment.words.push_back(source);
      }
      segments.push_back(segment);
    }
    source.paragraphs.push_back(segments);
  }
  return source;
}

// Every word after the first, in reading order; with roots only, or all.
std::vector<std::string> WordsAfterTheFirst(bool withRootOnly) {
  std::vector<std::string> words;
  for (const auto& paragraph : SearchParagraphs())
    for (const auto& segment : paragraph)
      for (const Word& word : segment)
        if (!withRootOnly || !word.root.empty()) words.push_back(word.text);
  if (!withRootOnly) words.erase(words.begin());
  return words;
}

// Keys that replace the prompt's proposal with text and run the search.
std::vector<KeyPress> Typed(const std::string& text) {
  std::vector<KeyPress> keys = {{'x'}, {8}};
  for (char c : text) keys.push_back({static_cast<unsigned char>(c)});
  keys.push_back({13});
  return keys;
}

KeyPress Esc() { return {27}; }
KeyPress Extended(int scanCode) { return {scanCode, true}; }

struct SeriesCase {
  std::string text;
  std::vector<std::string> hits;
};

class WordSearchTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    ChooseTestInput();
    loopState = LoopState{};
    settings.keyDelay = 1;
    paneVisibility = PaneVisibility{};
    searchState = SearchState{};
    mousePresent = MousePresence::notUsable;
    Open("SEARCH.QV1", SourceOf(SearchParagraphs()));
  }
  void TearDown() override {
    SetHeadlessExhaustedHandler(nullptr);
    TitleTest::TearDown();
  }

  void Open(const std::string& name, const TitleSource& source) {
    PrepareTitle(folder, name, source);
    ASSERT_EQ(LoadWithKey(), 1);
    loopState.firstPass = 0;
    RestartDisplay();
  }

  // Runs one search command with the screen cursor on the current word, as
  // the reading loop has it. At each wait with nothing scripted, row 4 of
  // the screen is noted and the next batch of keys pushed; Esc once the
  // batches are used up. Returns the noted rows.
  std::vector<std::string> Command(char kind, std::vector<std::vector<KeyPress>> batches = {}) {
    std::vector<std::string> waits;
    size_t next = 0;
    SetHeadlessExhaustedHandler([&] {
      waits.push_back(ScreenText(4));
      if (waits.size() > 20) throw ScriptDone{};  // a box that never closes
      if (next < batches.size()) {
        for (const KeyPress& key : batches[next]) HeadlessKey(key.code, key.extended);
        ++next;
      } else {
        HeadlessKey(27);
      }
    });
    GotoXY(readerState.cursorColumn, paneCursorRow);
    SearchCommand(kind);
    SetHeadlessExhaustedHandler(nullptr);
    return waits;
  }

  static std::string WordAtCursor() {
    GotoXY(readerState.cursorColumn, paneCursorRow);
    return TakeScreenWord();
  }

  // A new search for text from the first word, then F10 until a scan ends
  // in a box: the words found, in order, and that box's row.
  std::pair<std::vector<std::string>, std::string> Series(char kind, const std::string& text) {
    GoToLocation(1, 1);
    std::vector<std::string> hits;
    std::vector<std::string> waits = Command(kind, {Typed(text)});
    bool hit = waits.size() == 1;  // the prompt's wait alone
    for (int round = 0; hit && round < 60; ++round) {
      hits.push_back(WordAtCursor());
      waits = Command('?');
      hit = waits.empty();
    }
    return {hits, waits.empty() ? "" : waits.back()};
  }

  // Each series finds the case's words in order, ends with its box where it
  // began, and F10 from there finds its first hit again.
  void ExpectSeries(char kind, const std::vector<SeriesCase>& cases) {
    for (const SeriesCase& c : cases) {
      auto [hits, box] = Series(kind, c.text);
      EXPECT_EQ(hits, c.hits) << c.text;
      EXPECT_TRUE(Shows(box, c.hits.empty() ? "Not Found! - Press ESC" : "Search Complete! - Press ESC"))
          << c.text << ": " << box;
      EXPECT_EQ(readerState.currentSegment, 1) << c.text;
      EXPECT_EQ(readerState.currentWord, 1) << c.text;
      if (c.hits.empty()) continue;
      EXPECT_TRUE(Command('?').empty()) << c.text;
      EXPECT_EQ(WordAtCursor(), c.hits.front()) << c.text;
    }
  }

  static bool Shows(const std::string& row, const std::string& text) { return row.find(text) != std::string::npos; }
};

}  // namespace

// The match modes with punctuation, case and folded accents; a letter's
// other case or accent earlier in the same line, a part of a word, and
// hits at the end of a line and of the Title.
std::vector<SeriesCase> WordSearchCases() {
  const std::string exclamationLa = invertedExclamation + "La!";
  return {
      {"la", {"La", "la,", exclamationLa}},
      {"LA", {"La", "la,", exclamationLa}},
      {"la*", {"La", "la,", exclamationLa, "Lado"}},
      {"*la", {"La", "la,", exclamationLa, "isla"}},
      // Inside a word the case counts.
      {"*la*", {"la,", "isla", "palabra"}},
      {"LADO", {"Lado"}},
      {"*ado", {"Lado"}},
      {"lad", {}},
      {"*abr*", {"palabra"}},
      {"palabra", {"palabra"}},
      // The inverted question mark is dropped only at the end of a word.
      {invertedQuestion + "Qu" + eAcute + "?", {invertedQuestion + "Qu" + eAcute + "?"}},
      {"Qu" + eAcute, {}},
      {eAcute + "xito", {capitalEAcute + "xito", capitalEAcute + "XITO", eAcute + "xito"}},
      {capitalEAcute + "XITO", {capitalEAcute + "xito", capitalEAcute + "XITO", eAcute + "xito"}},
      {"*XITO", {capitalEAcute + "xito", capitalEAcute + "XITO", eAcute + "xito"}},
      {"*" + eAcute + "x*", {capitalEAcute + "xito", eAcute + "xito"}},
      {"xito", {}},
      // Only some capitals fold: not the U umlaut, but the O umlaut and the
      // small c cedilla (to its capital) do.
      {uUmlaut + "ber", {}},
      {capitalUUmlaut + "ber", {capitalUUmlaut + "ber"}},
      {oUmlaut + "l", {capitalOUmlaut + "l"}},
      {capitalCCedilla + "A", {cCedilla + "a"}},
      {"A" + nTilde + "O", {"a" + nTilde + "o"}},
      {"relleno30", {"relleno30"}},
      {"fin", {"fin"}},
      {"FIN*", {"fin"}},
      {"*", WordsAfterTheFirst(false)},
      {"**", WordsAfterTheFirst(false)},
      {"!!!", {}},
      {"la isla", {}},
      {std::string(searchTextSize, 'a'), {}},
  };
}

std::vector<SeriesCase> RootSearchCases() {
  const std::string exclamationLa = invertedExclamation + "La!";
  return {
      {"el", {"La", "la,", exclamationLa}},
      {"EL", {"La", "la,", exclamationLa}},
      {"*do", {"Lado"}},
      {"*o*", {"Lado", capitalEAcute + "xito", capitalEAcute + "XITO", eAcute + "xito", "a" + nTilde + "o"}},
      {oUmlaut + "l", {capitalOUmlaut + "l"}},
      {capitalEAcute + "XITO", {capitalEAcute + "xito", capitalEAcute + "XITO", eAcute + "xito"}},
      {"QU" + capitalEAcute, {invertedQuestion + "Qu" + eAcute + "?"}},
      {"isl", {}},
      // The last segment is looked at before the scan wraps to the first.
      {"fin", {"fin"}},
      {"*", WordsAfterTheFirst(true)},
      {"**", WordsAfterTheFirst(false)},
      {"relleno1", {}},
      // Text of the records that is no root: a sentence, a translation.
      {"sentence", {}},
      {"t", {}},
  };
}

TEST_F(WordSearchTest, WordSearchMatchModes) { ExpectSeries('W', WordSearchCases()); }

TEST_F(WordSearchTest, RootSearchMatchModes) { ExpectSeries('R', RootSearchCases()); }

// Small blocks, as few held as the cache takes (one line block, two
// segment blocks): every hit is found across block boundaries, with blocks
// expanded again as the scan reaches them.
TEST_F(WordSearchTest, TheSameHitsThroughSmallBlocksHeldFewAtATime) {
  struct Layout {
    int linesPerBlock, segmentsPerBlock;
  };
  for (Layout layout : {Layout{2, 2}, Layout{1, 1}}) {
    SCOPED_TRACE(std::to_string(layout.linesPerBlock) + " lines, " + std::to_string(layout.segmentsPerBlock) +
                 " segments a block");
    TitleSource source = SourceOf(SearchParagraphs());
    source.linesPerBlock = layout.linesPerBlock;
    source.segmentsPerBlock = layout.segmentsPerBlock;
    SetMemoryBudget(64LL << 20);
    Open("SMALL.QV1", source);
    SetMemoryBudget(20000 + titleStore.lineBlockSize + titleStore.segmentBlockSize + 1);
    Open("SMALL.QV1", source);
    ASSERT_EQ(titleStore.lineCache.slotCount, 1);
    ASSERT_GE(titleStore.lineBlockCount, 3);
    ASSERT_GE(titleStore.segmentBlockCount, 2);
    ExpectSeries('W', WordSearchCases());
    ExpectSeries('R', RootSearchCases());
  }
}

int faultsReported = 0;

// Blocks damaged on disk that the load leaves to be expanded when they are
// read, met by a scan: the block fault handler hears of each, as from a
// fetch, and the scan goes on over the block as empty.
TEST_F(WordSearchTest, ADamagedBlockMetByAScanIsReported) {
  TitleSource source = SourceOf(SearchParagraphs());
  source.linesPerBlock = 1;
  source.segmentsPerBlock = 1;
  Open("DAMAGED.QV1", source);
  // The last line block and the last segment block: codes whose chain
  // never ends.
  std::vector<int> codes = {97, 300, 97};
  codes.insert(codes.end(), 41, 97);
  codes.insert(codes.end(), {257, 97, 257, 4095});
  std::vector<uint8_t> damaged = PackCodes(codes);
  {
    std::fstream file(folder.File("DAMAGED.QV1"), std::ios::binary | std::ios::in | std::ios::out);
    for (uint32_t offset : {titleStore.lineBlockOffsets.back(), titleStore.segmentBlockOffsets.back()}) {
      file.seekp(offset);
      file.write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
    }
  }
  SetMemoryBudget(20000 + titleStore.lineBlockSize + titleStore.segmentBlockSize + 1);
  ASSERT_EQ(LoadWithKey(), 1);
  loopState.firstPass = 0;
  RestartDisplay();
  ASSERT_EQ(titleStore.lineCache.slotCount, 1);
  ASSERT_LT(titleStore.segmentCache.slotCount, titleStore.segmentBlockCount);
  SetBlockFaultHandler([] { ++faultsReported; });
  for (char kind : {'W', 'R'}) {
    faultsReported = 0;
    GoToLocation(1, 1);
    std::vector<std::string> waits = Command(kind, {Typed("zzz")});
    ASSERT_EQ(waits.size(), 2u) << kind;
    EXPECT_TRUE(Shows(waits[1], "Not Found! - Press ESC")) << waits[1];
    EXPECT_GE(faultsReported, 1) << kind;
  }
}

TEST_F(WordSearchTest, ThePromptProposesTheWordAndASeriesNeverTestsItsOrigin) {
  struct Case {
    char kind;
    int segment, word;
    std::string proposal;
  } cases[] = {
      // The word as shown; the only hit is the origin.
      {'W', 1, 1, "Uno"},
      {'W', 2, 6, capitalOUmlaut + "l"},
      // The current word's root.
      {'R', 1, 5, "lado"},
  };
  for (const Case& c : cases) {
    GoToLocation(c.segment, c.word);
    std::vector<std::string> waits = Command(c.kind, {{{13}}});
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_TRUE(Shows(waits[0], "Search for:"));
    std::string field = c.proposal;
    field.resize(searchTextSize, ' ');
    EXPECT_EQ(waits[0].substr(33, searchTextSize), field);
    EXPECT_TRUE(Shows(waits[1], "Not Found! - Press ESC")) << waits[1];
    EXPECT_EQ(readerState.currentSegment, c.segment);
    EXPECT_EQ(readerState.currentWord, c.word);
  }
  // The word with its marks dropped: the search goes on from it.
  GoToLocation(1, 4);
  std::vector<std::string> waits = Command('W', {{{13}}});
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].substr(33, 3), "La ");
  EXPECT_EQ(readerState.currentWord, 2);
}

TEST_F(WordSearchTest, PromptTitleAndHelpTopic) {
  struct Case {
    char kind;
    const char* title;
    const char* helpTitle;  // of the topic F1 opens
  } cases[] = {{'W', "Word Search", "WORD SEARCH"}, {'R', "Root Search", "ROOT SEARCH"}};
  for (const Case& c : cases) {
    std::vector<std::string> helpRows;
    SetHeadlessExhaustedHandler([&] {
      helpRows.push_back(ScreenText(1) + ScreenText(3) + ScreenText(8));
      HeadlessKey(helpRows.size() == 1 ? scanF1 : 27, helpRows.size() == 1);
      if (helpRows.size() > 5) throw ScriptDone{};
    });
    GotoXY(readerState.cursorColumn, paneCursorRow);
    SearchCommand(c.kind);
    SetHeadlessExhaustedHandler(nullptr);
    ASSERT_GE(helpRows.size(), 3u);
    EXPECT_TRUE(Shows(helpRows[0], c.title));
    EXPECT_TRUE(Shows(helpRows[1], c.helpTitle));
    // Back in the prompt after help; its Esc cancels the search.
    EXPECT_TRUE(Shows(helpRows[2], c.title));
    EXPECT_EQ(HelpTopic, HelpTopicId::none);
  }
}

TEST_F(WordSearchTest, EscInThePromptCancelsButKeepsTheTextForF10) {
  std::vector<std::string> waits = Command('W', {{{'l'}, {'a'}, Esc()}});
  EXPECT_EQ(waits.size(), 1u);
  EXPECT_EQ(readerState.currentWord, 1);
  EXPECT_EQ(ScreenText(4, 20, 60).find("Search"), std::string::npos);
  EXPECT_TRUE(Command('?').empty());
  EXPECT_EQ(readerState.currentWord, 2);
  EXPECT_EQ(WordAtCursor(), "La");
  // The location field says the reader was at work until the next pass shows it.
  EXPECT_EQ(ScreenText(25, 71, 78), "Working.");
}

TEST_F(WordSearchTest, NoSearchTextForF10BeforeASearchOrAfterAnEmptyOne) {
  struct Case {
    std::vector<std::vector<KeyPress>> newSearch;  // none: F10 is the first command
  } cases[] = {
      {},
      {{Typed("")}},
      {{Typed("   ")}},
      // A text starting with a blank is not searched for either.
      {{Typed(" la")}},
  };
  for (const Case& c : cases) {
    searchState = SearchState{};
    GoToLocation(1, 3);
    if (!c.newSearch.empty()) {
      EXPECT_EQ(Command('W', c.newSearch).size(), 1u);
    }
    EXPECT_EQ(readerState.currentWord, 3);
    std::vector<std::string> waits = Command('?');
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_TRUE(Shows(waits[0], "No Search Text! - Press ESC")) << waits[0];
    EXPECT_EQ(readerState.currentWord, 3);
    EXPECT_FALSE(Shows(ScreenText(4), "No Search Text!"));
  }
}

TEST_F(WordSearchTest, TheBoxesWaitForAPlainEscAlone) {
  GoToLocation(1, 1);
  int waits = 0;
  std::string shown;
  SetHeadlessExhaustedHandler([&] {
    ++waits;
    if (waits == 1) return HeadlessText("Uno\r");
    shown += ScreenText(4);
    // Another key, an extended Esc-coded key, a click: the box stays.
    if (waits == 2) return HeadlessKey('x');
    if (waits == 3) return HeadlessKey(27, true);
    if (waits == 4) {
      HeadlessMouse(30, 3, 1);
      return HeadlessMouse(30, 3, 0);
    }
    if (waits > 8) throw ScriptDone{};
    HeadlessKey(27);
  });
  GotoXY(readerState.cursorColumn, paneCursorRow);
  SearchCommand('W');
  SetHeadlessExhaustedHandler(nullptr);
  EXPECT_EQ(waits, 5);
  EXPECT_TRUE(Shows(shown, "Not Found! - Press ESC"));
  EXPECT_FALSE(Shows(ScreenText(4), "Not Found!"));
}

TEST_F(WordSearchTest, EscStopsAScanAndOtherKeysTypedMeanwhileAreDropped) {
  // A series from the first word whose hit lies several lines on.
  auto [hits, box] = Series('W', "fin");
  ASSERT_EQ(hits.size(), 1u);
  GoToLocation(4, 1);
  TextPosition hit = {4, 1};
  for (char kind : {'W', 'R'}) {
    // Keys typed while the scan runs are in the queue before it starts.
    searchState.searchKind = kind;
    searchState.resumePosition = {1, 1};
    GoToLocation(1, 1);
    QueueKey({'x'});
    QueueKey({27, true});
    EXPECT_TRUE(Command('?').empty()) << kind;
    EXPECT_FALSE(KeyWaiting());
    EXPECT_EQ(readerState.currentSegment, hit.segment);

    // The word search goes on from the cursor, the root search from the
    // last hit; a stop shows the last hit again.
    GoToLocation(1, 1);
    if (kind == 'R') searchState.resumePosition = {1, 1};
    TextPosition shown = kind == 'W' ? hit : TextPosition{1, 1};
    QueueKey({'x'});
    QueueKey({27});
    std::vector<std::string> waits = Command('?');
    ASSERT_EQ(waits.size(), 1u) << kind;
    EXPECT_TRUE(Shows(waits[0], "Search Stopped - Press ESC")) << waits[0];
    EXPECT_FALSE(KeyWaiting());
    EXPECT_EQ(readerState.currentSegment, shown.segment) << kind;
    EXPECT_EQ(readerState.currentWord, shown.word) << kind;
  }
}

TEST_F(WordSearchTest, F10AfterAnotherTitleStartsANewSeriesThere) {
  // A series that began far into the Title, then a short Title without any
  // root: its lines and segments end before that origin.
  GoToLocation(4, 1);
  EXPECT_EQ(Command('W', {Typed("palabra")}).size(), 1u);
  EXPECT_EQ(readerState.currentWord, 7);
  for (char kind : {'W', 'R'}) {
    searchState.searchKind = kind;
    searchState.searchText = kind == 'W' ? "palabra" : "**";
    ReadSearchMarks();
    Open("OTHER.QV1", SourceOf({{{{"otra", ""}, {"palabra", ""}}, {{"palabra", ""}, {"y", ""}}}}));
    std::vector<std::string> found;
    std::vector<std::string> waits;
    for (int round = 0; round < 10 && (waits = Command('?')).empty(); ++round) found.push_back(WordAtCursor());
    std::vector<std::string> expected = kind == 'W' ? std::vector<std::string>{"palabra", "palabra"}
                                                    : std::vector<std::string>{"palabra", "palabra", "y"};
    EXPECT_EQ(found, expected) << kind;
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_TRUE(Shows(waits[0], "Search Complete! - Press ESC")) << waits[0];
    EXPECT_EQ(readerState.currentSegment, 1);
    EXPECT_EQ(readerState.currentWord, 1);
  }
}

TEST_F(WordSearchTest, ATitleWithoutRoots) {
  Open("NOROOTS.QV1", SourceOf({{{{"una", ""}, {"casa", ""}}, {{"blanca", ""}}}}));
  // No root to propose: the empty field searches nothing.
  EXPECT_EQ(Command('R', {{{13}}}).size(), 1u);
  EXPECT_EQ(readerState.currentWord, 1);
  auto [none, notFound] = Series('R', "*");
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(Shows(notFound, "Not Found! - Press ESC")) << notFound;
  auto [all, complete] = Series('R', "**");
  EXPECT_EQ(all, (std::vector<std::string>{"casa", "blanca"}));
  EXPECT_TRUE(Shows(complete, "Search Complete! - Press ESC")) << complete;
}

TEST_F(WordSearchTest, AVariationTypedInThePromptIsSearchedFor) {
  // e, Left, Up makes it an e acute; then the rest of the word.
  std::vector<KeyPress> keys = {{'e'}, Extended(scanLeft), Extended(scanUp), Extended(scanRight)};
  for (char c : std::string("xito")) keys.push_back({c});
  keys.push_back({13});
  GoToLocation(1, 1);
  EXPECT_EQ(Command('W', {keys}).size(), 1u);
  EXPECT_EQ(WordAtCursor(), capitalEAcute + "xito");
  EXPECT_EQ(searchState.searchText, eAcute + "xito");
}

TEST(StripPunctuation, DropsOneOpeningMarkAndAllClosingMarks) {
  struct Case {
    std::string word, stripped;
  } cases[] = {
      {"\"(la)\"", "(la"},
      {"\xadLa!", "La"},
      {"\xa8Qu\x82?", "\xa8Qu\x82?"},
      {"casa.\xa8\xad\xae\xaf-'*", "casa"},
      {"(", ""},
      {"...", ""},
      {"d'Or", "d'Or"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripPunctuation(c.word), c.stripped) << c.word;
}

TEST(FoldAccents, FoldsOnlyItsSixLetters) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  std::string folded = all;
  FoldAccents(folded);
  for (int c = 1; c < 256; ++c) {
    unsigned char expected = static_cast<unsigned char>(c);
    switch (c) {
      case 0x87:
        expected = 0x80;
        break;
      case 0x8e:
        expected = 0x84;
        break;
      case 0x8f:
        expected = 0x86;
        break;
      case 0x90:
        expected = 0x82;
        break;
      case 0x92:
        expected = 0x91;
        break;
      case 0x99:
        expected = 0x94;
        break;
    }
    EXPECT_EQ(static_cast<unsigned char>(folded[static_cast<size_t>(c - 1)]), expected) << c;
  }
}

// The reading loop runs the searches from F3, F4, F10 and the FIND menu.
TEST_F(WordSearchTest, TheReadingLoopRunsTheSearches) {
  struct Case {
    std::vector<KeyPress> keys;
    TextPosition expected;
  } cases[] = {
      {{Extended(scanF3), {'f'}, {'i'}, {'n'}, {13}}, {4, 1}},
      {{Extended(scanF4), {'e'}, {'l'}, {13}, Extended(scanF10)}, {1, 3}},
      {{Esc(), {'f'}, {'w'}, {'l'}, {'a'}, {'d'}, {'o'}, {13}}, {1, 5}},
      {{Esc(), {'f'}, {'r'}, {'l'}, {'a'}, {'d'}, {'o'}, {13}}, {1, 5}},
      // "el" is a root and no word: only a root search finds it.
      {{Esc(), {'f'}, {'r'}, {'e'}, {'l'}, {13}}, {1, 2}},
  };
  for (const Case& c : cases) {
    GoToLocation(1, 1);
    searchState = SearchState{};
    for (const KeyPress& key : c.keys) HeadlessKey(key.code, key.extended);
    SetHeadlessExhaustedHandler([] { throw ScriptDone{}; });
    try {
      RunReadingLoop(false);
    } catch (const ScriptDone&) {
    }
    SetHeadlessExhaustedHandler(nullptr);
    EXPECT_EQ(readerState.currentSegment, c.expected.segment);
    EXPECT_EQ(readerState.currentWord, c.expected.word);
  }
}

// An origin no scan can meet (a word beyond its line or segment) still ends
// the scan after one round of the Title.
TEST_F(WordSearchTest, AScanThatNeverMeetsItsOriginEndsAfterOneRound) {
  for (char kind : {'W', 'R'}) {
    auto [hits, box] = Series(kind, "zzz");
    ASSERT_TRUE(hits.empty());
    searchState.searchOrigin = {1, 99};
    searchState.searchOriginLine = {0, 99};
    std::vector<std::string> waits = Command('?');
    ASSERT_EQ(waits.size(), 1u) << kind;
    EXPECT_TRUE(Shows(waits[0], "Search Complete! - Press ESC")) << waits[0];
  }
}

TEST_F(WordSearchTest, NothingHappensWithoutATitle) {
  CloseTitle();
  for (char kind : {'W', 'R', '?'}) EXPECT_TRUE(Command(kind).empty()) << kind;
}
