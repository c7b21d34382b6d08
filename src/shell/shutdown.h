// SPDX-License-Identifier: GPL-3.0-or-later
// The orderly shutdown and the break handler, shared by start-up and the
// reading loop.
#pragma once

#include <string>

extern std::string startDirectory;  // current when the program started; current again at the end
// The names start-up records, as before it ran.
void ResetShutdownState();

// "Exiting...", the expander and the Title given back, the starting folder
// current again and a plain screen; then the program ends with status 0.
[[noreturn]] void Shutdown();
// What a break request does before the program ends.
void BreakHandler();
