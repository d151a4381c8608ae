#pragma once
// Moves its object to and fro along a path on the stage clock: it waits at the start, eases out
// along the curve, waits at the end and eases back, over and over. A sliding wall, a gate's panel
// and a pacing boss are moved this way. The curve is the toolkit's Bezier curve through the start
// and `points`, and the easing is the toolkit's. An object whose character controller is switched
// off (a boss once its match has begun) stands where it is.

#include <vector>

#include "platform/core/Vector.h"
#include "stage/StageMotion.h"
#include "toolkit/SystemFunc.h"

namespace sp {

class PathMover : public StageMotion {
  SP_COMPONENT(PathMover)
 public:
  struct SettingClass {
    // Control points after the start, as offsets from where the object stands along its own
    // authored axes (turned, not scaled); the last one is where the way out ends.
    std::vector<Vector3> points;
    float moveTime = 1;   // seconds each way
    float waitStart = 0;  // seconds at the start before going out
    float waitEnd = 0;    // seconds at the end before coming back
    float phase = 0;      // seconds the cycle is ahead of the clock
    SystemFunc::EaseType easeType = SystemFunc::EaseType::EaseInOut;
  };
  SettingClass Setting;

  // The seconds of one whole cycle (out and back with both waits).
  float Period() const;
  // Where along the way out (0 start .. 1 end, before easing) the cycle is at `seconds`.
  float Fraction(float seconds) const;

  void AuthoredFields(Fields& f) override;

 protected:
  void Begin() override;
  void Place(float seconds) override;

 private:
  std::vector<Vector3> curve_;  // local positions: the start, then the points
};

}  // namespace sp
