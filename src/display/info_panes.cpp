// SPDX-License-Identifier: GPL-3.0-or-later
// The information panes: the current word's translation, its phrase or word
// grouping, the sentence or clause, the root with its note and the notes
// list, all taken from the segment record of the current segment.
#include "display/info_panes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/module_reset.h"
#include "console/reader_state.h"
#include "console/screen.h"
#include "title/text_access.h"

PaneVisibility paneVisibility;
int notesLineCount = 0;

namespace {

constexpr unsigned char shade = 177;
constexpr unsigned char horizontalLine = 196;
constexpr unsigned char verticalLine = 179;
constexpr char lineEndMark = 20;
constexpr int phraseWidth = 45;
constexpr int notesWidth = 41;  // characters of one notes-list line

int lastPhraseShown = -2;
int lastSentenceShown = 0;
char phraseLine[phraseWidth + 1];
std::vector<std::string> notesLines;
int notesFirstLine = 0;

void Line(int column, int row, unsigned char character, int count) {
  WriteLiteral(column, row, std::string(count, static_cast<char>(character)));
}

void Shade(int column, int row, int count) {
  SelectRegularText();
  Line(column, row, shade, count);
}

std::string_view Field(const char* text, size_t size) { return {text, strnlen(text, size)}; }

// A run: one blank, or the characters up to the next blank or the end.
size_t RunLength(std::string_view text, size_t at) {
  if (text[at] == ' ') return 1;
  size_t end = text.find(' ', at);
  return (end == std::string_view::npos ? text.size() : end) - at;
}

const char* PhraseText(int n) { return n >= 1 && n <= titleStore.phraseCount ? PhraseLine(n) : ""; }
const char* NoteText(int n) { return n >= 1 && n <= titleStore.noteLineCount ? NoteLine(n) : ""; }

void LoadPhraseLine(int phraseNumber) {
  std::memset(phraseLine, ' ', phraseWidth);
  phraseLine[phraseWidth] = '\0';
  if (phraseNumber == 0) return;
  const char* text = PhraseText(phraseNumber);
  std::memcpy(phraseLine, text, strnlen(text, phraseWidth));
}

// Lays the words of phraseLine out on rows 14 and 15 from column 37, with a
// blank after each word; a word too long for a row is cut at column 78.
void LayOutPhrase() {
  std::string_view text(phraseLine, phraseWidth);
  if (text[0] == '%') text.remove_prefix(1);
  int column = 37, row = 14;
  size_t at = 0;
  for (;;) {
    at = text.find_first_not_of(' ', at);
    if (at == std::string_view::npos) return;
    size_t end = std::min(text.find(' ', at), text.size());
    int length = static_cast<int>(end - at);
    if (column + length + 1 > 79) {
      ++row;
      column = 37;
    }
    if (row > 15) return;
    WriteLiteral(column, row, text.substr(at, std::min(length, 78 - column + 1)));
    column += length + 1;
    at = end;
  }
}

// Builds the notes list from noteNumbers[1] on: runs are gathered into lines
// of at most 41 characters, and a run that ends with the line-end mark ends
// its line. A run that can never fit is cut at 41 characters.
void BuildNotesLines(const int* noteNumbers) {
  notesLines.assign(1, std::string());
  for (int k = 1; k < noteNumberCount && noteNumbers[k] != 0; ++k) {
    std::string_view note = NoteText(noteNumbers[k]);
    size_t at = 0;
    auto endLine = [&] {
      ++notesLineCount;
      notesLines.emplace_back();
      while (at < note.size() && note[at] == ' ') ++at;
    };
    while (at < note.size()) {
      std::string& line = notesLines.back();
      size_t run = RunLength(note, at);
      bool marked = note[at + run - 1] == lineEndMark;
      size_t text = marked ? run - 1 : run;
      if (line.size() + run >= notesWidth + 1) {
        if (!line.empty()) {
          endLine();
          continue;
        }
        size_t taken = std::min(text, static_cast<size_t>(notesWidth));
        line.append(note.substr(at, taken));
        at += taken;
        if (marked && taken == text) ++at;
        endLine();
      } else {
        line.append(note.substr(at, text));
        at += run;
        if (marked) endLine();
      }
    }
  }
}

void ShowNotesPage(int first) {
  SelectRegularText();
  ClearRectangle({3, 22, 44, 24});
  for (int s = 0; s < 3 && first + s <= notesLineCount && first + s < static_cast<int>(notesLines.size()); ++s)
    WriteLiteral(3, 22 + s, notesLines[first + s]);
  SetAttribute(displayAttributes.borderLines);
  if (notesFirstLine != 0) {
    WriteLiteral(29, 25, "[Up]");
    SetAttribute(displayAttributes.primaryHighlight);
    WriteLiteral(30, 25, "U");
    SetAttribute(displayAttributes.borderLines);
  } else {
    Line(29, 25, horizontalLine, 4);
  }
  if (notesFirstLine + 3 < notesLineCount) {
    WriteLiteral(38, 25, "[More]");
    SetAttribute(displayAttributes.primaryHighlight);
    WriteLiteral(39, 25, "M");
  } else {
    Line(38, 25, horizontalLine, 6);
  }
  SelectRegularText();
}

void ShowRootLine() {
  int w = CurrentWordIndex();
  std::string_view root = Field(segmentRecord.root[w], rootSize);
  if (root.empty()) return;
  std::string rootText(root);
  char line[64];
  if (segmentRecord.rootKind[w][0] == 'Y') {
    std::snprintf(line, sizeof line, root.size() <= 21 ? "Infinitive: %s" : "Infn: %27.27s", rootText.c_str());
  } else {
    std::snprintf(line, sizeof line, root.size() <= 23 ? "Rootword: %s" : "Root: %27.27s", rootText.c_str());
  }
  WriteLiteral(47, 22, line);
}

}  // namespace

