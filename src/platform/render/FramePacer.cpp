#include "platform/render/FramePacer.h"

namespace sp {

bool FramePacer::Configure(int targetFrameRate, int vSyncCount) {
  int interval = vSyncCount > 0 ? (vSyncCount > 4 ? 4 : vSyncCount) : 0;
  if (targetFrameRate != targetFrameRate_) nextDeadline_ = -1;
  targetFrameRate_ = targetFrameRate;
  bool changed = interval != swapInterval_;
  swapInterval_ = interval;
  return changed;
}

double FramePacer::DelayBeforePresent(double now) {
  if (swapInterval_ > 0 || targetFrameRate_ <= 0) {
    nextDeadline_ = -1;
    return 0;
  }
  double period = 1.0 / targetFrameRate_;
  if (nextDeadline_ < 0 || now > nextDeadline_ + period) {
    // The first frame, or one that ran more than a whole frame late: start a new grid.
    nextDeadline_ = now + period;
    return 0;
  }
  double delay = nextDeadline_ > now ? nextDeadline_ - now : 0;
  nextDeadline_ += period;
  return delay;
}

}  // namespace sp
