// SPDX-License-Identifier: GPL-3.0-or-later
// SubRip subtitles (.srt): numbered cues with a start and an end time and
// lines of text, read into paragraphs of their text.
#pragma once

#include <string>
#include <vector>

// A gap between two cues at least this long starts a new paragraph (a scene).
inline constexpr long sceneGapMilliseconds = 5000;

// Each cue's text in order, its lines joined by a blank and its formatting
// tags left out; cue numbers and times dropped. False with the cue and the
// reason when a cue's times are not SubRip times or no cue has text.
bool ReadSubRip(const std::string& text, std::vector<std::string>& paragraphs, std::string& problem);
// True when the text starts as SubRip does: a number line, then a times line.
bool LooksLikeSubRip(const std::string& text);
