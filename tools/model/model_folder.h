// SPDX-License-Identifier: GPL-3.0-or-later
// The folder of a model that `qvtool model fetch` (or another of the hub's
// clients) put in the hub's cache.
#pragma once

#include <string>

// The snapshot folder of the commit refs/main names, for a model by its
// hub name ("ORG/NAME"). False when it is not there, with a message that
// names the command that fetches it.
bool FindModelFolder(const std::string& name, std::string& folder, std::string& problem);
