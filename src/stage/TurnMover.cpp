/*
 * Begin keeps the authored local rotation, and Place sets that rotation times a fresh yaw from
 * Angle, so nothing is added to the last frame's turn.
 */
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
  const float t = seconds + Setting.phase;
  // A nonzero spin overrides the swing fields; fmod keeps the sign, so -90 for 5 seconds gives
  // -450, then -90.
  if (Setting.spinSpeed != 0) return std::fmod(Setting.spinSpeed * t, 360.0f);
  const float u = ThereAndBack(t, Setting.wait, Setting.turnTime, Setting.wait, Setting.easeType);
  // From -30 to 90, u = 0.5 gives 30; with a turnTime of 0, u stays 0 and holds fromAngle.
  return Setting.fromAngle + (Setting.toAngle - Setting.fromAngle) * u;
}

void TurnMover::Begin() { start_ = transform().localRotation(); }

void TurnMover::Place(float seconds) {
  // About the object's own up axis, as the toolkit's spin turns it.
  transform().SetLocalRotation(start_ * Quaternion::Euler({0, Angle(seconds), 0}));
}

}  // namespace sp
