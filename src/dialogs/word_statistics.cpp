// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics box reads the open Title's file again for its words and
// roots, which the block caches hold only in part.
#include "dialogs/word_statistics.h"

#include <string>
#include <vector>

#include "console/input.h"
#include "console/screen.h"
#include "display/word_marks.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "title/title_format.h"
#include "title/title_source.h"
#include "title/title_store.h"
#include "words/title_words.h"

namespace {

constexpr Rect box = {5, 6, 76, 14};
// Text starts two columns right of the border, at column 7, so 76 - 5 - 3 = 68 characters end at
// column 74, with column 75 blank before the border.
constexpr int textWidth = box.right - box.left - 3;

// A failed read comes back as a single line of text, so the caller shows it in the box like any
// result.
std::vector<std::string> StatisticsLines() {
  TitleImage image;
  TitleSource source;
  std::string problem;
  if (!ReadTitleImage(titleStore.path, image, problem) || !RecoverTitleSource(image, source, problem))
    return {"The Title cannot be read again: " + Cp437ToUtf8(problem)};
  const WordStatuses& statuses = OpenTitleStatuses();
  return FormatWordCounts(CountTitleWords(source, statuses), CountLanguageWords(statuses),
                          Cp437ToUtf8(titleStore.info.fromLanguage), textWidth);
}

}  // namespace

void ShowWordStatistics() {
  if (!titleOpen) {
    Beep();
    return;
  }
  std::vector<std::string> lines = StatisticsLines();
  OpenDialogBox(box, "Word Statistics");
  int row = box.top + 2;
  // Converted to CP437 before the cut, so that substr counts screen cells, not UTF-8 bytes. Rows 8
  // to 12 hold five lines; the prompt takes row 13.
  for (const std::string& line : lines) WriteLiteral(box.left + 2, row++, Utf8ToCp437(line).substr(0, textWidth));
  WriteLiteral(box.left + 2, box.bottom - 1, "Press ESC");
  // Kept so that the caller's setting, on or off, returns after Esc.
  bool polling = mousePolling;
  mousePolling = false;
  HideCursor();
  do {
    ReadInput();
  } while (!(inputEvent.keyKind == KeyKind::plain && inputEvent.keyCode == 27));
  SetNormalCursor();
  mousePolling = polling;
}
