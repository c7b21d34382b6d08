// SPDX-License-Identifier: GPL-3.0-or-later
// The word list as the reading screen uses it. The pane is read from its
// cells, as the highlights read it, and each row's words are counted from
// the line table's first word of its line.
#include "display/word_marks.h"

#include <ctime>
#include <memory>
#include <set>
#include <vector>

#include "console/input.h"
#include "console/reader_state.h"
#include "display/status_message.h"
#include "display/text_pane.h"
#include "platform/cp437.h"
#include "platform/module_reset.h"
#include "platform/platform.h"
#include "title/text_access.h"
#include "title/title_store.h"
#include "words/word_key.h"

WordMarksState wordMarks;

void ResetWordMarksState() {
  CloseWordList(wordMarks.list);
  wordMarks = WordMarksState{};
}

QV_RESET_ENTRY constexpr ModuleReset wordMarksReset{3, ResetWordMarksState};

namespace {

// The list's fault on row 25, the first time only, the file named without
// its folder so that the reason fits.
void TellProblem(std::string problem) {
  if (wordMarks.problemTold) return;
  wordMarks.problemTold = true;
  const std::string& path = wordMarks.list.path;
  if (!path.empty() && problem.rfind(path, 0) == 0)
    problem = path.substr(path.find_last_of('/') + 1) + problem.substr(path.size());
  ShowStatusMessage(Utf8ToCp437(problem));
}

// Opens the list once; with create it is made when absent. False when it
// cannot serve.
bool ListReady(bool create) {
  if (wordMarks.list.database) return true;
  if (wordMarks.listOpened && (!create || wordMarks.problemTold)) return false;
  wordMarks.listOpened = true;
  std::string problem;
  WordListResult result = OpenWordList(DefaultWordListPath(), create, wordMarks.list, problem);
  if (result == WordListResult::done) return true;
  if (result != WordListResult::absent) TellProblem(problem);
  return false;
}

// The statuses of the open Title's language, read once a load.
void ReadTitleStatuses() {
  if (wordMarks.statusesOfLoad == titleLoadCount) return;
  wordMarks.statusesOfLoad = titleLoadCount;
  wordMarks.language = LanguageKey(titleStore.info.fromLanguage);
  wordMarks.statuses.entries.clear();
  if (!ListReady(false)) return;
  std::string problem;
  if (ReadStatuses(wordMarks.list, wordMarks.language, wordMarks.statuses, problem) != WordListResult::done) {
    TellProblem(problem);
    CloseWordList(wordMarks.list);
  }
}

// The character a cell shows, under the mouse cursor the one it covers.
unsigned char CellCharacter(const unsigned char* cells, int column, int row) {
  if (MouseCursorCovers(column, row)) return mouseCursor.savedCell[0];
  return cells[(column - paneTextLeft) * 2];
}

// The segment records met while walking the pane, one at a time.
struct RecordCursor {
  std::unique_ptr<SegmentRecord> record = std::make_unique<SegmentRecord>();
  int segment = 0;
  bool Fetch(int n) {
    if (segment == n) return true;
    std::string_view raw;
    segment = 0;
    if (n < 1 || n > titleStore.segmentCount || !ViewSegment(n, raw)) return false;
    *record = SegmentRecord{};
    ParseSegmentRecord(std::string(raw).c_str(), *record);
    segment = n;
    return true;
  }
};

// Applies the marks; false when the list cannot take them, which is named
// the first time and beeps after.
bool Mark(const std::vector<WordMark>& marks) {
  bool told = wordMarks.problemTold;
  if (!ListReady(true)) {
    if (told) Beep();
    return false;
  }
  ReadTitleStatuses();
  WordStatuses changed;
  std::string problem;
  std::string title = titleStore.path.substr(titleStore.path.find_last_of('/') + 1);
  if (MarkWords(wordMarks.list, wordMarks.language, marks, title, static_cast<int64_t>(std::time(nullptr)), changed,
                problem) != WordListResult::done) {
    if (told) Beep();
    TellProblem(problem);
    return false;
  }
  MergeWordStatuses(wordMarks.statuses, changed);
  return true;
}

}  // namespace

void ForEachPaneWord(const std::function<void(const PaneWord&)>& visit) {
  if (!titleOpen) return;
  RecordCursor records;
  for (int row = paneTopRow + readerState.firstTextRow - 1; row <= paneTopRow + readerState.lastTextRow - 1; ++row) {
    int line = readerState.cursorLine + row - paneCursorRow;
    if (line < 0 || line >= titleStore.displayLineCount) continue;
    const LineEntry& entry = titleStore.lineTable[static_cast<size_t>(line)];
    int column = LineStart(row);
    if (entry.textMark == noTextMark || column == 0) continue;
    unsigned char cells[(paneTextRight - paneTextLeft + 1) * 2];
    ReadRect({paneTextLeft, row, paneTextRight, row}, cells);
    int segment = entry.lineSegment, word = entry.lineWord < 1 ? 1 : entry.lineWord;
    while (column <= paneTextRight) {
      while (column <= paneTextRight && CellCharacter(cells, column, row) == ' ') ++column;
      if (column > paneTextRight) break;
      PaneWord found{column, row, 0, ""};
      std::string form;
      for (; column <= paneTextRight && CellCharacter(cells, column, row) != ' '; ++column)
        form += static_cast<char>(CellCharacter(cells, column, row));
      found.length = static_cast<int>(form.size());
      while (records.Fetch(segment) && word > records.record->wordCount) {
        ++segment;
        word = 1;
      }
      bool inRecord = records.segment == segment && word <= maxWordsPerSegment;
      found.key = WordKey(form, inRecord ? records.record->root[word] : "");
      visit(found);
      ++word;
    }
  }
}

const WordStatuses& OpenTitleStatuses() {
  if (titleOpen) ReadTitleStatuses();
  return wordMarks.statuses;
}

WordStatus PaneWordStatus(const std::string& key) {
  if (!titleOpen) return WordStatus::fresh;
  ReadTitleStatuses();
  const WordStatus* found = FindWordStatus(wordMarks.statuses, key);
  return found ? *found : WordStatus::fresh;
}

void MarkCurrentWord(WordChange change, WordStatus status) {
  std::string key;
  ForEachPaneWord([&key](const PaneWord& word) {
    if (word.row == paneCursorRow && word.column == readerState.cursorColumn) key = word.key;
  });
  if (key.empty()) {
    Beep();
    return;
  }
  if (!Mark({{key, change, status}})) return;
  ShowStatusMessage(Utf8ToCp437(key) + ": " + WordStatusName(PaneWordStatus(key)));
}

void MarkPaneKnown() {
  std::vector<WordMark> marks;
  std::set<std::string> listed;
  ForEachPaneWord([&](const PaneWord& word) {
    if (word.key.empty() || PaneWordStatus(word.key) != WordStatus::fresh || !listed.insert(word.key).second) return;
    marks.push_back({word.key, WordChange::set, WordStatus::known});
  });
  if (!marks.empty() && !Mark(marks)) return;
  ShowStatusMessage(std::to_string(marks.size()) + (marks.size() == 1 ? " word" : " words") + " marked known");
}
