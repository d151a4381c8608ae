#pragma once
// Turns its object about its own up axis on the stage clock: either round and round at a steady
// speed, or to and fro between two angles with the toolkit's easing and a wait at each end. A wall
// that turns about its middle sweeps the floor around it like a turnstile.

#include "platform/core/Quaternion.h"
#include "stage/StageMotion.h"
#include "toolkit/SystemFunc.h"

namespace sp {

class TurnMover : public StageMotion {
  SP_COMPONENT(TurnMover)
 public:
  struct SettingClass {
    float spinSpeed = 0;  // degrees per second, positive clockwise seen from above; 0: swing instead
    float fromAngle = 0;  // swing: degrees from the authored rotation at the start of the cycle
    float toAngle = 90;   // and at its far end
    float turnTime = 1;   // seconds each way
    float wait = 0;       // seconds at each end
    float phase = 0;      // seconds the cycle is ahead of the clock
    SystemFunc::EaseType easeType = SystemFunc::EaseType::EaseInOut;
  };
  SettingClass Setting;

  // Degrees from the authored rotation at `seconds` on the clock.
  float Angle(float seconds) const;

  void AuthoredFields(Fields& f) override;

 protected:
  void Begin() override;
  void Place(float seconds) override;

 private:
  Quaternion start_;
};

}  // namespace sp
