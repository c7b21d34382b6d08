// SPDX-License-Identifier: GPL-3.0-or-later
// The exit confirmation box.
#include "dialogs/menu.h"
#include "console/screen.h"
#include "console/input.h"

// Takes a single key or click as the answer: Enter, y, Y or a left click anywhere returns
// answerIfYes, and everything else, Esc and extended keys included, returns 0.
int ConfirmExit(int answerIfYes) {
  OpenDialogBox({25, 5, 54, 9}, "EXIT QUORVANE");
  GotoXY(28, 7);
  WriteText("Are You Sure? (y/n): Y");
  GotoXY(49, 7);
  SetNormalCursor();
  ReadKeyOrClick();
  bool plain = inputEvent.keyKind == KeyKind::plain && inputEvent.buttons == ClickButtons::none;
  bool yes = inputEvent.buttons == ClickButtons::left ||
             (plain && (inputEvent.keyCode == 13 || inputEvent.keyCode == 'y' || inputEvent.keyCode == 'Y'));
  return yes ? answerIfYes : 0;
}
