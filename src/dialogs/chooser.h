// SPDX-License-Identifier: GPL-3.0-or-later
// The Title chooser: the Title files of the Title directory with their
// titles and languages, and the prompt that changes the Title directory.
#pragma once

// Leaves the chosen file in titleFileName, or titleFileName empty when the
// user left without a choice. A loaded Title stays usable throughout.
void ChooseTitle();
// Asks for a new Title directory; an invalid one leaves the old one current.
void PromptTitleDirectory();
