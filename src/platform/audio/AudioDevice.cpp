// The desktop's (and the phones') output, through SDL's audio device with a callback.
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace sp::AudioDevice {

namespace {

SDL_AudioDeviceID gDevice = 0;
Pull gPull = nullptr;
void* gUser = nullptr;
bool gOwnsSubsystem = false;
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

void SDLCALL Callback(void*, Uint8* stream, int bytes) {
  gPull(gUser, reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

int Open(int preferredRate, Pull pull, void* user) {
  Close();
  QuietStderr quiet;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (!InitAudio()) return 0;  // no driver that works here
    gOwnsSubsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = preferredRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 11 ms at 48 kHz: short enough that a pop lands on its hit
  want.callback = Callback;
  SDL_AudioSpec have{};
  gPull = pull;
  gUser = user;
  // The rate may differ (the mixer resamples); the format and channels SDL converts for us.
  gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (gDevice == 0) {
    Close();
    return 0;
  }
  return have.freq;
}

void Start() {
  if (!gDevice) return;
  SDL_PauseAudioDevice(gDevice, 0);
  gStarted = true;
}

void Resume() { Start(); }

void Close() {
  if (gDevice) SDL_CloseAudioDevice(gDevice);  // waits for a callback under way to return
  gDevice = 0;
  gStarted = false;
  gPull = nullptr;
  gUser = nullptr;
  if (gOwnsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gOwnsSubsystem = false;
}

bool IsOpen() { return gDevice != 0; }

bool Pulling() { return gStarted; }

}  // namespace sp::AudioDevice
