// SPDX-License-Identifier: GPL-3.0-or-later
// The reading keys that read aloud: R the current segment, V the current
// word, in the voice of the Title's foreign language.
#pragma once

void ReadSegmentAloud();
void SayCurrentWord();
// Which reasons for silence were told, as at start-up: none.
void ResetSpeechKeysState();
