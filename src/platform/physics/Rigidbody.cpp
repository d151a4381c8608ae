/*
 * Ties a scene object to a simulated body that exists only while the component is enabled.
 * Enabling builds the body from the component's settings and placement; disabling destroys it, and
 * a null id_ then turns the remaining calls into no-ops or default answers. SyncBefore carries
 * settings and outside moves into the world, and SyncAfter brings the simulated placement back.
 * Both record the placement last exchanged, which is how an outside move is told from the
 * simulation's own.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace sp {

SP_REGISTER_COMPONENT(Rigidbody);

// Acts only if OnDisable has not already cleared id_, and only while the physics system still
// exists.
Rigidbody::~Rigidbody() {
  if (!id_.IsNull() && PhysicsSystem::Alive()) {
    PhysicsSystem::Get().world().DestroyBody(id_);
    PhysicsSystem::Get().Unregister(this);
  }
}

void Rigidbody::AuthoredFields(Fields& f) {
  f.Field("mass", mass);
  f.Field("drag", drag);
  f.Field("angularDrag", angularDrag);
  f.Field("useGravity", useGravity);
  f.Field("isKinematic", isKinematic);
}

BodyDef Rigidbody::Describe() const {
  BodyDef d;
  d.mass = mass;
  d.drag = drag;
  d.angularDrag = angularDrag;
  d.useGravity = useGravity;
  d.isKinematic = isKinematic;
  d.pose = {transform().position(), transform().rotation(), Vector3::One()};
  return d;
}

void Rigidbody::OnEnable() {
  PhysicsSystem& system = PhysicsSystem::Get();
  if (id_.IsNull()) id_ = system.world().CreateBody(Describe());
  // Starting from the current placement keeps the first SyncBefore from taking it for an outside
  // move.
  writtenPosition_ = transform().position();
  writtenRotation_ = transform().rotation();
  system.Register(this);
  // The colliders already there become its shape now.
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>()) c->Sync();
}

void Rigidbody::OnDisable() {
  if (id_.IsNull()) return;
  PhysicsSystem& system = PhysicsSystem::Get();
  system.world().DestroyBody(id_);  // its colliders stay where they are, on their own
  system.Unregister(this);
  // Lets the next OnEnable create a new body and keeps the destructor from destroying this one
  // again.
  id_ = BodyId();
}

void Rigidbody::SyncBefore() {
  if (id_.IsNull()) return;
  PhysicsWorld& world = PhysicsSystem::Get().world();
  BodyDef d = Describe();
  world.UpdateBody(id_, d);
  // Moved by its owner since the last step (or always, when kinematic): the body follows.
  if (isKinematic || !(d.pose.position == writtenPosition_) || !(d.pose.rotation == writtenRotation_)) {
    // Teleporting wakes the body, so doing it without a move would keep a resting body from
    // sleeping.
    world.SetBodyPose(id_, d.pose);
    writtenPosition_ = d.pose.position;
    writtenRotation_ = d.pose.rotation;
  }
}

void Rigidbody::SyncAfter() {
  if (id_.IsNull() || isKinematic) return;
  PhysicsPose p = PhysicsSystem::Get().world().GetBodyPose(id_);
  Transform& t = transform();
  t.SetPosition(p.position);
  t.SetRotation(p.rotation);
  // What the object now reports, float noise of the parent's inverse included.
  writtenPosition_ = t.position();
  writtenRotation_ = t.rotation();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (id_.IsNull()) return;
  PhysicsWorld& world = PhysicsSystem::Get().world();
  switch (mode) {
    case ForceMode::Force:
      world.AddForce(id_, force);
      break;
    case ForceMode::Acceleration:
      world.AddForce(id_, force * mass);
      break;
    case ForceMode::Impulse:
      world.AddImpulse(id_, force);
      break;
    case ForceMode::VelocityChange:
      // Scaling by mass cancels the body's own: at mass 2, a change of 5 becomes impulse 10, which
      // adds velocity 5.
      world.AddImpulse(id_, force * mass);
      break;
  }
}

Vector3 Rigidbody::velocity() const {
  return id_.IsNull() ? Vector3() : PhysicsSystem::Get().world().GetVelocity(id_);
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (!id_.IsNull()) PhysicsSystem::Get().world().SetVelocity(id_, v);
}

bool Rigidbody::IsSleeping() const { return !id_.IsNull() && PhysicsSystem::Get().world().IsSleeping(id_); }

}  // namespace sp
