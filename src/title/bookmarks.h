// SPDX-License-Identifier: GPL-3.0-or-later
// The bookmark keys B and F and their menu entries: setting the bookmark at
// the reading position, and going back to it.
#pragma once

// Records the reading position as the bookmark of the loaded Title, writes
// it into the Title file and confirms with a message box; nothing without a
// Title. A file that cannot be written keeps the bookmark in memory alone.
void SetBookmark();
// Moves the reader to the bookmark; nothing without a Title or a bookmark.
void FindBookmark();
