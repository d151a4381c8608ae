#include "platform/audio/SdlAudioOutput.h"

#include <SDL.h>

namespace sp::SdlAudioOutput {

namespace {

SDL_AudioDeviceID gDevice = 0;
AudioDevice::Pull gPull = nullptr;
void* gUser = nullptr;
bool gOwnsSubsystem = false;

void SDLCALL Callback(void*, Uint8* stream, int bytes) {
  gPull(gUser, reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

int Open(int preferredRate, int samples, AudioDevice::Pull pull, void* user, bool (*startAudio)()) {
  Close();
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (!startAudio()) return 0;  // no driver that works here
    gOwnsSubsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = preferredRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(samples);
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

void Unpause() {
  if (gDevice) SDL_PauseAudioDevice(gDevice, 0);
}

void Close() {
  if (gDevice) SDL_CloseAudioDevice(gDevice);  // waits for a callback under way to return
  gDevice = 0;
  gPull = nullptr;
  gUser = nullptr;
  if (gOwnsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gOwnsSubsystem = false;
}

bool IsOpen() { return gDevice != 0; }

}  // namespace sp::SdlAudioOutput
