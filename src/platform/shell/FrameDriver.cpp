/*
 * Blocks the caller in a loop that hands each frame the previous one's measured duration.
 */
#include "platform/shell/FrameDriver.h"

#include <algorithm>
#include <chrono>

namespace sp::FrameDriver {

void Run(std::function<bool(float seconds)> frame, std::function<void()> finish, bool /*unpaced*/) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  float seconds = 1.0f / 30;
  while (frame(seconds)) {
    auto now = Clock::now();
    // Equal clock readings still give a step above zero, 0.0001; a 2 s stall gives 0.1.
    seconds = std::clamp(std::chrono::duration<float>(now - last).count(), 1e-4f, kLongestFrame);
    last = now;
  }
  finish();
}

}  // namespace sp::FrameDriver
