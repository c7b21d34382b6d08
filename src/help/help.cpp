// The help viewer: one box over the screen, closed with Esc.
#include "help/help.h"

#include "display/screen.h"
#include "shell/input.h"

namespace {
bool helpShown = false;
}

void ShowHelp(int topic) {
  // F1 inside help arrives here through the input routine again.
  if (helpShown) return;
  helpShown = true;
  unsigned char saved[screenBytes];
  ReadRect(1, 1, screenColumns, screenRows, saved);
  ConsoleState state = ReadConsoleState();
  OpenDialogBox(6, 12, 10, 70, "HELP");
  GotoXY(13, 8);
  WriteFormat("Help topic %d.", topic);
  GotoXY(13, 10);
  WriteText("Press ESC to return.");
  HideCursor();
  int savedMenuMode = menuMouseMode;
  int savedColumn = inputEvent.mouseColumn, savedRow = inputEvent.mouseRow;
  menuMouseMode = 1;
  do {
    ReadInput();
  } while (!(inputEvent.keyKind == 0 && inputEvent.keyCode == 27));
  menuMouseMode = savedMenuMode;
  inputEvent.mouseColumn = savedColumn;
  inputEvent.mouseRow = savedRow;
  WriteRect(1, 1, screenColumns, screenRows, saved);
  RestoreConsoleState(state);
  SetNormalCursor();
  helpShown = false;
}
