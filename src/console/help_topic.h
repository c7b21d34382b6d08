// SPDX-License-Identifier: GPL-3.0-or-later
// The topics of the built-in help, in the order the help text holds them.
// A box with its own help names its topic here; the topic's pages are its
// row of the help text's table.
#pragma once

enum class HelpTopicId {
  none,  // F1 is passed to the caller like any other key
  basics,
  getNewFile,
  keyRepeatSpeed,
  mouseSpeed,
  thisProgram,
  changeColors,
  resetColors,
  titleNames,
  unhideHide,
  wordCursor,
  phraseHighlight,
  setBookmark,
  findBookmark,
  wordSearch,
  rootSearch,
  locateSegment,
  help,
  quit,
  welcome,
  segmentHighlight,
  speechSpeed,
  viewWordStatus,
  titleStatistics,
};
