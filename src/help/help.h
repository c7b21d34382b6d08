// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer: the pages of one topic of the built-in help text over
// the whole screen, with the screen, text window, attribute and cursor put
// back exactly when the user leaves.
#pragma once

#include "console/help_topic.h"

// Shows the help of topic until Esc or a right click. A call while help is already shown returns at once.
void ShowHelp(HelpTopicId topic = HelpTopicId::basics);

// How the caller's screen is drawn again when the copy kept while help is
// shown is lost (memory short and the scratch file failing). Without one,
// help is not shown when the screen cannot be kept.
void SetHelpRedrawHandler(void (*redraw)());

// For tests: keep the screen in the scratch file, as when memory is short.
void ForceHelpSwapFile(bool force);
// No help running, no redraw handler, no forced swap file: as at start-up.
void ResetHelpState();
