#pragma once
// How fast a launch plays on the wall clock. A launch the player is only watching plays faster:
// five game frames to each frame drawn while a finger is held during it, and by itself, to its
// end, once kQuietSeconds have passed since it began or since its last join, whichever is later
// (walls and crates do not restart the count). Outside a launch every frame is drawn. Only the wall clock
// changes: the game's frames, their time step and everything in them stay as they are
// (Time::SetFramesPerDraw).
//
// Stepped once a frame, after the frame's routines, with what the frame left behind. The play
// screen's sign steps it for the game; the stage solver steps it over a simulated launch to tell
// how long the player waits.

#include <cstddef>
#include <vector>

namespace sp {

class LaunchPace {
 public:
  static constexpr int kFastFrames = 5;         // game frames to a drawn frame when fast
  static constexpr double kQuietSeconds = 3.0;  // of the game clock

  // One frame: `launching` while a launch is under way, `joined` the followers so far, `held`
  // whether a finger is down, `seconds` the frame's game time.
  void Step(bool launching, size_t joined, bool held, float seconds);
  // Game frames to a drawn frame from now: kFastFrames or 1.
  int FramesPerDraw() const { return framesPerDraw_; }
  bool Fast() const { return framesPerDraw_ > 1; }

  // The wall-clock seconds a launch of `frames` game frames of `dt` seconds takes when nobody
  // touches the screen, `joinFrames` being the frames (0 for the launch's own first frame, then
  // 1 … frames) in which allies joined, in order.
  static double WallSeconds(int frames, const std::vector<int>& joinFrames, float dt);

 private:
  bool launching_ = false;
  size_t joined_ = 0;
  double quiet_ = 0;       // game seconds since the launch began or its last join
  bool byItself_ = false;  // the quiet spell has passed: fast to the end of the launch
  int framesPerDraw_ = 1;
};

}  // namespace sp
