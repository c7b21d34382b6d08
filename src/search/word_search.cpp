// SPDX-License-Identifier: GPL-3.0-or-later
// The searches: a scan that goes forward from the current word, wraps at
// the end of the Title and stops at the first hit or back at the word where
// the series began. The word search reads the display lines, the root search
// the roots of the segment records.
#include "search/word_search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/module_reset.h"
#include "dialogs/locate.h"
#include "console/reader_state.h"
#include "console/screen.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "console/edit_field.h"
#include "console/input.h"
#include "title/text_access.h"

SearchState searchState;

namespace {

SearchState& s = searchState;

enum class ScanEnd { hit, cameBack, stopped };

// The screen cursor when the command began: the prompt moves it, and the
// word search starts from the word it stood on.
int rememberedColumn = 1;
int rememberedRow = 1;

constexpr std::string_view leadingMarks = "\"'([{\xad";
constexpr std::string_view trailingMarks = ",.;:!*<>()[]{}\"-'\xa8\xad\xae\xaf";

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperCaseCp437(static_cast<unsigned char>(x)) == UpperCaseCp437(static_cast<unsigned char>(y));
         });
}

TextPosition CurrentPosition() { return {readerState.currentSegment, readerState.currentWord}; }

bool IsPlainEsc() { return inputEvent.keyKind == KeyKind::plain && inputEvent.keyCode == 27; }

void BeginSeries() {
  s.searchOrigin = CurrentPosition();
  s.searchOriginLine = {readerState.cursorLine, 0};
  s.resumePosition = s.searchOrigin;
  s.searchRepeated = 0;
  s.seriesLoad = titleLoadCount;
}

// Keys typed while a scan runs: a plain Esc stops it, every other key is
// dropped so that it does not act once the scan is over.
bool EscTyped() {
  bool esc = false;
  while (KeyWaiting()) {
    KeyPress key = TakeKey();
    if (!key.extended && key.code == 27) esc = true;
  }
  return esc;
}

// At the end of a line or segment: the scan goes on to the next one unless
// Esc was typed or it has passed all unitCount of them. More than a whole
// round means the origin is on none of them (positions of an odd Title).
std::optional<ScanEnd> EndBetweenUnits(int& passed, int unitCount) {
  if (++passed > unitCount) return ScanEnd::cameBack;
  if (EscTyped()) return ScanEnd::stopped;
  return std::nullopt;
}

// A message box waits for Esc alone; the mouse is not looked at.
void WaitForEsc() {
  bool polling = mousePolling;
  mousePolling = false;
  HideCursor();
  do {
    ReadInput();
  } while (!IsPlainEsc());
  SetNormalCursor();
  mousePolling = polling;
}

void ShowMessage(int left, int textColumn, const char* text) {
  OpenDialogBox({left, 3, 55, 5}, "Search");
  WriteLiteral(textColumn, 4, text);
  WaitForEsc();
}

// The blank-separated words of a line, in order, into words.
void SplitWords(std::string_view line, std::vector<std::string_view>& words) {
  words.clear();
  size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string_view::npos) {
    size_t end = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
}

using CompareKeys = std::array<unsigned char, 256>;

// Each byte as the matches compare it, accents folded and then capitals:
// two bytes a match takes as one have the same key.
const CompareKeys& Keys() {
  static const CompareKeys keys = [] {
    CompareKeys table{};
    for (int c = 0; c < 256; ++c) {
      std::string folded(1, static_cast<char>(c));
      FoldAccents(folded);
      table[static_cast<size_t>(c)] = static_cast<unsigned char>(UpperCaseCp437(static_cast<unsigned char>(folded[0])));
    }
    return table;
  }();
  return keys;
}

// What every hit holds in a row, as keys: the word, or the core between
// the marks; no keys when any word can be a hit. The bytes whose key is the
// first (a letter's two cases) are looked for with memchr.
struct HitPattern {
  std::string keys;
  std::string firstBytes;
  std::vector<size_t> next;  // where each first byte is next in the text looked at
};

HitPattern PatternOfSearch() {
  HitPattern hit;
  hit.keys = s.matchMode == wholeWord ? s.searchText : s.matchMode == anyWord ? std::string() : s.searchCore;
  const CompareKeys& keys = Keys();
  for (char& c : hit.keys) c = static_cast<char>(keys[static_cast<unsigned char>(c)]);
  if (!hit.keys.empty())
    for (int c = 0; c < 256; ++c)
      if (keys[static_cast<size_t>(c)] == static_cast<unsigned char>(hit.keys[0]))
        hit.firstBytes += static_cast<char>(c);
  hit.next.resize(hit.firstBytes.size());
  return hit;
}

