// The browser's output: an AudioWorklet (web/audio.js) that asks the page for frames as its short
// queue runs down; the page's thread renders them here with the mixer. A page may make sound only
// once the player has touched it, so the browser's audio context waits for a press; until it
// really runs, nothing counts as pulling, and sounds of the start screen are not kept to burst out
// at the first touch.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/audio/AudioDevice.h"

extern "C" {
int sp_audio_open(int rate, int frames);
void sp_audio_resume();
int sp_audio_running();
void sp_audio_close();
}

namespace sp::AudioDevice {

namespace {

// The worklet's queue starts at 1024 frames (21 ms at 48 kHz) and grows by itself should the
// page's thread keep it waiting.
constexpr int kQueueFrames = 1024;
constexpr int kMostFrames = 8192;  // the most one request asks for

AudioDevice::Pull gPull = nullptr;
void* gUser = nullptr;
bool gOpen = false;
bool gStarted = false;
std::vector<float> gBlock;

}  // namespace

int Open(int preferredRate, Pull pull, void* user) {
  Close();
  gBlock.assign(2 * kMostFrames, 0.0f);
  const int rate = sp_audio_open(preferredRate, kQueueFrames);
  if (rate <= 0) return 0;  // no WebAudio, or no worklets
  gPull = pull;
  gUser = user;
  gOpen = true;
  return rate;
}

void Start() { gStarted = gOpen; }

void Resume() {
  if (gOpen) sp_audio_resume();
}

void Close() {
  if (gOpen) sp_audio_close();
  gOpen = gStarted = false;
  gPull = nullptr;
  gUser = nullptr;
}

bool IsOpen() { return gOpen; }

bool Pulling() { return gOpen && gStarted && sp_audio_running(); }

}  // namespace sp::AudioDevice

// The worklet's request: `frames` stereo frames, rendered now; the page copies them out before
// the next call.
extern "C" EMSCRIPTEN_KEEPALIVE float* sp_audio_render(int frames) {
  using namespace sp::AudioDevice;
  if (frames > kMostFrames) frames = kMostFrames;
  if (gPull && gStarted) {
    gPull(gUser, gBlock.data(), frames);
  } else {
    std::fill(gBlock.begin(), gBlock.begin() + 2 * frames, 0.0f);
  }
  return gBlock.data();
}
