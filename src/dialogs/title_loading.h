// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a Title for the reader: the loading screen with its indicator,
// the messages of a load that fails, and closing a Title with what the
// reading screen keeps of it.
#pragma once

// The next of the loading indicator's four characters; it carries over from
// one load to the next.
extern int loadingSpinnerStep;
// The loading indicator as at start-up.
void ResetLoadingState();

// Loads the Title named by titleFileName (in titleDirectory); 1 when it is
// loaded, 0 when it could not be (the message was shown, a key pressed). A
// damaged block ends the program with "fatal error during expansion", the
// file's path and the block's place.
int LoadTitle();
// Closes the Title and forgets the reading position and the notes list;
// nothing when no Title is open.
void CloseTitle();
