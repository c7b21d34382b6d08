// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up's reading of the settings file, with the first run's scheme choice.
#pragma once

// Puts the settings of the file in force. Without a usable file the user
// chooses a colour scheme first, which writes the file; leaving that choice
// with Esc ends the program with status 1.
void ReadSettings();
