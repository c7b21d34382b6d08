// SPDX-License-Identifier: GPL-3.0-or-later
// The bookmark of the loaded Title: kept in the Title store and written into
// the Title file itself, so that it is there on the next load.
#pragma once

#include "platform/files.h"

// The bookmark's two 16-bit numbers in the Title file, low byte first.
constexpr int bookmarkOffset = 66;
constexpr int bookmarkSize = 4;

// Makes (segment, word) the bookmark of the loaded Title and writes it into
// its file at bookmarkOffset, touching no other byte. Whatever becomes of the
// write, the store holds the bookmark for as long as the Title stays loaded.
// notOpened, and nothing changes, when no Title is open.
WriteAtResult StoreBookmark(int segment, int word);
