// SPDX-License-Identifier: GPL-3.0-or-later
// Locating a segment: the dialog that asks for a location, the search of the
// line table for the line that holds it, and the redraw of the text pane
// around that line with the word cursor walked to the word.
#include "dialogs/locate.h"

#include <algorithm>
#include <string_view>

#include "display/info_panes.h"
#include "console/reader_state.h"
#include "console/screen.h"
#include "display/text_pane.h"
#include "platform/platform.h"
#include "title/text_access.h"
#include "console/edit_field.h"

namespace {

constexpr long largestNumber = 32767;
constexpr std::string_view separators = " ,:-";

bool HasText(const LineEntry& entry) { return entry.lineSegment >= 0; }

int LineWord(const LineEntry& entry) { return entry.lineWord == 0 ? 1 : entry.lineWord; }

// -1, 0 or 1 as the line starts before, at or after the location.
int CompareStart(const LineEntry& entry, int segment, int word) {
  if (entry.lineSegment != segment) return entry.lineSegment < segment ? -1 : 1;
  int lineWord = LineWord(entry);
  return lineWord < word ? -1 : lineWord > word ? 1 : 0;
}

bool SameStart(const LineEntry& a, const LineEntry& b) {
  return a.lineSegment == b.lineSegment && LineWord(a) == LineWord(b);
}

int NextTextLine(const std::vector<LineEntry>& table, int line) {
  for (int i = line + 1; i < static_cast<int>(table.size()); ++i) {
    if (HasText(table[i])) return i;
  }
  return -1;
}

int PreviousTextLine(const std::vector<LineEntry>& table, int line) {
  for (int i = line - 1; i >= 0; --i) {
    if (HasText(table[i])) return i;
  }
  return -1;
}

// Halves the table by segment alone to a line near the target segment. A
// line without text is passed by looking at its neighbours.
int SearchSegment(const std::vector<LineEntry>& table, int segment) {
  int n = static_cast<int>(table.size());
  auto seg = [&](int i) { return static_cast<int>(table[i].lineSegment); };
  int lo = 0, hi = n, mid = n / 2;
  // Every turn narrows the range or ends; the bound only guards damaged tables.
  for (int turn = 0; turn < 2 * n + 32; ++turn) {
    int prev = mid, s = seg(mid);
    if (s < 0) {
      if (mid > 0 && seg(mid - 1) > segment) {
        hi = --mid;
        continue;
      }
      if (mid > 0 && seg(mid - 1) == segment) return mid - 1;
      if (mid + 1 >= n || seg(mid + 1) > segment) return mid > 0 ? mid - 1 : mid;
      lo = ++mid;
      continue;
    }
    if (s > segment) {
      if (mid > hi) return lo;
      hi = mid;
      mid -= (mid - lo) / 2;
    } else if (s < segment) {
      lo = mid;
      mid += (hi - mid) / 2;
    } else {
      return mid;
    }
    if (mid == prev) return mid;
  }
  return mid;
}

std::string::size_type SkipSeparators(const std::string& text, std::string::size_type at) {
  while (at < text.size() && separators.find(text[at]) != std::string_view::npos) ++at;
  return at;
}

// The leading decimal number of the token at position at (a "+" may come
// first; no digits give 0), capped just above the largest number allowed. A
// "-" never starts a token: it separates.
long TokenValue(const std::string& text, std::string::size_type at) {
  if (at < text.size() && text[at] == '+') ++at;
  long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = std::min(value * 10 + (text[at] - '0'), largestNumber + 1);
  }
  return value;
}

bool InRange(long value) { return value <= largestNumber; }

// The dialog; the location asked for, segment 0 when the user cancelled.
ParsedLocation AskLocation() {
  constexpr Rect box = {25, 5, 55, 9};
  unsigned char saved[RectBytes(box)];
  ReadRect(box, saved);
  OpenDialogBox(box, "LOCATE A SEGMENT");
  GotoXY(29, 7);
  WriteText("Enter Segment #:");
  std::string text = "0";
  ParsedLocation location{};
  for (;;) {
    EditField(text, 7, 46, 9);
    location = ParseLocation(text);
    if (InRange(location.segment) && InRange(location.word)) break;
    Beep();
    text.assign(1, '0');
  }
  WriteRect(box, saved);
  return location;
}

