// The browser's output: SDL's audio device over WebAudio. A page may make sound only once the
// player has touched it, so the output opens paused and starts on the first press; until the
// browser's audio context really runs, nothing counts as pulling, and sounds of the start screen
// are not kept to burst out at the first touch.
#include <SDL.h>
#include <emscripten/emscripten.h>

#include "platform/audio/AudioDevice.h"

// web/audio.js: brings in what SDL's own JavaScript calls.
extern "C" void sp_audio_helpers();

namespace sp::AudioDevice {

namespace {

SDL_AudioDeviceID gDevice = 0;
Pull gPull = nullptr;
void* gUser = nullptr;
bool gOwnsSubsystem = false;

// SDL keeps its audio context in Module.SDL2; the page's own touch listener resumes it too
// (iOS's Safari allows that only inside the touch's handler).
EM_JS(void, sp_resume_audio_context, (), {
  var audio = Module['SDL2'] && Module['SDL2'].audioContext;
  if (audio && audio.state === 'suspended') audio.resume();
});
EM_JS(int, sp_audio_context_running, (), {
  var audio = Module['SDL2'] && Module['SDL2'].audioContext;
  return audio && audio.state === 'running' ? 1 : 0;
});

void SDLCALL Callback(void*, Uint8* stream, int bytes) {
  gPull(gUser, reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

int Open(int preferredRate, Pull pull, void* user) {
  Close();
  sp_audio_helpers();
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;  // a browser without WebAudio
    gOwnsSubsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = preferredRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // WebAudio's script processor wants a power of two; 21 ms at 48 kHz
  want.callback = Callback;
  SDL_AudioSpec have{};
  gPull = pull;
  gUser = user;
  gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (gDevice == 0) {
    Close();
    return 0;
  }
  return have.freq;
}

void Start() {
  if (gDevice) SDL_PauseAudioDevice(gDevice, 0);
}

void Resume() {
  if (!gDevice) return;
  SDL_PauseAudioDevice(gDevice, 0);
  sp_resume_audio_context();
}

void Close() {
  if (gDevice) SDL_CloseAudioDevice(gDevice);
  gDevice = 0;
  gPull = nullptr;
  gUser = nullptr;
  if (gOwnsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gOwnsSubsystem = false;
}

bool IsOpen() { return gDevice != 0; }

bool Pulling() { return gDevice != 0 && sp_audio_context_running(); }

}  // namespace sp::AudioDevice