// Whether some word of text can be a hit: a hit is a part of its word, so
// the text holds the hit's keys in a row. Most lines and records are
// passed over so, without being split into words.
bool MayHoldHit(std::string_view text, HitPattern& hit) {
  size_t n = hit.keys.size();
  if (n == 0) return true;
  if (text.size() < n) return false;
  const CompareKeys& keys = Keys();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const auto* wanted = reinterpret_cast<const unsigned char*>(hit.keys.data());
  const size_t starts = text.size() - n + 1;  // the places a hit can begin
  auto find = [&](size_t i, size_t from) {
    const void* place = std::memchr(bytes + from, hit.firstBytes[i], starts - from);
    hit.next[i] = place ? static_cast<size_t>(static_cast<const unsigned char*>(place) - bytes) : starts;
  };
  for (size_t i = 0; i < hit.next.size(); ++i) find(i, 0);
  for (;;) {
    size_t first = static_cast<size_t>(std::min_element(hit.next.begin(), hit.next.end()) - hit.next.begin());
    size_t at = hit.next[first];
    if (at >= starts) return false;
    size_t k = 1;
    while (k < n && keys[bytes[at + k]] == wanted[k]) ++k;
    if (k == n) return true;
    find(first, at + 1);
  }
}

// The position count words after (segment, word), on across segments and
// never past the last word of the Title. Counted in the segment records: the
// word cursor would count on the screen, which still shows the origin.
TextPosition StepWords(TextPosition from, int count) {
  TextPosition at{from.segment, std::max(1, from.word)};
  FetchSegment(at.segment);
  for (; count > 0; --count) {
    if (at.word < segmentRecord.wordCount) {
      ++at.word;
    } else if (at.segment < titleStore.segmentCount) {
      FetchSegment(++at.segment);
      at.word = 1;
    } else {
      break;
    }
  }
  return at;
}

// The j-th word of display line n.
TextPosition LineWordPosition(int n, int j) {
  const LineEntry& entry = titleStore.lineTable[static_cast<size_t>(n)];
  TextPosition first{std::clamp<int>(entry.lineSegment, 1, std::max(1, titleStore.segmentCount)), entry.lineWord};
  return StepWords(first, j - 1);
}

void EndScan(ScanEnd end) {
  if (end != ScanEnd::hit) {
    GoToLocation(s.searchOrigin.segment, s.searchOrigin.word);
    ShowLocation();
    unsigned char saved[30 * 3 * 2];
    ReadRect({26, 3, 55, 5}, saved);
    if (end == ScanEnd::stopped) {
      ShowMessage(26, 28, "Search Stopped - Press ESC");
    } else if (s.searchRepeated) {
      ShowMessage(26, 27, "Search Complete! - Press ESC");
      s.resumePosition = s.searchOrigin;
    } else {
      ShowMessage(26, 30, "Not Found! - Press ESC");
    }
    WriteRect({26, 3, 55, 5}, saved);
  } else {
    GoToLocation(s.resumePosition.segment, s.resumePosition.word);
  }
  s.searchRepeated = 1;
  if (end == ScanEnd::stopped) GoToLocation(s.resumePosition.segment, s.resumePosition.word);
  // The segment record is one buffer, and the scan filled it with others.
  FetchSegment(readerState.currentSegment);
}

void NoSearchText() {
  ShowLocation();
  ShowMessage(25, 27, "No Search Text! - Press ESC");
  GoToLocation(readerState.currentSegment, readerState.currentWord);
}

bool HasSearchText() { return !s.searchText.empty() && s.searchText[0] != ' '; }

}  // namespace

std::string StripPunctuation(std::string_view word) {
  if (!word.empty() && leadingMarks.find(word.front()) != std::string_view::npos) word.remove_prefix(1);
  while (!word.empty() && trailingMarks.find(word.back()) != std::string_view::npos) word.remove_suffix(1);
  return std::string(word);
}

