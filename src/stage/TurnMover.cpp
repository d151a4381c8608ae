#include "stage/TurnMover.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace sp {

SP_REGISTER_COMPONENT(TurnMover);

void TurnMover::AuthoredFields(Fields& f) {
  f.Group("Setting", [&] {
    f.Field("spinSpeed", Setting.spinSpeed);
    f.Field("fromAngle", Setting.fromAngle);
    f.Field("toAngle", Setting.toAngle);
    f.Field("turnTime", Setting.turnTime);
    f.Field("wait", Setting.wait);
    f.Field("phase", Setting.phase);
    f.Field("easeType", Setting.easeType);
  });
}

float TurnMover::Angle(float seconds) const {
  const float t0 = seconds + Setting.phase;
  if (Setting.spinSpeed != 0) return std::fmod(Setting.spinSpeed * t0, 360.0f);
  const float turn = std::max(0.0f, Setting.turnTime), wait = std::max(0.0f, Setting.wait);
  const float period = 2 * (turn + wait);
  if (!(turn > 0)) return Setting.fromAngle;
  float t = std::fmod(t0, period);
  if (t < 0) t += period;
  float u;
  if (t < wait) {
    u = 0;
  } else if (t < wait + turn) {
    u = SystemFunc::EaseFraction(Setting.easeType, t - wait, turn);
  } else if (t < 2 * wait + turn) {
    u = 1;
  } else {
    u = 1 - SystemFunc::EaseFraction(Setting.easeType, t - 2 * wait - turn, turn);
  }
  return Setting.fromAngle + (Setting.toAngle - Setting.fromAngle) * u;
}

void TurnMover::Begin() { start_ = transform().localRotation(); }

void TurnMover::Place(float seconds) {
  // About the object's own up axis, as the toolkit's spin turns it.
  transform().SetLocalRotation(start_ * Quaternion::Euler({0, Angle(seconds), 0}));
}

}  // namespace sp
