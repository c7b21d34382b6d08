// SPDX-License-Identifier: GPL-3.0-or-later
// The Title chooser: the Title files of the Title directory with their
// titles and languages, and the prompt that changes the Title directory.
#pragma once

#include <string>

extern std::string titleDirectory;    // the folder the chooser lists
extern std::string titleFileName;     // the chosen file, relative to titleDirectory
extern std::string programDirectory;  // the folder of the running program

// Leaves the chosen file in titleFileName, or titleFileName empty when the
// user left without a choice. A loaded Title stays usable throughout.
void ChooseTitle();
// Asks for a new Title directory; an invalid one leaves the old one current.
void PromptTitleDirectory();
// The folders and the chosen name as at start-up.
void ResetChooserState();
