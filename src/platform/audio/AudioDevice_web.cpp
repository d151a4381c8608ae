// The browser's output: SDL's audio device over WebAudio. A page may make sound only once the
// player has touched it, so the output opens paused and starts on the first press; until the
// browser's audio context really runs, nothing counts as pulling, and sounds of the start screen
// are not kept to burst out at the first touch.
#include <SDL.h>
#include <emscripten/emscripten.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SdlAudioOutput.h"

// web/audio.js: brings in what SDL's own JavaScript calls.
extern "C" void sp_audio_helpers();

namespace sp::AudioDevice {

namespace {

// SDL keeps its audio context in Module.SDL2; the page's own touch listener resumes it too
// (iOS's Safari allows that only inside the touch's handler).
// The bodies are JavaScript, which clang-format would break ('===' into '== =').
// clang-format off
EM_JS(void, sp_resume_audio_context, (), {
  var audio = Module['SDL2'] && Module['SDL2'].audioContext;
  if (audio && audio.state === 'suspended') audio.resume();
});
EM_JS(int, sp_audio_context_running, (), {
  var audio = Module['SDL2'] && Module['SDL2'].audioContext;
  return audio && audio.state === 'running' ? 1 : 0;
});
// clang-format on

// False in a browser without WebAudio.
bool StartAudio() { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

}  // namespace

int Open(int preferredRate, Pull pull, void* user) {
  Close();
  sp_audio_helpers();
  // 1024 frames: WebAudio's script processor wants a power of two; 21 ms at 48 kHz.
  return SdlAudioOutput::Open(preferredRate, 1024, pull, user, StartAudio);
}

void Start() { SdlAudioOutput::Unpause(); }

void Resume() {
  if (!SdlAudioOutput::IsOpen()) return;
  SdlAudioOutput::Unpause();
  sp_resume_audio_context();
}

void Close() { SdlAudioOutput::Close(); }

bool IsOpen() { return SdlAudioOutput::IsOpen(); }

bool Pulling() { return SdlAudioOutput::IsOpen() && sp_audio_context_running(); }

}  // namespace sp::AudioDevice
