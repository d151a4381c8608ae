#pragma once
// When to present the next frame, from the target frame rate and the vertical-sync count (the
// two settings of the game clock). With vertical sync on, the swap itself waits for the screen
// and the target frame rate is not used. With it off and a target set, frames are spaced
// 1/target seconds apart on a steady grid; a frame that runs late starts a new grid instead of
// rushing to catch up. With neither, frames run as fast as they are made.
// Plain arithmetic on times the caller gives, so it is tested without a clock.

namespace sp {

class FramePacer {
 public:
  // Takes the settings; returns true when the swap interval changed (the window applies it).
  bool Configure(int targetFrameRate, int vSyncCount);
  // The swap interval for the vertical-sync count: 0 off, n = every n-th refresh.
  int swapInterval() const { return swapInterval_; }

  // How long to wait, in seconds, before presenting a frame whose work ended at `now`.
  double DelayBeforePresent(double now);
  // Holds the frame for `seconds` before it is shown. In the browser the page's frame clock does
  // the waiting, and this returns at once (FramePacerWait_web.cpp).
  static void WaitBeforePresent(double seconds);

 private:
  int targetFrameRate_ = -1;
  int swapInterval_ = 1;
  double nextDeadline_ = -1;  // when the next frame is due; negative before the first
};

}  // namespace sp
