// SPDX-License-Identifier: GPL-3.0-or-later
// R and V: the text of the current position spoken; when nothing can be
// spoken, the error beep each time and the reason on row 25 the first time.
#include "shell/speech_keys.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/module_reset.h"
#include "console/reader_state.h"
#include "display/status_message.h"
#include "platform/platform.h"
#include "speech/speech.h"
#include "speech/speech_settings.h"
#include "speech/speech_text.h"
#include "title/title_store.h"

namespace {

// The reasons told already: the missing program and the missing sound
// output once a run, a Title's language once for each Title loaded.
struct SpeechNotices {
  bool programTold = false;
  bool audioTold = false;
  int voiceToldForLoad = -1;
};

SpeechNotices notices;

// The Title's "from" language, within its field.
std::string_view Language() {
  const TitleInfo& info = titleStore.info;
  return std::string_view(info.fromLanguage, strnlen(info.fromLanguage, sizeof info.fromLanguage));
}

std::string LanguageShown() {
  std::string language(Language());
  size_t first = language.find_first_not_of(' ');
  if (first == std::string::npos) return "(none)";
  return language.substr(first, language.find_last_not_of(' ') - first + 1);
}

void TellOnce(bool& told, const std::string& text) {
  if (told) return;
  told = true;
  ShowStatusMessage(text);
}

void SpeakText(const std::string& text) {
  SpeechOutcome outcome = Speak(Language(), text, speechSettings.wordsPerMinute);
  if (outcome == SpeechOutcome::speaking) return;
  Beep();
  switch (outcome) {
    case SpeechOutcome::noProgram:
      TellOnce(notices.programTold, "speech needs the espeak-ng package");
      break;
    case SpeechOutcome::noAudio:
      TellOnce(notices.audioTold, "no audio output");
      break;
    case SpeechOutcome::noVoice: {
      bool told = notices.voiceToldForLoad == titleLoadCount;
      notices.voiceToldForLoad = titleLoadCount;
      TellOnce(told, "no voice for " + LanguageShown());
      break;
    }
    case SpeechOutcome::speaking:
    case SpeechOutcome::nothingToSay:
    case SpeechOutcome::notStarted:
      break;
  }
}

bool PositionReadable() {
  return titleOpen && readerState.currentSegment >= 1 && readerState.currentSegment <= titleStore.segmentCount;
}

// Speaks the current segment, or the current word alone.
void SpeakAtPosition(bool wholeSegment) {
  if (!PositionReadable()) {
    StopSpeech();
    Beep();
    return;
  }
  const ReaderState& state = readerState;
  SpeakText(wholeSegment ? SegmentSpeechText(state.currentSegment)
                         : WordSpeechText(state.currentSegment, state.currentWord));
}

}  // namespace

void ReadSegmentAloud() { SpeakAtPosition(true); }

void SayCurrentWord() { SpeakAtPosition(false); }

void ResetSpeechKeysState() { notices = SpeechNotices{}; }
QV_RESET_ENTRY constexpr ModuleReset speechKeysReset{5, ResetSpeechKeysState};
