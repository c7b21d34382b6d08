// SPDX-License-Identifier: GPL-3.0-or-later
// Setting and finding the bookmark of the loaded Title.
#include "title/bookmarks.h"

#include "dialogs/locate.h"
#include "display/reader_state.h"
#include "display/screen.h"
#include "platform/console.h"
#include "shell/input.h"
#include "title/bookmark_file.h"
#include "title/title.h"

void SetBookmark() {
  if (!titleOpen) return;
  // The box says the same whether or not the file took the bookmark: it is
  // set for as long as the Title stays loaded either way.
  StoreBookmark(readerState.currentSegment, readerState.currentWord);
  constexpr int left = 25, top = 5, right = 57, bottom = 9;
  SetWindow(1, 1, screenColumns, screenRows);
  unsigned char saved[(right - left + 1) * (bottom - top + 1) * 2];
  ReadRect(left, top, right, bottom, saved);
  OpenDialogBox(top, bottom, left, right, nullptr);
  GotoXY(27, 7);
  WriteText("Bookmark set.  Press any key.");
  ReadInput();
  WriteRect(left, top, right, bottom, saved);
}

void FindBookmark() {
  if (!titleOpen || titleStore.bookmarkSegment == 0 || titleStore.bookmarkWord == 0) return;
  GoToLocation(titleStore.bookmarkSegment, titleStore.bookmarkWord);
}
