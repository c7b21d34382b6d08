// SPDX-License-Identifier: GPL-3.0-or-later
// Setting and finding the bookmark of the loaded Title.
#include "dialogs/bookmarks.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/module_reset.h"
#include "dialogs/locate.h"
#include "console/reader_state.h"
#include "console/screen.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "console/input.h"
#include "title/bookmark_file.h"
#include "title/bookmark_state.h"
#include "title/title_store.h"

bool bookmarkProblemTold = false;

void ResetBookmarksState() { bookmarkProblemTold = false; }
QV_RESET_ENTRY constexpr ModuleReset bookmarksReset{4, ResetBookmarksState};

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
  if (tell) bookmarkProblemTold = true;
  constexpr Rect usual = {25, 5, 57, 9}, wide = {7, 5, 73, 11};
  const Rect box = tell ? wide : usual;
  SetWindow(fullScreen);
  unsigned char saved[RectBytes(wide)];
  ReadRect(box, saved);
  OpenDialogBox(box, nullptr);
  GotoXY(27, 7);
  WriteText("Bookmark set.  Press any key.");
  if (tell) {
    // Two rows of the box hold the reason with a long path in it.
    std::string message = Utf8ToCp437("bookmark not kept: " + problem);
    const size_t width = static_cast<size_t>(box.right - box.left - 3);
    for (int row = 9; row <= 10 && !message.empty(); ++row) {
      WriteLiteral(box.left + 2, row, message.substr(0, width));
      message.erase(0, std::min(width, message.size()));
    }
  }
  ReadInput();
  WriteRect(box, saved);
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
