// SPDX-License-Identifier: GPL-3.0-or-later
// The globals table of docs/architecture.md against the extern declarations
// of the files under src/.
#pragma once

#include <filesystem>
#include <vector>

#include "architecture_table.h"

// Prints each fault, naming the file and line or the table row, and returns
// their number: an extern the table does not list or lists under another
// file, a name the table lists where no such extern is declared, and a row
// whose file is missing or lies in another layer than the row says.
// Constant tables (extern const) are not state and are not listed.
int CheckGlobals(const std::filesystem::path& root, const std::filesystem::path& document,
                 const std::vector<Layer>& layers);
