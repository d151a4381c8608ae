/*
 * Turns a vibration type into a length in milliseconds and hands it to the platform, keeping no
 * state between calls.
 */
#include "services/DeviceFunc.h"

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"

namespace sp {

SP_REGISTER_COMPONENT(DeviceFunc);

void DeviceFunc::Vibrate(VibrateType vibrateType) {
  Log::Call("Vibrate", vibrateType);
  if (!App::SupportsVibration()) return;
  int milliseconds = 0;
  switch (vibrateType) {
    case VibrateType::Long:
      milliseconds = kLongMilliseconds;
      break;
    case VibrateType::Short:
      milliseconds = kShortMilliseconds;
      break;
    default:
      // Returning here keeps a zero length from reaching App::Vibrate.
      return;
  }
  App::Vibrate(milliseconds);
}

}  // namespace sp
