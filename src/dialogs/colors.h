// SPDX-License-Identifier: GPL-3.0-or-later
// The colour schemes: the choice of a preset scheme, the customising screen
// with its live sample, and the reset that puts a choice in force and saves it.
#pragma once

// The colour screens' state as at start-up.
void ResetColorsState();

// The scheme choice: a preset's texts copied over the attribute texts, or
// the customising screen (choice 5, while it is not already open beneath).
// False when it was left with Esc before any scheme existed: the program
// cannot go on without colours.
bool ChooseColorScheme();
// The scheme choice put in force and saved. False as ChooseColorScheme.
bool ResetColors();
// Edits the five attribute texts with a live sample: F4 puts them in force
// and saves them, Esc puts back the texts and the attributes it opened on,
// F3 offers the schemes. False as ChooseColorScheme.
bool CustomizeColors();
