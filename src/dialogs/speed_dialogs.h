// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs that set the key speed, the mouse speeds and the speed of
// speech. None can be left without a number in range.
#pragma once

// Asks for the key speed (1..1000, the pause after a key is 1001 minus it)
// and sets the key delay.
void AskKeyRepeatSpeed();
// Asks for the horizontal, then the vertical mouse speed (2..250 each).
void AskMouseSpeed(int& horizontalSpeed, int& verticalSpeed);
// Asks for the speed of speech in words per minute (80..450).
void AskSpeechSpeed();