void RefreshInfoPanes(bool clearHidden) {
  ShowWordPane(clearHidden);
  ShowPhrasePane(clearHidden);
  ShowSentencePane(clearHidden);
  ShowNotesPanes(clearHidden);
}

void ShowWordPane(bool clearHidden) {
  SelectRegularText();
  if (paneVisibility.wordShown) {
    ClearRectangle({3, 14, 34, 15});
    if (!titleOpen) return;
    std::string_view translation = Field(segmentRecord.translation[CurrentWordIndex()], translationSize);
    WriteLiteral(3, 14, translation.substr(0, 32));
    if (translation.size() > 32) WriteLiteral(3, 15, translation.substr(32, 32));
  } else if (clearHidden) {
    // The shade is a column short of the area: the area is cleared first so
    // that nothing of the hidden text stays beside it.
    ClearRectangle({3, 14, 34, 15});
    Shade(3, 14, 31);
    Shade(3, 15, 31);
  }
}

void ShowPhrasePane(bool clearHidden) {
  SelectRegularText();
  if (clearHidden) {
    lastPhraseShown = -2;
    ClearRectangle({37, 14, 78, 15});
  }
  if (paneVisibility.phraseShown && titleOpen) {
    int phraseNumber = segmentRecord.phraseNumber[CurrentWordIndex()];
    LoadPhraseLine(phraseNumber);
    if (titleBarsOn) {
      SetAttribute(displayAttributes.titleBars);
      if (phraseLine[0] == '%') {
        WriteLiteral(50, 13, "  Word Grouping   ");
      } else if (phraseLine[0] != ' ') {
        WriteLiteral(50, 13, "Phrase Translation");
      }
      SelectRegularText();
    }
    if (phraseNumber == lastPhraseShown) return;
    lastPhraseShown = phraseNumber;
    ClearRectangle({37, 14, 78, 15});
    if (phraseNumber != 0) LayOutPhrase();
  } else if (paneVisibility.phraseShown) {
    ClearRectangle({37, 14, 78, 15});
  } else if (clearHidden) {
    Shade(37, 14, 42);
    Shade(37, 15, 42);
  }
}

