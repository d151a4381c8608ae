#include "stage/StageMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "stage/WallPush.h"

namespace sp {

float StageMotion::ThereAndBack(float seconds, float waitStart, float move, float waitEnd,
                                SystemFunc::EaseType ease) {
  move = std::max(0.0f, move);
  waitStart = std::max(0.0f, waitStart);
  waitEnd = std::max(0.0f, waitEnd);
  const float period = 2 * move + waitStart + waitEnd;
  if (!(period > 0) || !(move > 0)) return 0;
  float t = std::fmod(seconds, period);
  if (t < 0) t += period;
  if (t < waitStart) return 0;
  t -= waitStart;
  if (t < move) return SystemFunc::EaseFraction(ease, t, move);
  t -= move;
  if (t < waitEnd) return 1;
  t -= waitEnd;
  return 1 - SystemFunc::EaseFraction(ease, t, move);
}

void StageMotion::Start() { MoveTo(0); }

void StageMotion::Update() { MoveTo(clock + Time::DeltaTime()); }

void StageMotion::MoveTo(float seconds) {
  if (!begun_) {
    Begin();
    begun_ = true;
  }
  clock = seconds;
  Place(seconds);
  // The world sees the colliders where they stand now, not at the next physics step, so the
  // launch that moves later in this frame sweeps against the wall as it is drawn.
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>()) c->Sync();
  WallPush::Meet(gameObject());
}

}  // namespace sp
