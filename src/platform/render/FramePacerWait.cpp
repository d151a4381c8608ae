/*
 * Blocks the calling thread for a frame's delay.
 */
#include <chrono>
#include <thread>

#include "platform/render/FramePacer.h"

namespace sp {

void FramePacer::WaitBeforePresent(double seconds) {
  // Sleep may overrun; DelayBeforePresent's deadline grid then shortens the next delay.
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace sp
