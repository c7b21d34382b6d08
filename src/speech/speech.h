// SPDX-License-Identifier: GPL-3.0-or-later
// Reading aloud: one espeak-ng child at a time speaks a text in the voice of
// a language, while the reader goes on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

constexpr const char* speechProgram = "espeak-ng";

// What became of a request to speak.
enum class SpeechOutcome {
  speaking,
  nothingToSay,  // no letter or digit in the text
  noProgram,     // espeak-ng is not on PATH
  noAudio,       // nowhere to play sound
  noVoice,       // no voice for the language
  notStarted,    // the child could not be made
};

// The command line for a voice and speed; the text comes on standard input.
std::vector<std::string> SpeechArguments(const std::string& voice, int wordsPerMinute);
// Ends any speech still running, then speaks text (UTF-8) in the voice of
// language (a Title's "from" language, code page 437).
SpeechOutcome Speak(std::string_view language, const std::string& text, int wordsPerMinute);
// Ends the speech, if any; nothing is waited for.
void StopSpeech();
// True while the last text started is still being spoken.
bool Speaking();
// The process id of the speech running, 0 when none; for tests.
int SpeechProcess();
// No speech, as at start-up: any still running is ended.
void ResetSpeechState();
