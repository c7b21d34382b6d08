// SPDX-License-Identifier: GPL-3.0-or-later
// The word search and the root search, with "*" marks for the beginning, the
// end or the inside of a word, and F10 stepping through their hits.
#pragma once

#include <string>
#include <string_view>

// A place in the Title: segment and word, both counted from 1.
struct TextPosition {
  int segment = 0;
  int word = 0;
};

// A place on the text pane: a display line (from 0) and a word's index among
// the blank-separated words of that line (from 1; 0 while not known).
struct LinePosition {
  int line = 0;
  int word = 0;
};

enum MatchMode {
  wholeWord = 0,     // la
  beginsWith = 1,    // la*
  endsWith = 2,      // *la
  containsCore = 3,  // *la*
  anyWord = 4,       // *
};

// Kept from one search to the next, so that F10 can go on with the series.
struct SearchState {
  char searchKind = 'W';   // 'W' word search, 'R' root search
  std::string searchText;  // at most 25 characters, accents folded
  std::string searchCore;  // searchText without its "*" marks
  int matchMode = wholeWord;
  TextPosition searchOrigin;      // where the series began
  LinePosition searchOriginLine;  // the same place on the text pane
  TextPosition resumePosition;    // the next scan goes on after it
  int searchRepeated = 0;         // a scan of the series has ended
  int seriesLoad = -1;            // the Title load the positions belong to
};

extern SearchState searchState;
// The search series and the remembered cursor cell as at start-up.
void ResetWordSearchState();

constexpr int searchTextSize = 25;

// kind 'W' or 'R' starts a new series with the prompt; '?' repeats the last
// search (F10). Nothing happens without a Title.
void SearchCommand(char kind);
// The "Search for:" box; fills searchText, searchCore and matchMode.
void SearchPrompt(const char* title);
// One scan each, from the word after the last hit or the prompt's word.
void WordSearch();
void RootSearch();

// The word without one opening mark in front and without closing marks at
// its end.
std::string StripPunctuation(std::string_view word);
// The few letters whose capital and small forms compare as one.
void FoldAccents(std::string& text);
// The word at the screen cursor as it is shown, punctuation included: up to
// the next blank, at most 25 characters.
std::string TakeScreenWord();
// Sets searchCore and matchMode from searchText.
void ReadSearchMarks();
// Whether candidate (folded) is a hit of the search kept in searchState;
// kind 'R' does not take an empty root for any word.
bool MatchesSearch(std::string_view candidate, char kind);
