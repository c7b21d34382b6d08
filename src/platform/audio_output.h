// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the machine has somewhere to play sound: a sound server of the
// session, or a playback device of the kernel.
#pragma once

// True when a sound server is named ($PULSE_SERVER) or listens in the
// session's runtime folder (PulseAudio, PipeWire), or an ALSA playback
// device or the OSS device is there.
bool AudioOutputPresent();
