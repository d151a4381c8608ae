/*
 * Begin fixes the curve's control points once from the authored local placement, and Place then
 * sets the position from the clock alone, through Fraction, so no error builds up from frame to
 * frame.
 */
#include "stage/PathMover.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/CharacterController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace sp {

SP_REGISTER_COMPONENT(PathMover);

void PathMover::AuthoredFields(Fields& f) {
  f.Group("Setting", [&] {
    f.Field("points", Setting.points);
    f.Field("moveTime", Setting.moveTime);
    f.Field("waitStart", Setting.waitStart);
    f.Field("waitEnd", Setting.waitEnd);
    f.Field("phase", Setting.phase);
    f.Field("easeType", Setting.easeType);
  });
}

float PathMover::Period() const {
  // Negative times count as 0, as in ThereAndBack: moveTime 2, waitStart 1 and waitEnd -1 give 5.
  return 2 * std::max(0.0f, Setting.moveTime) + std::max(0.0f, Setting.waitStart) +
         std::max(0.0f, Setting.waitEnd);
}

float PathMover::Fraction(float seconds) const {
  return ThereAndBack(seconds + Setting.phase, Setting.waitStart, Setting.moveTime, Setting.waitEnd,
                      Setting.easeType);
}

void PathMover::Begin() {
  // In the object's own turned axes, not scaled: a wall stretched to length 4 still slides 3.
  const Vector3 start = transform().localPosition();
  const Quaternion turn = transform().localRotation();
  curve_.assign(1, start);
  for (const Vector3& p : Setting.points) curve_.push_back(start + turn * p);
}

void PathMover::Place(float seconds) {
  // The clock runs on meanwhile, so once the controller is switched back on the object jumps to
  // the curve's current point.
  if (const auto* c = gameObject().GetComponent<CharacterController>(); c && !c->enabled()) return;
  transform().SetLocalPosition(SystemFunc::BezierPoint(curve_, Fraction(seconds)));
}

}  // namespace sp