void FoldAccents(std::string& text) {
  for (char& c : text) {
    switch (static_cast<unsigned char>(c)) {
      case 0x87:
        c = '\x80';
        break;  // ç to Ç
      case 0x8e:
        c = '\x84';
        break;  // Ä to ä
      case 0x8f:
        c = '\x86';
        break;  // Å to å
      case 0x90:
        c = '\x82';
        break;  // É to é
      case 0x92:
        c = '\x91';
        break;  // Æ to æ
      case 0x99:
        c = '\x94';
        break;  // Ö to ö
      default:
        break;
    }
  }
}

std::string TakeScreenWord() {
  ConsoleState console = ReadConsoleState();
  int column = console.window.left + console.cursorColumn - 1, row = console.window.top + console.cursorRow - 1;
  std::string word;
  for (; column <= screenColumns && word.size() < searchTextSize; ++column) {
    unsigned char c = CellCharacter(column, row);
    if (c == ' ') break;
    word += static_cast<char>(c);
  }
  return word;
}

void ResetWordSearchState() {
  searchState = SearchState{};
  rememberedColumn = 1;
  rememberedRow = 1;
}
QV_RESET_ENTRY constexpr ModuleReset wordSearchReset{4, ResetWordSearchState};

void ReadSearchMarks() {
  const std::string& text = s.searchText;
  size_t length = text.size();
  s.searchCore.clear();
  s.matchMode = wholeWord;
  if (length > 0 && text.front() == '*') {
    s.matchMode = anyWord;
    if (length > 1 && text.back() == '*') {
      s.searchCore = text.substr(1, length - 2);
      s.matchMode = containsCore;
    } else if (length > 1) {
      s.searchCore = text.substr(1);
      s.matchMode = endsWith;
    }
  } else if (length > 0 && text.back() == '*') {
    s.searchCore = text.substr(0, length - 1);
    s.matchMode = beginsWith;
  }
}

bool MatchesSearch(std::string_view candidate, char kind) {
  std::string_view core = s.searchCore;
  switch (s.matchMode) {
    case wholeWord:
      return SameIgnoringCase(candidate, s.searchText);
    case beginsWith:
      return candidate.size() >= core.size() && SameIgnoringCase(candidate.substr(0, core.size()), core);
    case endsWith:
      return candidate.size() >= core.size() &&
             SameIgnoringCase(candidate.substr(candidate.size() - core.size()), core);
    case containsCore:
      return candidate.find(core) != std::string_view::npos;
    default:
      return kind != 'R' || !candidate.empty();
  }
}

void SearchPrompt(const char* title) {
  SetNormalCursor();
  std::string text = TakeScreenWord();
  s.resumePosition = CurrentPosition();
  unsigned char saved[screenBytes];
  ReadRect(fullScreen, saved);
  OpenDialogBox({20, 3, 60, 5}, title);
  WriteLiteral(22, 4, "Search for:");
  if (s.searchKind == 'R') {
    FetchSegment(readerState.currentSegment);
    const char* root = segmentRecord.root[CurrentWordIndex()];
    text.assign(root, strnlen(root, rootSize));
    text = text.empty() ? std::string(searchTextSize, ' ') : text.substr(0, searchTextSize);
  }
  TrimTrailingSpaces(text);
  text = StripPunctuation(text);
  HelpTopic = s.searchKind == 'W' ? HelpTopicId::wordSearch : HelpTopicId::rootSearch;
  EditField(text, 4, 34, searchTextSize, {.searchFieldMode = true, .exitOnF10 = true});
  HelpTopic = HelpTopicId::none;
  TrimTrailingSpaces(text);
  ShowWorking();
  FoldAccents(text);
  s.searchText = text.substr(0, searchTextSize);
  ReadSearchMarks();
  WriteRect(fullScreen, saved);
}

