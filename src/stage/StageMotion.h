#pragma once
// A stage element that moves on the stage's own clock: the seconds since the element started,
// summed from the frames' delta times, so the same stage moves the same way in the game and in
// the solver's sandbox whatever the game clock read when the stage was set up. Each frame the
// element is placed by Place(clock) alone (nothing is carried from frame to frame but the clock),
// so a look-ahead can put it anywhere in its cycle by setting the clock. A moving wall then meets
// the launch as a still one would (WallPush).

#include "platform/scene/Component.h"
#include "toolkit/SystemFunc.h"

namespace sp {

class StageMotion : public Component {
 public:
  // Seconds on the element's clock: 0 at its start.
  float clock = 0;

  void Start() override;
  void Update() override;
  // Puts the element where it stands `clock` seconds in, and lets a moved wall meet the launch.
  void MoveTo(float seconds);

 protected:
  // The to-and-fro cycle that paths and swings share: `waitStart` seconds at 0, `move` seconds
  // easing out to 1, `waitEnd` seconds at 1, `move` seconds easing back, over and over; what it
  // reads `seconds` into the cycle. 0 throughout when it has no move.
  static float ThereAndBack(float seconds, float waitStart, float move, float waitEnd,
                            SystemFunc::EaseType ease);
  // Records where the element stands as authored; called once, before the first Place.
  virtual void Begin() = 0;
  // Places the element for `seconds` on its clock, from what Begin recorded.
  virtual void Place(float seconds) = 0;

 private:
  bool begun_ = false;
};

}  // namespace sp
