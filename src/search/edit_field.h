// The one-line input field every dialog uses for text and numbers.
#pragma once

#include <string>

// Switches of the next EditField call.
extern int searchFieldMode;
extern int exitOnF3;
extern int exitOnF4;
extern int exitOnF10;
extern int digitReplaces;

// Edits text in place at (column, row) with room for width characters.
void EditField(std::string& text, int row, int column, int width);
