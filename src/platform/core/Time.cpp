/*
 * Keeps one static clock that BeginFrame advances and the getters read. Scaled and unscaled time
 * run side by side, and the scale affects only the first. Pacing settings share the struct, but
 * BeginFrame leaves them alone.
 */
#include "platform/core/Time.h"

namespace sp::Time {

namespace {
struct Clock {
  float delta = 0, unscaledDelta = 0, scale = 1;
  double time = 0, unscaledTime = 0;
  uint64_t frames = 0;
  int targetFrameRate = -1, vSync = 1;
  int framesPerDraw = 1;
};
Clock& C() {
  static Clock c;
  return c;
}
}  // namespace

float DeltaTime() { return C().delta; }
float UnscaledDeltaTime() { return C().unscaledDelta; }
double GetTime() { return C().time; }
float TimeAsFloat() { return static_cast<float>(C().time); }
double UnscaledTime() { return C().unscaledTime; }
float TimeScale() { return C().scale; }
// A negative scale becomes 0, which halts scaled time only.
void SetTimeScale(float scale) { C().scale = scale < 0 ? 0 : scale; }
uint64_t FrameCount() { return C().frames; }
int TargetFrameRate() { return C().targetFrameRate; }
void SetTargetFrameRate(int fps) { C().targetFrameRate = fps; }
int VSyncCount() { return C().vSync; }
void SetVSyncCount(int count) { C().vSync = count; }
void SetFramesPerDraw(int frames) { C().framesPerDraw = frames < 1 ? 1 : frames; }
int FramesPerDraw() { return C().framesPerDraw; }

void BeginFrame(float unscaledSeconds) {
  Clock& c = C();
  c.unscaledDelta = unscaledSeconds;
  // A scale set mid-frame first counts here, in the next frame: 0.02 s at 0.5 gives 0.01.
  c.delta = unscaledSeconds * c.scale;
  c.time += c.delta;
  c.unscaledTime += unscaledSeconds;
  ++c.frames;
}

void Reset() {
  Clock& c = C();
  int fps = c.targetFrameRate, vs = c.vSync;
  // Puts framesPerDraw back to 1 as well; only the two settings copied above survive.
  c = Clock{};
  c.targetFrameRate = fps;
  c.vSync = vs;
}

// Leaves out the pacing settings, so Restore keeps the current ones.
Saved Save() {
  const Clock& c = C();
  return {c.delta, c.unscaledDelta, c.scale, c.time, c.unscaledTime, c.frames};
}

void Restore(const Saved& saved) {
  Clock& c = C();
  c.delta = saved.delta;
  c.unscaledDelta = saved.unscaledDelta;
  c.scale = saved.scale;
  c.time = saved.time;
  c.unscaledTime = saved.unscaledTime;
  c.frames = saved.frames;
}

void SetTime(double seconds) { C().time = seconds; }

}  // namespace sp::Time
