// The desktop's (and the phones') output, through SDL's audio device with a callback.
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/audio/SdlAudioOutput.h"

namespace sp::AudioDevice {

namespace {

bool gStarted = false;

// Some systems' sound libraries (ALSA without a card, say) print their own complaints while SDL
// looks for an output. No output is no error here, and the game's stderr keeps to one line an
// error, so theirs go to /dev/null while the output is being found.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Whether the kernel knows a sound card; where there is no ALSA at all, the file is not there
// either.
bool AnySoundCard() {
  std::ifstream cards("/proc/asound/cards");
  if (!cards) return false;
  std::string first;
  std::getline(cards, first);
  return !first.empty() && first.find("no soundcards") == std::string::npos;
}

// Starts SDL's audio with the first driver that works. Without a sound card only a sound server
// can play anything: then only those are tried, since SDL's ALSA (and sndio over it) would spend a
// tenth of a second of the start finding out there is nothing, and leak on the way. A driver
// chosen with SDL_AUDIODRIVER is left to SDL.
bool InitAudio() {
  if (SDL_GetHint(SDL_HINT_AUDIODRIVER) || AnySoundCard()) return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const char* name = SDL_GetAudioDriver(i);
    if (std::strcmp(name, "pulseaudio") && std::strcmp(name, "pipewire") && std::strcmp(name, "jack"))
      continue;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, name);
    const bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    if (ok) return true;
  }
  return false;
}

}  // namespace

int Open(int preferredRate, Pull pull, void* user) {
  Close();
  QuietStderr quiet;
  // 512 frames: about 11 ms at 48 kHz, short enough that a pop lands on its hit.
  return SdlAudioOutput::Open(preferredRate, 512, pull, user, InitAudio);
}

void Start() {
  if (!SdlAudioOutput::IsOpen()) return;
  SdlAudioOutput::Unpause();
  gStarted = true;
}

void Resume() { Start(); }

void Close() {
  SdlAudioOutput::Close();
  gStarted = false;
}

bool IsOpen() { return SdlAudioOutput::IsOpen(); }

bool Pulling() { return gStarted; }

}  // namespace sp::AudioDevice
