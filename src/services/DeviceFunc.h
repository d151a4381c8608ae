#pragma once
// Makes the phone vibrate briefly or long. It does not look at the player's setting: every
// caller tests MasterData::ConfigClass::vibration first and calls Vibrate only when it is on.

#include <cstdint>

#include "platform/core/TextForm.h"
#include "platform/scene/Component.h"

namespace sp {

class DeviceFunc : public Component {
  SP_COMPONENT(DeviceFunc)
 public:
  enum class VibrateType : int32_t { Short = 0, Long = 1 };

  // Milliseconds of each type.
  static constexpr int kShortMilliseconds = 50;
  static constexpr int kLongMilliseconds = 500;

  // Logs "Vibrate(<type>)" first, on every device; then, if the device can vibrate, makes
  // one device vibration of the type's length. A value outside the enumeration only logs (its
  // number in place of a name).
  static void Vibrate(VibrateType vibrateType);
};

}  // namespace sp

SP_ENUM_NAMES(sp::DeviceFunc::VibrateType, "Short", "Long");
