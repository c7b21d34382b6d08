// SPDX-License-Identifier: GPL-3.0-or-later
// The text a speech synthesiser is given: a segment's words or one word of
// the loaded Title, as the text pane shows them, in UTF-8.
#pragma once

#include <string>
#include <string_view>

// The words of segment n, one blank between two, control characters made
// blanks; empty without a Title or for a segment it does not have. Other
// segments may be fetched on the way: the segment record holds segment n
// afterwards.
std::string SegmentSpeechText(int segment);
// Word n (from 1) of that segment alone; empty when the segment has none.
std::string WordSpeechText(int segment, int word);
// True when text holds a letter or a digit: punctuation alone says nothing.
bool HasWordsToSay(std::string_view text);
