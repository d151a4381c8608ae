/*
 * Loops on the calling thread, timing frames with a monotonic clock, until the callback returns
 * false.
 */
#include "platform/app/FrameDriver.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace sp::FrameDriver {

void Run(std::function<bool(float seconds)> frame, std::function<void()> finish, bool /*unpaced*/) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  float seconds = 1.0f / 30;
  while (frame(seconds)) {
    auto now = Clock::now();
    // A 2 s stall is handed on as 0.1 s; the 0.0001 s floor keeps the step above zero.
    seconds = std::clamp(std::chrono::duration<float>(now - last).count(), 1e-4f, kLongestFrame);
    last = now;
  }
  finish();
}

void WaitBeforePresent(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace sp::FrameDriver
