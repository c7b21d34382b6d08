// SPDX-License-Identifier: GPL-3.0-or-later
// Where everything sits on the 80 x 25 screen, and the small drawing
// operations every screen of the reader uses.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

// Built in until the settings give others: the colours of the first colour
// scheme, with regular text light grey on blue.
struct DisplayAttributes {
  int borderLines = 27;
  int regularBackground = 1;  // regularText / 16
  int primaryHighlight = 62;
  int regularText = 23;
  int titleBars = 79;
  int secondaryHighlight = 126;
};

extern DisplayAttributes displayAttributes;
extern bool titleBarsOn;
// The attributes in force and the title bars as at start-up.
void ResetScreenState();

// Selects regularText, with its background re-applied when it has one.
void SelectRegularText();

void DrawFrame();
// A title of nullptr draws the box alone.
void DrawBox(const Rect& box, int attribute, const char* title);
void ClearRow(int row);
void CentreText(int row, const std::string& text);
void RecolourRow(int row, int attribute);
void TrimTrailingSpaces(std::string& text);
void TrimTrailingSpaces(char* text);
void ShowLocation();
void ShowWorking();
// A dialog's box: the rectangle cleared in the regular attribute, the box
// drawn round it in borderLines with its title; regularText is left current.
void OpenDialogBox(const Rect& box, const char* title);
// Clears the rectangle in the current attribute, leaving the full-screen
// window current.
void ClearRectangle(const Rect& rect);
// Stores text cell by cell from (column, row) in the current attribute, cut
// at the right edge: Title text is shown as it stands, control characters
// included, and never moves the cursor, wraps or scrolls.
void WriteLiteral(int column, int row, std::string_view text);
