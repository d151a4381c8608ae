#include <emscripten/emscripten.h>

#include "platform/app/Device.h"

// The Vibration API: Android's Chrome has it; Safari and desktop browsers without a vibrator
// do not (or answer false).

namespace {

// The bodies are JavaScript, which clang-format would break ('===' into '== =').
// clang-format off
EM_JS(int, sp_has_vibrator, (), { return typeof navigator.vibrate === 'function' ? 1 : 0; });
EM_JS(void, sp_vibrate, (int ms), {
  try {
    // Before the player's first touch the browser refuses (and complains in the console).
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    navigator.vibrate(ms);
  } catch (e) {
  }
});
// clang-format on

}  // namespace

namespace sp::Device {

bool HasVibrator() { return sp_has_vibrator() != 0; }
void Vibrate(int milliseconds) {
  if (milliseconds > 0) sp_vibrate(milliseconds);
}

}  // namespace sp::Device
