// SPDX-License-Identifier: GPL-3.0-or-later
// libzip, libxml2, SQLite and ICU, opened when a command first needs them.
#pragma once

#include <string>

// Opens the four libraries now; false, with the reason, when one is
// missing. Every call into them opens its library as well, so this is only
// for a command that would rather fail with a message before it starts.
bool OpenFormatLibraries(std::string& problem);
