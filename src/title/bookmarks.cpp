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
  constexpr Rect box = {25, 5, 57, 9};
  SetWindow(fullScreen);
  unsigned char saved[RectBytes(box)];
  ReadRect(box, saved);
  OpenDialogBox(box, nullptr);
  GotoXY(27, 7);
  WriteText("Bookmark set.  Press any key.");
  ReadInput();
  WriteRect(box, saved);
}

void FindBookmark() {
  if (!titleOpen || titleStore.bookmarkSegment == 0 || titleStore.bookmarkWord == 0) return;
  GoToLocation(titleStore.bookmarkSegment, titleStore.bookmarkWord);
}
