#include "stage/StageMotion.h"

#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "stage/WallPush.h"

namespace sp {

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