void ShowSentencePane(bool clearHidden) {
  SelectRegularText();
  if (clearHidden) {
    lastSentenceShown = 0;
    ClearRectangle({3, 17, 78, 20});
  }
  if (paneVisibility.sentenceShown) {
    if (!titleOpen || readerState.currentSegment == lastSentenceShown) return;
    lastSentenceShown = readerState.currentSegment;
    ClearRectangle({3, 17, 78, 20});
    std::string_view sentence = Field(segmentRecord.sentence, sentenceSize);
    size_t length = std::min(sentence.size(), static_cast<size_t>(std::max(0, segmentRecord.sentenceLength)));
    int column = 3, row = 17;
    size_t at = 0;
    while (at < length) {
      size_t run = RunLength(sentence, at);
      if (column + static_cast<int>(run) > 78) {
        column = 3;
        if (++row > 20) return;
        // A blank is not carried to the start of a row.
        if (sentence[at] == ' ') ++at;
        continue;
      }
      WriteLiteral(column, row, sentence.substr(at, run));
      at += run;
      column += static_cast<int>(run);
    }
  } else if (clearHidden) {
    for (int row = 17; row <= 20; ++row) Shade(3, row, 76);
  }
}

void ShowNotesPanes(bool clearHidden) {
  notesFirstLine = 0;
  notesLineCount = 0;
  SetAttribute(displayAttributes.borderLines);
  Line(29, 25, horizontalLine, 6);
  Line(38, 25, horizontalLine, 6);
  SelectRegularText();
  ReleaseNotesLines();
  const int* noteNumbers = segmentRecord.noteNumbers[CurrentWordIndex()];
  if (paneVisibility.notesShown || clearHidden) {
    // To column 79 on both rows: the root line and the note line may reach
    // it, and a hidden pane keeps nothing beside its shade.
    ClearRectangle({3, 22, 44, 24});
    ClearRectangle({47, 22, 79, 23});
  }
  if (paneVisibility.notesShown) {
    if (titleOpen) {
      // The note beside the root loses its last character, the line-end mark.
      std::string_view note = NoteText(noteNumbers[0]);
      if (!note.empty()) WriteLiteral(47, 23, note.substr(0, std::min<size_t>(note.size() - 1, 33)));
      if (noteNumbers[1] != 0) {
        BuildNotesLines(noteNumbers);
        ShowNotesPage(0);
      }
    }
  } else if (clearHidden) {
    Shade(47, 22, 32);
    Shade(47, 23, 32);
    for (int row = 22; row <= 24; ++row) Shade(3, row, 41);
  }
  if (!titleOpen) return;
  SetAttribute(displayAttributes.borderLines);
  Line(80, 22, verticalLine, 1);
  Line(80, 23, verticalLine, 1);
  SelectRegularText();
  if (paneVisibility.notesShown) ShowRootLine();
}

void NotesPageDown() {
  if (notesFirstLine + 3 < notesLineCount) notesFirstLine += 3;
  ShowNotesPage(notesFirstLine);
}

void NotesPageUp() {
  if (notesFirstLine != 0) notesFirstLine -= 3;
  ShowNotesPage(notesFirstLine);
}

void ToggleAllPanes() {
  PaneVisibility& v = paneVisibility;
  if (!v.wordShown || !v.phraseShown || !v.sentenceShown || !v.notesShown) v.allShown = false;
  bool shown = !v.allShown;
  v.wordShown = v.phraseShown = v.sentenceShown = v.notesShown = v.allShown = shown;
  SelectRegularText();
  RefreshInfoPanes(true);
}

void ResetInfoPanesState() {
  paneVisibility = PaneVisibility{};
  notesLineCount = 0;
  lastPhraseShown = -2;
  lastSentenceShown = 0;
  phraseLine[0] = '\0';
  ReleaseNotesLines();
}
QV_RESET_ENTRY constexpr ModuleReset infoPanesReset{3, ResetInfoPanesState};

void ReleaseNotesLines() {
  notesLines.clear();
  notesFirstLine = 0;
}