// Writes the lines around line, line itself on the cursor row 7.
void RedrawAround(int line) {
  SelectRegularText();
  ClearRectangle({3, 2, 78, 12});
  int count = titleStore.displayLineCount;
  int written = 0;
  for (int row = 2; row <= 12; ++row) {
    int n = line + row - 7;
    if (n < 0 || n >= count) continue;
    WritePaneLine(n, row - 1);
    if (row >= 7) ++written;
  }
  // The pane is written afresh, so no phrase is painted on it any more.
  readerState.highlightedPhrase = -1;
  readerState.cursorLine = line;
  readerState.firstTextRow = line >= 5 ? 1 : 6 - line;
  readerState.lastTextRow = 5 + written;
}

bool Before(int segment, int word) {
  return readerState.currentSegment < segment ||
         (readerState.currentSegment == segment && readerState.currentWord < word);
}

bool After(int segment, int word) {
  return readerState.currentSegment > segment ||
         (readerState.currentSegment == segment && readerState.currentWord > word);
}

// Walks the word cursor to the location; a step that moves nothing ends it.
void WalkTo(int segment, int word) {
  while (Before(segment, word)) {
    ReaderState before = readerState;
    NextWord(0);
    if (readerState.currentSegment == before.currentSegment && readerState.currentWord == before.currentWord) break;
  }
  while (After(segment, word)) {
    ReaderState before = readerState;
    PreviousWord(0);
    if (readerState.currentSegment == before.currentSegment && readerState.currentWord == before.currentWord) break;
  }
}

}  // namespace

ParsedLocation ParseLocation(const std::string& text) {
  std::string::size_type at = SkipSeparators(text, 0);
  ParsedLocation location{0, 1};
  if (at >= text.size()) return location;
  location.segment = TokenValue(text, at);
  at = text.find_first_of(separators, at);
  at = at == std::string::npos ? text.size() : SkipSeparators(text, at);
  if (at < text.size()) location.word = TokenValue(text, at);
  if (location.word == 0) location.word = 1;
  return location;
}

int FindLocationLine(const std::vector<LineEntry>& table, int segment, int word) {
  if (table.empty()) return 0;
  int mid = SearchSegment(table, segment);
  // From there line by line; lines without text are looked past.
  for (;;) {
    const LineEntry& entry = table[static_cast<size_t>(mid)];
    if (!HasText(entry)) {
      int next = NextTextLine(table, mid), previous = PreviousTextLine(table, mid);
      if (next >= 0 && (previous < 0 || CompareStart(table[static_cast<size_t>(next)], segment, word) <= 0)) {
        mid = next;
      } else if (previous >= 0) {
        mid = previous;
      } else {
        return 0;
      }
      continue;
    }
    int order = CompareStart(entry, segment, word);
    if (order > 0) {
      int previous = PreviousTextLine(table, mid);
      if (previous < 0) return mid;
      mid = previous;
    } else if (order < 0) {
      int next = NextTextLine(table, mid);
      if (next < 0 || CompareStart(table[static_cast<size_t>(next)], segment, word) > 0) return mid;
      mid = next;
    } else {
      while (mid > 0 && HasText(table[static_cast<size_t>(mid - 1)]) &&
             SameStart(table[static_cast<size_t>(mid - 1)], entry)) {
        --mid;
      }
      return mid;
    }
  }
}

void GoToLocation(int segment, int word) {
  if (!titleOpen || titleStore.displayLineCount <= 0) return;
  if (segment == 0) {
    ParsedLocation asked = AskLocation();
    if (asked.segment == 0) return;
    segment = static_cast<int>(asked.segment);
    word = static_cast<int>(asked.word);
  }
  segment = std::clamp(segment, 1, std::max(titleStore.segmentCount, 1));
  FetchSegment(segment);
  word = std::clamp(word, 1, std::max(segmentRecord.wordCount, 1));
  int line = FindLocationLine(titleStore.lineTable, segment, word);
  RedrawAround(line);
  SyncPositionToLine();
  readerState.cursorColumn = CellCharacter(3, 7) == ' ' ? 8 : 3;
  WalkTo(segment, word);
  RefreshInfoPanes(false);
}
