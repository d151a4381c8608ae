#pragma once
// The device's own hardware that SDL does not reach: the vibrator. Engine-internal: the game
// asks App, which records every call and applies its overrides first.

namespace sp::Device {

// Whether the device has a vibrator this build can drive.
bool HasVibrator();
// Runs the vibrator for `milliseconds`; nothing where there is none.
void Vibrate(int milliseconds);

}  // namespace sp::Device
