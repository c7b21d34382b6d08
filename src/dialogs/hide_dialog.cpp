// SPDX-License-Identifier: GPL-3.0-or-later
// The hide dialog's event loop: items chosen by letter, Enter or a click,
// each redrawing its box at once; the screen under the dialog put back when
// it closes.
#include "dialogs/hide_dialog.h"

#include "display/info_panes.h"
#include "console/screen.h"
#include "platform/cp437.h"
#include "console/input.h"

namespace {

// Draws one row for each entry of the items table, then loops: read an event, take the highlight
// off, work out the chosen item from key or pointer, and act on it. Choosing flips the flag the
// item points to and calls its show function; the item without a flag goes to ToggleAllPanes.
// Drawing, pointer placement and hit test all count rows from firstRow by table index, so table
// order is screen order.
struct HideItem {
  char letter;
  const char* rest;
  bool* shown;  // null for ALL
  void (*show)(bool clearHidden);
};

const HideItem items[] = {
    {'W', "ORD TRANSLATION AREA [W]  ", &paneVisibility.wordShown, ShowWordPane},
    {'P', "HRASE TRANSLATION AREA [P]", &paneVisibility.phraseShown, ShowPhrasePane},
    {'S', "ENTENCE OR CLAUSE AREA [S]", &paneVisibility.sentenceShown, ShowSentencePane},
    {'N', "OTES AREAS [N]            ", &paneVisibility.notesShown, ShowNotesPanes},
    {'A', "LL [A]                    ", nullptr, nullptr},
};
constexpr int itemCount = sizeof items / sizeof items[0];
constexpr int firstRow = 6, textColumn = 28, itemWidth = 27;
// The five items fill rows 6 to 10 between the borders on rows 5 and 11; a sixth would need a
// taller box.
constexpr Rect box = {27, 5, 55, 11};

// The item's row: wholly in primaryHighlight, or its letter alone.
void ColourItem(int item, bool highlighted) {
  unsigned char cells[itemWidth * 2];
  int row = firstRow + item;
  ReadRect({textColumn, row, textColumn + itemWidth - 1, row}, cells);
  // Cells are pairs of character and attribute; only the odd bytes change, so the text stays.
  for (int i = 0; i < itemWidth; ++i) {
    cells[i * 2 + 1] = static_cast<unsigned char>(highlighted || i == 0 ? displayAttributes.primaryHighlight
                                                                        : displayAttributes.regularText);
  }
  WriteRect({textColumn, row, textColumn + itemWidth - 1, row}, cells);
}

void PlacePointer(int item) { PlaceMousePointer(41, firstRow + item); }

// Column 55, the box's right border, counts as part of the item rows.
bool PointerOnItems() {
  constexpr Rect itemCells = {textColumn, firstRow, box.right, firstRow + itemCount - 1};
  return Contains(itemCells, inputEvent.mouseColumn, inputEvent.mouseRow);
}

void Choose(int item) {
  SelectRegularText();
  const HideItem& chosen = items[item];
  // The null show pointer of ALL is never called, because this branch returns first.
  if (!chosen.shown) {
    ToggleAllPanes();
    return;
  }
  *chosen.shown = !*chosen.shown;
  chosen.show(1);
}

}  // namespace

int RunHideDialog() {
  unsigned char saved[screenBytes];
  ReadRect(fullScreen, saved);
  OpenDialogBox(box, "UNHIDE/HIDE");
  for (int item = 0; item < itemCount; ++item) {
    SetAttribute(displayAttributes.primaryHighlight);
    GotoXY(textColumn, firstRow + item);
    WriteChar(static_cast<unsigned char>(items[item].letter));
    SelectRegularText();
    WriteText(items[item].rest);
  }
  int current = 0;
  PlacePointer(current);
  bool highlightVisible = true;
  for (;;) {
    if (highlightVisible) ColourItem(current, true);
    DrawMouseCursor();
    ReadInput();
    // Must come before ColourItem, which reads the row back from the screen and would otherwise
    // pick up the drawn mouse cursor.
    PutBackMouseCell();
    int code = inputEvent.keyCode;
    ClickButtons buttons = inputEvent.buttons;
    KeyKind kind = inputEvent.keyKind;
    if (kind == KeyKind::mouseMovement) {
      FollowDriverPointer();
    }
    highlightVisible = PointerOnItems();
    ColourItem(current, false);
    int chosen = -1;
    if (kind == KeyKind::extended && (code == scanDown || code == scanUp)) {
      // Wraps without going negative: up from item 0 gives (0 + 4) % 5 = 4, down from item 4 gives
      // 0.
      current = (current + (code == scanDown ? 1 : itemCount - 1)) % itemCount;
      PlacePointer(current);
      highlightVisible = true;
      continue;
    }
    if (buttons == ClickButtons::right) break;
    if (buttons == ClickButtons::left) {
      if (!highlightVisible) break;
      // A click on row 8 gives 8 - 6 = 2, the sentence item.
      chosen = inputEvent.mouseRow - firstRow;
    } else if (kind == KeyKind::mouseMovement) {
      if (highlightVisible) current = inputEvent.mouseRow - firstRow;
      continue;
    } else if (kind == KeyKind::plain && code == 13) {
      chosen = current;
    } else if (kind == KeyKind::plain && code == 27) {
      break;
    } else if (kind == KeyKind::plain) {
      int letter = UpperCaseCp437(code);
      for (int item = 0; item < itemCount; ++item) {
        if (items[item].letter == letter) chosen = current = item;
      }
    }
    // A key that matches no item leaves chosen at -1 and changes no pane.
    if (chosen < 0) continue;
    // A click chooses the item under the pointer; the current item stays.
    Choose(chosen);
    PlacePointer(current);
    highlightVisible = true;
  }
  // The saved screen predates every toggle, so the panes are refreshed after it is written back,
  // not before.
  WriteRect(fullScreen, saved);
  RefreshInfoPanes(true);
  return 0;
}
