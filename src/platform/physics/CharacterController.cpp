#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace sp {

SP_REGISTER_COMPONENT(CharacterController);

void CharacterController::AuthoredFields(Fields& f) {
  f.Field("center", center);
  f.Field("height", height);
  f.Field("radius", radius);
  f.Field("skinWidth", skinWidth);
  f.Field("stepOffset", stepOffset);
  f.Field("slopeLimit", slopeLimit);
}

ControllerDef CharacterController::DescribeController() const {
  ControllerDef d;
  d.center = center;
  d.height = height;
  d.radius = radius;
  d.skinWidth = skinWidth;
  d.slopeLimit = slopeLimit;
  d.layer = gameObject().layer();
  d.group = PhysicsSystem::GroupOf(gameObject());
  d.user = static_cast<Collider*>(const_cast<CharacterController*>(this));
  d.pose = PhysicsSystem::PoseOf(transform());
  return d;
}

namespace {

// The colliders on `o` and below it, in active objects, as GetComponentsInChildren finds them,
// appended to `out`.
void CollidersBelow(const SceneObject& o, std::vector<Collider*>& out) {
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components())
    if (Collider* collider = c->AsCollider(); collider && c->alive()) out.push_back(collider);
  for (size_t i = 0; i < o.childCount(); ++i) CollidersBelow(*o.child(i), out);
}

}  // namespace

ColliderId CharacterController::CreateInWorld() {
  return PhysicsSystem::Get().world().CreateController(DescribeController());
}

void CharacterController::Sync() {
  if (!id_.IsNull()) PhysicsSystem::Get().world().UpdateController(id_, DescribeController());
}

int CharacterController::Move(Vector3 motion) {
  if (id_.IsNull() || !isActiveAndEnabled()) return None;  // a disabled controller stays put
  PhysicsSystem& system = PhysicsSystem::Get();
  Ref<SceneObject> self = &gameObject();
  Sync();  // from where the object stands now, on its layer now
  // The world moves the object (through the system) before it reports the move's events.
  MoveResult r = system.world().Move(id_, motion);
  if (!self) return r.flags;  // an event destroyed it
  grounded_ = (r.flags & Below) != 0;
  // The other colliders on this object and below it went along; their triggers are entered now.
  // The list is taken from the scratch while in use: a trigger's handler may move this again.
  Ref<CharacterController> me = this;
  std::vector<Collider*> below = std::move(belowScratch_);
  below.clear();
  CollidersBelow(*self, below);
  for (Collider* c : below) {
    if (c == this || c->physicsId().IsNull()) continue;
    Ref<Collider> keep = c;
    c->Sync();
    if (keep && !c->physicsId().IsNull()) system.world().CheckTriggers(c->physicsId());
    if (!self) break;
  }
  if (me && belowScratch_.capacity() < below.capacity()) belowScratch_ = std::move(below);
  return r.flags;
}

Bounds CharacterController::bounds() const {
  const Transform& t = transform();
  Vector3 s = Vector3::Abs(t.lossyScale());
  float r = std::fabs(radius) * std::max(s.x, s.z);
  float h = std::max(std::fabs(height) * s.y, 2 * r);
  Vector3 c = t.position() + t.rotation() * Vector3::Scale(center, t.lossyScale());
  return {c, Vector3(2 * r, h, 2 * r)};
}

}  // namespace sp
