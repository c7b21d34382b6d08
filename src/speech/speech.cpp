// SPDX-License-Identifier: GPL-3.0-or-later
// The speech child: checked for and started on request, ended by the next
// request or a stop; the reader never waits for it.
#include "speech/speech.h"

#include "platform/module_reset.h"
#include "platform/audio_output.h"
#include "platform/child_process.h"
#include "speech/speech_text.h"
#include "speech/voices.h"

namespace {

int speechPid = 0;

}  // namespace

std::vector<std::string> SpeechArguments(const std::string& voice, int wordsPerMinute) {
  return {speechProgram, "-v", voice, "-s", std::to_string(wordsPerMinute), "-b", "1", "--stdin"};
}

SpeechOutcome Speak(std::string_view language, const std::string& text, int wordsPerMinute) {
  StopSpeech();
  std::string program = FindOnPath(speechProgram);
  if (program.empty()) return SpeechOutcome::noProgram;
  if (!AudioOutputPresent()) return SpeechOutcome::noAudio;
  std::string voice = VoiceForLanguage(language);
  if (voice.empty()) return SpeechOutcome::noVoice;
  if (!HasWordsToSay(text)) return SpeechOutcome::nothingToSay;
  int pid = StartChild(program, SpeechArguments(voice, wordsPerMinute), text);
  if (pid < 0) return SpeechOutcome::notStarted;
  speechPid = pid;
  return SpeechOutcome::speaking;
}

void StopSpeech() {
  // A child killed before is reaped here once it has gone.
  if (speechPid == 0) {
    ReapChildren();
    return;
  }
  EndChild(speechPid);
  speechPid = 0;
}

bool Speaking() {
  if (speechPid != 0 && !ChildRunning(speechPid)) speechPid = 0;
  return speechPid != 0;
}

int SpeechProcess() { return Speaking() ? speechPid : 0; }

void ResetSpeechState() { StopSpeech(); }
QV_RESET_ENTRY constexpr ModuleReset speechReset{2, ResetSpeechState};
