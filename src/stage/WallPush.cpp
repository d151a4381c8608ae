#include "stage/WallPush.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Bounds.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"

namespace sp {

namespace {

struct Touch {
  Vector3 point, normal;  // on the wall's face, and out of it towards the player (level)
};

// Whether the upright capsule of `player` (grown by its skin) reaches the box `box` when looked at
// from above, and where; only boxes turned about the up axis are met this way, as walls are.
bool Touches(const BoxCollider& box, const CharacterController& player, Touch& out) {
  const Bounds body = player.bounds();
  const Bounds wall = box.bounds();
  if (body.Min().y >= wall.Max().y || body.Max().y <= wall.Min().y) return false;  // above or below

  const Transform& t = box.transform();
  const Vector3 scale = t.lossyScale();
  const float reach = body.size.x / 2 + player.skinWidth;
  Vector3 centre = body.center;
  // The player's centre in the box's own units, and the nearest point of the box to it.
  const Vector3 local = t.InverseTransformPoint(centre);
  const Vector3 half = box.size * 0.5f;
  const Vector3 lo = box.center - half, hi = box.center + half;
  Vector3 nearest = {std::clamp(local.x, lo.x, hi.x), local.y, std::clamp(local.z, lo.z, hi.z)};
  Vector3 away = centre - t.TransformPoint(nearest);
  away.y = 0;
  float distance = away.Magnitude();
  if (distance > 1e-5f) {
    if (distance >= reach) return false;
    out.normal = away / distance;
  } else {
    // The centre is inside the box: out through the face it is least deep behind, in world units.
    const float inX = (half.x - std::fabs(local.x - box.center.x)) * std::fabs(scale.x);
    const float inZ = (half.z - std::fabs(local.z - box.center.z)) * std::fabs(scale.z);
    const bool alongX = inX < inZ;
    const float side =
        alongX ? (local.x >= box.center.x ? 1.0f : -1.0f) : (local.z >= box.center.z ? 1.0f : -1.0f);
    out.normal = t.TransformDirection(alongX ? Vector3::Right() : Vector3::Forward()) * side;
    out.normal.y = 0;
    out.normal = out.normal.Normalized();
  }
  out.point = centre - out.normal * std::min(distance, reach);
  return true;
}

}  // namespace

void WallPush::Meet(SceneObject& moved) {
  SceneObject* root = FindWithTag("GameController");
  PlayManager* manager = root ? root->GetComponent<PlayManager>() : nullptr;
  if (!manager || !manager->Status.shooting) return;
  PlayerController* player = manager->Status.playerController.get();
  if (!player) return;
  CharacterController* body = player->gameObject().GetComponent<CharacterController>();
  if (!body || !body->isActiveAndEnabled()) return;
  for (BoxCollider* box : moved.GetComponentsInChildren<BoxCollider>()) {
    if (box->isTrigger || !box->gameObject().CompareTag("Wall")) continue;
    Touch touch;
    if (!Touches(*box, *body, touch)) continue;
    // Heading away from it: the wall only pushes (the player's next move steps out of it).
    if (Vector3::Dot(player->transform().forward(), touch.normal) >= 0) continue;
    ControllerColliderHit hit;
    hit.collider = box;
    hit.gameObject = &box->gameObject();
    hit.transform = &box->transform();
    hit.point = touch.point;
    hit.normal = touch.normal;
    hit.moveDirection = player->transform().forward();
    hit.moveLength = 0;
    Ref<SceneObject> self = &player->gameObject();
    for (Component* c : player->gameObject().GetComponents<Component>()) {
      Scene::Guard(c, "OnControllerColliderHit", [&] { c->OnControllerColliderHit(hit); });
      if (!self) return;
    }
  }
}

}  // namespace sp
