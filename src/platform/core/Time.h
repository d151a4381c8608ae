#pragma once
// The game clock. Delta time and the game time are scaled by the time scale; unscaled time runs
// at wall-clock speed (or at the fixed frame time when headless). The frame loop advances it.

#include <cstdint>

namespace sp::Time {

// Scaled seconds of the current frame.
float DeltaTime();
// Unscaled seconds of the current frame.
float UnscaledDeltaTime();
// Scaled seconds since start, as of the current frame.
double GetTime();
float TimeAsFloat();
double UnscaledTime();
float TimeScale();
void SetTimeScale(float scale);
// Frames begun since start (the first frame is 1).
uint64_t FrameCount();

// Frame pacing settings: the target frame rate (−1 for none) and the vertical-sync count.
int TargetFrameRate();
void SetTargetFrameRate(int fps);
int VSyncCount();
void SetVSyncCount(int count);
// Fast-forward: how many game frames the frame driver runs for each frame it draws (1, the
// default: every frame is drawn). The game asks for it; a drawn, paced run honours it, a
// headless run never does. Every game frame keeps its own fixed time step, so the frames, their
// events and their sounds stay the same and only the wall clock runs shorter. Below 1 counts as 1.
void SetFramesPerDraw(int frames);
int FramesPerDraw();

// Used by the frame loop: begin a frame that lasted `unscaledSeconds`.
void BeginFrame(float unscaledSeconds);
// Puts the clock back to its start state (tests, a new engine).
void Reset();

// The whole clock, so that a simulation run beside the game (Sandbox) can put it back as it was.
struct Saved {
  float delta = 0, unscaledDelta = 0, scale = 1;
  double time = 0, unscaledTime = 0;
  uint64_t frames = 0;
};
Saved Save();
void Restore(const Saved& saved);
// Sets the scaled game time (seconds), as a simulation that mirrors a moment of the game needs.
void SetTime(double seconds);

}  // namespace sp::Time
