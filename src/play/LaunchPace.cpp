#include "play/LaunchPace.h"

namespace sp {

namespace {
// The quiet seconds add up frame by frame: ninety frames of 1/30 must make the 3 seconds.
constexpr double kSlack = 1e-6;
}  // namespace

void LaunchPace::Step(bool launching, size_t joined, bool held, float seconds) {
  if (!launching) {
    *this = LaunchPace();
    return;
  }
  if (!launching_ || joined > joined_) {
    quiet_ = 0;  // the launch's first frame, or an ally has just joined
  } else {
    quiet_ += seconds;
  }
  launching_ = true;
  joined_ = joined;
  if (quiet_ + kSlack >= kQuietSeconds) byItself_ = true;  // and so to the end of the launch
  framesPerDraw_ = held || byItself_ ? kFastFrames : 1;
}

double LaunchPace::WallSeconds(int frames, const std::vector<int>& joinFrames, float dt) {
  LaunchPace pace;
  size_t joined = 0;
  size_t next = 0;  // the next join of joinFrames
  double wall = 0;
  for (int frame = 0; frame <= frames; ++frame) {
    // The launch's first frame is the release's own, drawn as the release is; each later frame
    // costs its share of the drawn frame it is run in.
    if (frame > 0) wall += static_cast<double>(dt) / pace.FramesPerDraw();
    while (next < joinFrames.size() && joinFrames[next] <= frame) ++joined, ++next;
    pace.Step(true, joined, false, dt);
  }
  return wall;
}

}  // namespace sp
