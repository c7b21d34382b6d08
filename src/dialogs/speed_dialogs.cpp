// SPDX-License-Identifier: GPL-3.0-or-later
// The speed dialogs: a number edited in a one-line field until it lies in
// range; the key that ends the edit does not matter.
#include "dialogs/speed_dialogs.h"

#include <string>

#include "console/screen.h"
#include "console/edit_field.h"
#include "console/input.h"
#include "console/settings.h"
#include "speech/speech_settings.h"

namespace {

// Edits the number at (column, row) until it lies within low..high; a digit
// typed first replaces the number, a left click ends an edit like Enter, a
// right click like Esc.
int AskNumber(int value, int row, int column, int width, int low, int high) {
  std::string text = std::to_string(value);
  for (;;) {
    menuMouseMode = true;
    EditField(text, row, column, width, {.digitReplaces = true});
    menuMouseMode = false;
    value = LeadingNumber(text);
    if (value >= low && value <= high) return value;
  }
}

}  // namespace

void AskKeyRepeatSpeed() {
  OpenDialogBox({25, 5, 55, 9}, "SET KEY REPEAT SPEED");
  int speed = 1001 - settings.keyDelay;
  GotoXY(28, 7);
  WriteFormat("Key Speed (1-1000): %d", speed);
  SetNormalCursor();
  speed = AskNumber(speed, 7, 48, 4, 1, 1000);
  settings.keyDelay = 1001 - speed;
}

void AskMouseSpeed(int& horizontalSpeed, int& verticalSpeed) {
  OpenDialogBox({25, 5, 55, 11}, "SET MOUSE SPEED");
  GotoXY(29, 7);
  WriteFormat("Horizontal (2-250): %d", horizontalSpeed);
  GotoXY(29, 9);
  WriteFormat("  Vertical (2-250): %d", verticalSpeed);
  SetNormalCursor();
  horizontalSpeed = AskNumber(horizontalSpeed, 7, 49, 3, 2, 250);
  verticalSpeed = AskNumber(verticalSpeed, 9, 49, 3, 2, 250);
}

void AskSpeechSpeed() {
  OpenDialogBox({25, 5, 55, 9}, "SET SPEECH SPEED");
  GotoXY(28, 7);
  WriteFormat("Speech Speed (%d-%d): %d", slowestSpeech, fastestSpeech, speechSettings.wordsPerMinute);
  SetNormalCursor();
  speechSettings.wordsPerMinute = AskNumber(speechSettings.wordsPerMinute, 7, 51, 3, slowestSpeech, fastestSpeech);
}
