#pragma once
// One turn of the frame driver: one game frame, drawn; or, while the game asks to fast-forward
// (Time::FramesPerDraw above 1), that many game frames of which only the last is drawn. Each
// fast-forwarded frame lasts one fixed step, so the game's frames, events and sounds are those
// of a run that draws them all; only the wall clock runs shorter. A frame with a screenshot due,
// the last frame of the run, and a frame after which the game asks for fewer are drawn at once.
// Main thread only.

#include <cstdint>
#include <optional>

namespace sp {

class Scene;

namespace FrameBatch {

struct Settings {
  std::optional<float> fixedDt;   // every frame lasts this (replays, recordings, screenshots)
  bool fastForward = true;        // false: one frame a turn, whatever the game asks (headless)
  std::optional<int64_t> frames;  // the run stops after this many frames
};

// Runs one turn that began `seconds` (wall time) after the previous one; `count` is the frames
// run so far and grows by each frame run. False once the run is over (--frames reached, or the
// game asked to quit).
bool Turn(Scene& scene, float seconds, const Settings& settings, int64_t& count);

}  // namespace FrameBatch
}  // namespace sp
