// SPDX-License-Identifier: GPL-3.0-or-later
// Looks for sound output the way the speech synthesiser's audio library
// does: the sound servers first, then the kernel's devices.
#include "platform/audio_output.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

bool IsSocket(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool IsCharacterDevice(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

std::string RuntimeDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/') return runtime;
  return "/run/user/" + std::to_string(getuid());
}

// ALSA names its playback devices pcmC<card>D<device>p.
bool AlsaPlaybackDevice() {
  DIR* folder = opendir("/dev/snd");
  if (!folder) return false;
  bool found = false;
  while (dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    if (name.size() > 4 && name.compare(0, 4, "pcmC") == 0 && name.back() == 'p' &&
        IsCharacterDevice("/dev/snd/" + name)) {
      found = true;
      break;
    }
  }
  closedir(folder);
  return found;
}

}  // namespace

bool AudioOutputPresent() {
  const char* server = std::getenv("PULSE_SERVER");
  if (server && *server) return true;
  std::string runtime = RuntimeDirectory();
  if (IsSocket(runtime + "/pulse/native") || IsSocket(runtime + "/pipewire-0")) return true;
  return AlsaPlaybackDevice() || IsCharacterDevice("/dev/dsp");
}
