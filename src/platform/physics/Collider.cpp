/*
 * Mirrors each enabled collider component into the physics world and works out its world bounds
 * from the object's transform. OnEnable creates the world collider and registers the component,
 * Sync resends the description and corrects the body it is attached to, and OnDisable or the
 * destructor takes it out again. They share id_, where null means not in the world. Box, sphere
 * and capsule extend Collider::Describe with their own dimensions, so creating and syncing need no
 * code per shape.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace sp {

SP_REGISTER_COMPONENT(BoxCollider);
SP_REGISTER_COMPONENT(SphereCollider);
SP_REGISTER_COMPONENT(CapsuleCollider);

namespace {

float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// The world box around a box of half extents `half` turned by `q` about `centre`.
Bounds TurnedBox(Vector3 centre, Vector3 half, Quaternion q) {
  // A box's reach along a world axis is the sum of what its three turned half axes contribute
  // there, hence the absolute values. Half extents (1, 2, 3) turned 90 degrees about z reach (2,
  // 1, 3), a full size of (4, 2, 6).
  Vector3 ax = q * Vector3(half.x, 0, 0), ay = q * Vector3(0, half.y, 0), az = q * Vector3(0, 0, half.z);
  Vector3 e = Vector3::Abs(ax) + Vector3::Abs(ay) + Vector3::Abs(az);
  return {centre, e * 2};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Collider

Collider::~Collider() {
  // A null id means OnDisable has already removed the collider; Alive is asked first because the
  // system may be gone by now.
  if (!id_.IsNull() && PhysicsSystem::Alive()) {
    PhysicsSystem::Get().world().DestroyCollider(id_);
    PhysicsSystem::Get().Unregister(this);
  }
}

Rigidbody* Collider::attachedRigidbody() const { return PhysicsSystem::BodyOf(gameObject()); }

void Collider::OnEnable() {
  PhysicsSystem& system = PhysicsSystem::Get();
  // Creation must come before Sync, which returns at once on a null id. The description names no
  // body, so Sync does the attaching.
  if (id_.IsNull()) id_ = CreateInWorld();
  system.Register(this);
  Sync();  // join its body at once
}

void Collider::OnDisable() {
  if (id_.IsNull()) return;
  PhysicsSystem& system = PhysicsSystem::Get();
  system.world().DestroyCollider(id_);
  system.Unregister(this);
  // Left set, the id would make the next OnEnable skip creation and the destructor destroy the
  // collider again.
  id_ = ColliderId();
}

void Collider::AuthoredFields(Fields& f) {
  f.Field("isTrigger", isTrigger);
  f.Field("center", center);
}

ColliderDef Collider::Describe() const {
  ColliderDef d;
  d.center = center;
  d.isTrigger = isTrigger;
  d.layer = gameObject().layer();
  d.group = PhysicsSystem::GroupOf(gameObject());
  d.user = const_cast<Collider*>(this);
  d.pose = PhysicsSystem::PoseOf(transform());
  return d;
}

ColliderId Collider::CreateInWorld() { return PhysicsSystem::Get().world().CreateCollider(Describe()); }

void Collider::Sync() {
  if (id_.IsNull()) return;
  PhysicsWorld& world = PhysicsSystem::Get().world();
  world.UpdateCollider(id_, Describe());
  Rigidbody* body = attachedRigidbody();
  BodyId bodyId = body ? body->physicsId() : BodyId();
  // Attaches only when the body differs from the one the world holds; a default BodyId stands for
  // having none.
  if (!(world.AttachedBody(id_) == bodyId)) world.AttachCollider(id_, bodyId);
}

// ---------------------------------------------------------------------------------------------
// Box

void BoxCollider::AuthoredFields(Fields& f) {
  Collider::AuthoredFields(f);
  f.Field("size", size);
}

ColliderDef BoxCollider::Describe() const {
  ColliderDef d = Collider::Describe();
  d.shape = ColliderShape::Box;
  d.size = size;
  return d;
}

Bounds BoxCollider::bounds() const {
  const Transform& t = transform();
  Vector3 scale = t.lossyScale();
  return TurnedBox(t.TransformPoint(center), Vector3::Abs(Vector3::Scale(size, scale)) * 0.5f, t.rotation());
}

// ---------------------------------------------------------------------------------------------
// Sphere

void SphereCollider::AuthoredFields(Fields& f) {
  Collider::AuthoredFields(f);
  f.Field("radius", radius);
}

ColliderDef SphereCollider::Describe() const {
  ColliderDef d = Collider::Describe();
  d.shape = ColliderShape::Sphere;
  d.radius = radius;
  return d;
}

Bounds SphereCollider::bounds() const {
  const Transform& t = transform();
  float r = std::fabs(radius) * MaxAbs(t.lossyScale());
  return {t.TransformPoint(center), Vector3(r, r, r) * 2};
}

// ---------------------------------------------------------------------------------------------
// Capsule

void CapsuleCollider::AuthoredFields(Fields& f) {
  Collider::AuthoredFields(f);
  f.Field("direction", direction);
  f.Field("height", height);
  f.Field("radius", radius);
}

ColliderDef CapsuleCollider::Describe() const {
  ColliderDef d = Collider::Describe();
  d.shape = ColliderShape::Capsule;
  d.axis = static_cast<CapsuleAxis>(direction);
  d.height = height;
  d.radius = radius;
  return d;
}

Bounds CapsuleCollider::bounds() const {
  const Transform& t = transform();
  Vector3 s = Vector3::Abs(t.lossyScale());
  int a = static_cast<int>(direction);
  // The wider of the two cross scales sizes the radius, and the height, caps included, follows the
  // axis scale. Height 2 and radius 0.5 along Y at scale (1, 3, 2) give r = 1 and half = 2, so 6
  // end to end. A height below two radii clamps half to 0, leaving a sphere.
  float r = std::fabs(radius) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  float half = std::max(std::fabs(height) * s[a] * 0.5f - r, 0.0f);
  Vector3 axis;
  axis[a] = 1;
  Vector3 c = t.TransformPoint(center), tip = t.rotation() * axis * half;
  Bounds b(c + tip, Vector3(r, r, r) * 2);
  b.Encapsulate(Bounds(c - tip, Vector3(r, r, r) * 2));
  return b;
}

}  // namespace sp
