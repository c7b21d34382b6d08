// SPDX-License-Identifier: GPL-3.0-or-later
// The UNHIDE/HIDE dialog: each information box below the text is hidden or
// shown again while the dialog stays open over the screen.
#pragma once

// Runs until Esc, the right button or a click outside; always 0.
int RunHideDialog();
