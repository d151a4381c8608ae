#include "platform/app/Device.h"

// A desktop has no vibrator; the phones' builds drive theirs through their native bridge.

namespace sp::Device {

bool HasVibrator() { return false; }
void Vibrate(int) {}

}  // namespace sp::Device
