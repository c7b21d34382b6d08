// SPDX-License-Identifier: GPL-3.0-or-later
// A one-line notice on row 25 of the reading screen, over the bottom border
// of the notes boxes, shown until the next event is dispatched.
#pragma once

#include <string_view>

// Shows text (code page 437, cut to fit) and keeps the cells it covers.
void ShowStatusMessage(std::string_view text);
// Puts those cells back; nothing when no notice is shown.
void ClearStatusMessage();
// No notice, as at start-up.
void ResetStatusMessageState();
