// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the bookmark into the loaded Title's file.
#include "title/bookmark_file.h"

#include <cstdint>

#include "title/title_store.h"

WriteAtResult StoreBookmark(int segment, int word) {
  if (!titleOpen) return WriteAtResult::notOpened;
  titleStore.bookmarkSegment = segment;
  titleStore.bookmarkWord = word;
  // The file is reached by the path it was loaded from, not by the chosen
  // name, which the chooser clears when it is left without a choice. The
  // read stream stays open and unmoved for the block caches.
  uint8_t bytes[bookmarkSize] = {static_cast<uint8_t>(segment), static_cast<uint8_t>(segment >> 8),
                                 static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
  return WriteBytesAt(titleStore.file, titleStore.path, bookmarkOffset, bytes, sizeof bytes);
}
