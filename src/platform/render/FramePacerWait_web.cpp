#include "platform/render/FramePacer.h"

namespace sp {

// The page's frame clock spaces the frames: the program returns to it between frames.
void FramePacer::WaitBeforePresent(double) {}

}  // namespace sp
