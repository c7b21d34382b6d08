// SPDX-License-Identifier: GPL-3.0-or-later
// Setting and finding the bookmark of the loaded Title.
#include "title/bookmarks.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include "dialogs/locate.h"
#include "display/reader_state.h"
#include "display/screen.h"

#include "platform/console.h"
#include "platform/cp437.h"
#include "shell/input.h"
#include "title/bookmark_file.h"
#include "title/bookmark_state.h"
#include "title/title.h"

int bookmarkProblemTold = 0;

void ResetBookmarksState() { bookmarkProblemTold = 0; }

namespace {

// Why the bookmark cannot be kept beyond this run, or empty. A Title that
// cannot be written has it kept in the state file; one that was replaced,
// cut short or is no regular file any more only in memory, as that file is
// not the Title that was loaded.
std::string KeepOutsideTheTitle(WriteAtResult written) {
  if (written != WriteAtResult::notOpened && written != WriteAtResult::failed) return "";
  return KeepBookmark(BookmarkStatePath(), IdentifyTitle(titleStore.file, titleStore.path), readerState.currentSegment,
                      readerState.currentWord);
}

}  // namespace

void SetBookmark() {
  if (!titleOpen) return;
  // The bookmark is set for as long as the Title stays loaded whatever
  // becomes of the writes; the box says so, and the first time in a run
  // that it cannot be kept for the next one, says why as well.
  std::string problem = KeepOutsideTheTitle(StoreBookmark(readerState.currentSegment, readerState.currentWord));
  bool tell = !problem.empty() && !bookmarkProblemTold;
  if (tell) bookmarkProblemTold = 1;
  const int left = tell ? 7 : 25, top = 5, right = tell ? 73 : 57, bottom = tell ? 11 : 9;
  SetWindow(1, 1, screenColumns, screenRows);
  unsigned char saved[(73 - 7 + 1) * (11 - 5 + 1) * 2];
  ReadRect(left, top, right, bottom, saved);
  OpenDialogBox(top, bottom, left, right, nullptr);
  GotoXY(27, 7);
  WriteText("Bookmark set.  Press any key.");
  if (tell) {
    // Two rows of the box hold the reason with a long path in it.
    std::string message = Utf8ToCp437("bookmark not kept: " + problem);
    const size_t width = static_cast<size_t>(right - left - 3);
    for (int row = 9; row <= 10 && !message.empty(); ++row) {
      WriteLiteral(left + 2, row, message.substr(0, width));
      message.erase(0, std::min(width, message.size()));
    }
  }
  ReadInput();
  WriteRect(left, top, right, bottom, saved);
}

void FindBookmark() {
  if (!titleOpen || titleStore.bookmarkSegment == 0 || titleStore.bookmarkWord == 0) return;
  GoToLocation(titleStore.bookmarkSegment, titleStore.bookmarkWord);
}

void RecallKeptBookmark() {
  if (!titleOpen) return;
  int segment = 0, word = 0;
  if (!RecallBookmark(BookmarkStatePath(), IdentifyTitle(titleStore.file, titleStore.path), segment, word)) return;
  titleStore.bookmarkSegment = static_cast<uint16_t>(segment);
  titleStore.bookmarkWord = static_cast<uint16_t>(word);
}