void WordSearch() {
  // The cursor's row as shown: its words and the one under the cursor.
  std::string rowText;
  for (int column = 3; column <= 79; ++column) rowText += static_cast<char>(CellCharacter(column, rememberedRow));
  std::vector<std::string_view> words;
  SplitWords(rowText, words);
  // Without a word at the cursor the rest of its row is not looked at.
  size_t next = words.size();
  int index = 1;
  for (size_t k = 0; k < words.size(); ++k) {
    int start = 3 + static_cast<int>(words[k].data() - rowText.data());
    if (start > rememberedColumn) break;
    if (rememberedColumn < start + static_cast<int>(words[k].size())) {
      index = static_cast<int>(k) + 1;
      next = k + 1;
      break;
    }
    index = static_cast<int>(k) + 2;
  }
  int j = index + 1;
  if (s.searchOriginLine.word == 0) s.searchOriginLine.word = index;

  ShowWorking();
  HitPattern hit = PatternOfSearch();
  int line = readerState.cursorLine;
  int lineCount = titleStore.displayLineCount;
  int linesPassed = 0;
  ScanEnd end;
  for (;;) {
    if (next >= words.size()) {
      if (auto stop = EndBetweenUnits(linesPassed, lineCount)) {
        end = *stop;
        break;
      }
      line = line + 1 >= lineCount ? 0 : line + 1;
      std::string_view text;
      if (!ViewLine(line, text)) ReportDamagedBlock();
      // The series' first line is looked at word by word for its origin.
      if (line == s.searchOriginLine.line || MayHoldHit(text, hit)) {
        SplitWords(text, words);
      } else {
        words.clear();
      }
      next = 0;
      j = 1;
      continue;
    }
    if (line == s.searchOriginLine.line && j == s.searchOriginLine.word) {
      end = ScanEnd::cameBack;
      break;
    }
    std::string candidate = StripPunctuation(words[next]);
    FoldAccents(candidate);
    if (MatchesSearch(candidate, 'W')) {
      s.resumePosition = LineWordPosition(line, j);
      end = ScanEnd::hit;
      break;
    }
    ++next;
    ++j;
  }
  EndScan(end);
}

void RootSearch() {
  int segment = s.resumePosition.segment;
  FetchSegment(segment);
  int wordCount = segmentRecord.wordCount;
  int k = s.resumePosition.word + 1;
  ShowWorking();
  HitPattern hit = PatternOfSearch();
  SegmentBlockView block;
  bool blockMayHold = true;
  int segmentCount = titleStore.segmentCount;
  int segmentsPassed = 0;
  ScanEnd end;
  for (;;) {
    if (k > wordCount) {
      if (auto stop = EndBetweenUnits(segmentsPassed, segmentCount)) {
        end = *stop;
        break;
      }
      segment = segment + 1 > segmentCount || segment < 1 ? 1 : segment + 1;
      // A root is a part of its record, so a block or a record without the
      // hit's keys is passed over unread, unless the series began in it. A
      // damaged block is fetched, which reports it.
      if (segment < block.firstSegment || segment > block.lastSegment) {
        blockMayHold = !ViewSegmentBlock(segment, block) || MayHoldHit(block.bytes, hit);
      }
      std::string_view record;
      wordCount = 0;
      if (segment == s.searchOrigin.segment ||
          (blockMayHold && (!ViewSegment(segment, record) || MayHoldHit(record, hit)))) {
        FetchSegment(segment);
        wordCount = segmentRecord.wordCount;
      }
      k = 1;
      continue;
    }
    if (segment == s.searchOrigin.segment && k == s.searchOrigin.word) {
      end = ScanEnd::cameBack;
      break;
    }
    const char* root = segmentRecord.root[k];
    std::string candidate(root, strnlen(root, rootSize));
    FoldAccents(candidate);
    if (MatchesSearch(candidate, 'R')) {
      s.resumePosition = {segment, k};
      end = ScanEnd::hit;
      break;
    }
    ++k;
  }
  EndScan(end);
}

void SearchCommand(char kind) {
  ConsoleState console = ReadConsoleState();
  rememberedColumn = console.window.left + console.cursorColumn - 1;
  rememberedRow = console.window.top + console.cursorRow - 1;
  bool polling = mousePolling;
  bool repeat = kind == '?';
  if (!repeat) s.searchKind = kind;
  if (titleOpen) {
    bool cancelled = false;
    // Positions kept from another Title mean nothing in this one: F10
    // starts a new series at the current word instead.
    if (!repeat || s.seriesLoad != titleLoadCount) BeginSeries();
    if (!repeat) {
      SearchPrompt(s.searchKind == 'W' ? "Word Search" : "Root Search");
      cancelled = IsPlainEsc();
    }
    if (HasSearchText() && !cancelled) {
      mousePolling = false;
      if (s.searchKind == 'W') {
        WordSearch();
      } else {
        RootSearch();
      }
    } else if (repeat) {
      NoSearchText();
    }
  }
  mousePolling = polling;
}
