/*
 * Keeps a Bullet simulation behind ids made of a slot and a generation. Colliders, controllers and
 * bodies live in slot arrays; a change is compared with the stored definition, and just the work
 * it calls for is done: rebuild the shape, place the object again, or rebuild the body that
 * carries it. A frame calls Simulate, which steps and lets attached colliders follow their bodies,
 * then ReportTriggers, which compares the overlaps with the remembered pairs and sends the new
 * ones to the listener. Sweeps, queries and wireframes are handed to helpers working on the same
 * BulletWorld.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/ColliderWireframe.h"
#include "platform/physics/WorldQueries.h"

namespace sp {

namespace {

// Keeps a layer within the collision matrix whatever the caller passes: -1 becomes 0, and a number
// past the end becomes the last layer.
int ClampLayer(int layer) { return std::clamp(layer, 0, CollisionMatrix::kLayers - 1); }

// Scale belongs to the shape here, since it sizes the built Bullet shape. Fields the shape kind
// does not use count too, so a new radius on a box still causes a rebuild.
bool SameShape(const ColliderDef& a, const ColliderDef& b) {
  return a.shape == b.shape && a.center == b.center && a.size == b.size && a.radius == b.radius &&
         a.height == b.height && a.axis == b.axis && a.pose.scale == b.pose.scale;
}

// Leaves scale out: SameShape covers it for colliders, and UpdateController compares it by itself.
bool SamePlace(const PhysicsPose& a, const PhysicsPose& b) {
  return a.position == b.position && a.rotation == b.rotation;
}

// Float noise from reading a transform back is not a move.
bool Near(const btTransform& a, const btTransform& b) {
  // The squared length allows a shift of about 1e-5 units. The dot product of two unit quaternions
  // is the cosine of half the angle between them; its absolute value is taken because q and -q are
  // the same rotation.
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1) < 1e-7f;
}

// A controller's capsule as a collider definition, for the filters and for GetCollider.
void MirrorController(ColliderSlot& s) {
  const ControllerDef& c = s.ctrl;
  ColliderDef& d = s.def;
  d.shape = ColliderShape::Capsule;
  d.axis = CapsuleAxis::Y;
  d.center = c.center;
  d.radius = c.radius;
  d.height = c.height;
  d.isTrigger = false;
  d.enabled = c.enabled;
  // The clamp applies to the mirrored definition only; s.ctrl keeps the layer as the caller gave
  // it, and GetController returns that.
  d.layer = ClampLayer(c.layer);
  d.group = c.group;
  d.user = c.user;
  d.pose = c.pose;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : w_(std::make_unique<BulletWorld>()) {}
// Defined here, where BulletWorld is a complete type, as deleting it through the pointer requires.
PhysicsWorld::~PhysicsWorld() = default;

// ---------------------------------------------------------------------------------------------
// Settings

Vector3 PhysicsWorld::gravity() const { return w_->gravity; }

// Bullet keeps a gravity for each body besides the world's, so every body has its settings applied
// again. Waking them matters too: a sleeping body would otherwise hang where it rests under the
// new gravity.
void PhysicsWorld::SetGravity(Vector3 g) {
  w_->gravity = g;
  w_->world.setGravity(ToBt(g));
  for (auto& b : w_->bodies)
    if (b.used) {
      w_->ApplyBodySettings(b);
      b.body->activate(true);
    }
}

bool PhysicsWorld::queriesHitTriggers() const { return w_->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool on) { w_->queriesHitTriggers = on; }
float PhysicsWorld::fixedTimeStep() const { return w_->fixedStep; }

// The floor keeps the step positive: 0 or a negative value becomes 0.0001 s.
void PhysicsWorld::SetFixedTimeStep(float seconds) {
  w_->fixedStep = std::max(seconds, 1e-4f);
  for (auto& b : w_->bodies)
    if (b.used) w_->ApplyBodySettings(b);  // the drag conversion depends on the step
}

int PhysicsWorld::maxSubSteps() const { return w_->maxSubSteps; }
// At least one, because Bullet takes 0 as a request for a variable step. The product with the
// fixed step bounds what one Simulate call can catch up: 16 steps of 1/60 s cover about 0.27 s,
// and Bullet drops the time beyond that.
void PhysicsWorld::SetMaxSubSteps(int n) { w_->maxSubSteps = std::max(n, 1); }

const CollisionMatrix& PhysicsWorld::collisionMatrix() const { return w_->matrix; }

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  // Re-adding every object is costly, and callers such as PushIsolated set each layer pair in
  // turn, many of them to the value they already have.
  if (w_->matrix.Collides(a, b) == collide) return;
  w_->matrix.Set(a, b, collide);
  w_->ReAddAll();
}

// ---------------------------------------------------------------------------------------------
// Colliders

ColliderId PhysicsWorld::CreateCollider(const ColliderDef& def) {
  uint32_t slot = w_->NewColliderSlot();
  // The reference is taken after NewColliderSlot, which may grow the array and move the slots.
  ColliderSlot& s = w_->colliders[slot];
  s.def = def;
  s.def.layer = ClampLayer(def.layer);
  w_->BuildShape(s);
  w_->PlaceObject(slot);
  return w_->IdOf(slot);
}

// Stores the new definition, then does the least work that makes Bullet agree with it. A free
// collider is just placed again; one attached to a body may also be part of the body's compound
// shape, which then has to be rebuilt. Controllers are refused, as their definition is derived
// from a ControllerDef.
void PhysicsWorld::UpdateCollider(ColliderId id, const ColliderDef& def) {
  ColliderSlot* s = w_->Get(id);
  if (!s || s->controller) return;
  ColliderDef old = s->def;
  s->def = def;
  s->def.layer = ClampLayer(def.layer);
  bool shapeChanged = !SameShape(old, s->def);
  bool flagsChanged = old.isTrigger != s->def.isTrigger || old.enabled != s->def.enabled ||
                      old.layer != s->def.layer || old.group != s->def.group;
  bool placeChanged = !SamePlace(old.pose, s->def.pose);
  // The definition is already stored, so a new `user` takes effect even when nothing else changed.
  if (!shapeChanged && !flagsChanged && !placeChanged) return;
  // With its pairs forgotten, an overlap that persists through the change counts as a new one at
  // the next check and is reported again.
  if (!s->def.enabled || flagsChanged) w_->pairs.RemoveAll(id.index);  // contacts start afresh

  BodySlot* b = w_->Get(s->body);
  if (!b) {
    if (shapeChanged) {
      w_->RemoveObject(*s);  // its pairs belong to the old shape
      w_->BuildShape(*s);
    }
    w_->PlaceObject(id.index);
    return;
  }
  // The owner's pose as seen from the body: with an unrotated body at x = 10 and the collider's
  // owner at x = 12, the offset is x = 2. When both moved by the same amount the offset is
  // unchanged, so a collider that merely rode along causes no rebuild.
  btTransform ownerLocal = w_->BodyOwner(*b).inverse() * ToBt(s->def.pose);
  bool moved = !Near(ownerLocal, s->ownerLocal);
  if (moved) s->ownerLocal = ownerLocal;
  // A solid collider that shifts against its body changes the compound, so the body is rebuilt. A
  // trigger that shifts only needs placing, in the last branch.
  bool inCompound = s->InCompound() || (old.enabled && !old.isTrigger);
  if (shapeChanged || flagsChanged || (moved && inCompound)) {
    uint32_t bodySlot = s->body.index;
    // Take the old shape out of the body before it is replaced.
    if (shapeChanged) {
      // BuildShape replaces the shape, so everything that may point at the old one lets go first:
      // the collider's own object, the compound's children and the body's collision shape. The
      // body leaves the world before its shape is touched.
      w_->RemoveObject(*s);
      if (b->inWorld) w_->world.removeRigidBody(b->body.get());
      b->inWorld = false;
      while (b->compound->getNumChildShapes() > 0) b->compound->removeChildShapeByIndex(0);
      b->body->setCollisionShape(b->compound.get());  // it may have been this very shape
      w_->BuildShape(*s);
    }
    w_->PlaceObject(id.index);
    w_->RebuildBody(bodySlot);
  } else if (moved) {
    w_->PlaceObject(id.index);
  }
}

void PhysicsWorld::SetColliderPose(ColliderId id, const PhysicsPose& pose) {
  ColliderSlot* s = w_->Get(id);
  if (!s) return;
  if (SamePlace(s->def.pose, pose) && s->def.pose.scale == pose.scale) return;
  if (s->controller) {
    // Edited as a copy: the update compares the new definition with the stored one, so changing
    // the stored one in place would hide the change.
    ControllerDef c = s->ctrl;
    c.pose = pose;
    UpdateController(id, c);
    return;
  }
  ColliderDef d = s->def;
  d.pose = pose;
  UpdateCollider(id, d);
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
  ColliderSlot* s = w_->Get(id);
  if (!s) return;
  if (s->controller) {
    ControllerDef c = s->ctrl;
    c.enabled = enabled;
    UpdateController(id, c);
  } else {
    ColliderDef d = s->def;
    d.enabled = enabled;
    UpdateCollider(id, d);
  }
}

// A real change of layer drops the collider's trigger pairs on the way through the update, so
// overlaps that still hold under the new layer are reported anew.
void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
  ColliderSlot* s = w_->Get(id);
  if (!s) return;
  if (s->controller) {
    ControllerDef c = s->ctrl;
    c.layer = layer;
    UpdateController(id, c);
  } else {
    ColliderDef d = s->def;
    d.layer = layer;
    UpdateCollider(id, d);
  }
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
  ColliderSlot* s = w_->Get(id);
  if (!s) return;
  if (s->controller && s->inWorld)  // what leant on it falls
    CharacterMover::WakeTouched(*w_, id.index, w_->PoseWorld(*s).getOrigin());
  if (BodySlot* b = w_->Get(s->body)) {
    uint32_t bodySlot = s->body.index;
    // Off the list before RebuildBody, so that the body is put together again without this
    // collider.
    std::erase(b->colliders, id.index);
    s->body = BodyId();
    w_->RebuildBody(bodySlot);  // before the shape it held goes
  }
  w_->FreeColliderSlot(id.index);
}

bool PhysicsWorld::IsValid(ColliderId id) const { return w_->Get(id) != nullptr; }

// An unknown id gives a default definition. For an attached collider the stored pose is replaced
// by body pose times offset: a body at (5, 0, 0), unrotated, with an offset of (0, 1, 0) gives (5,
// 1, 0). The scale stays as stored.
ColliderDef PhysicsWorld::GetCollider(ColliderId id) const {
  const ColliderSlot* s = w_->Get(id);
  if (!s) return {};
  ColliderDef d = s->def;
  if (const BodySlot* b = w_->Get(s->body)) {  // where the body has carried it
    btTransform t = w_->BodyOwner(*b) * s->ownerLocal;
    d.pose.position = FromBt(t.getOrigin());
    d.pose.rotation = FromBt(t.getRotation());
  }
  return d;
}

// Null for an id whose collider is gone; PhysicsSystem relies on this to drop events about it.
void* PhysicsWorld::UserOf(ColliderId id) const {
  const ColliderSlot* s = w_->Get(id);
  return s ? s->def.user : nullptr;
}

bool PhysicsWorld::IsController(ColliderId id) const {
  const ColliderSlot* s = w_->Get(id);
  return s && s->controller;
}

// Moves a collider from one body to another, or sets it free when `body` is null or no longer
// valid. Its place in the world does not change either way, only what carries it. Controllers are
// never attached.
void PhysicsWorld::AttachCollider(ColliderId id, BodyId body) {
  ColliderSlot* s = w_->Get(id);
  if (!s || s->controller) return;
  BodySlot* next = w_->Get(body);
  if (next && s->body == body) return;
  if (BodySlot* old = w_->Get(s->body)) {
    // Left where the body carried it.
    btTransform t = w_->BodyOwner(*old) * s->ownerLocal;
    s->def.pose.position = FromBt(t.getOrigin());
    s->def.pose.rotation = FromBt(t.getRotation());
    std::erase(old->colliders, id.index);
    uint32_t oldSlot = s->body.index;
    // Cleared before PlaceObject, so the collider is placed by its own pose, just written above,
    // and no longer by the old body.
    s->body = BodyId();
    w_->PlaceObject(id.index);
    w_->RebuildBody(oldSlot);
  }
  s->body = BodyId();
  if (!next) return;
  s->body = body;
  // Fixes the offset from where both stand now, so attaching does not shift the collider. A
  // collider should therefore have its current pose before it is attached.
  s->ownerLocal = w_->BodyOwner(*next).inverse() * ToBt(s->def.pose);
  next->colliders.push_back(id.index);
  w_->PlaceObject(id.index);
  w_->RebuildBody(body.index);
}

BodyId PhysicsWorld::AttachedBody(ColliderId id) const {
  const ColliderSlot* s = w_->Get(id);
  return s && w_->Get(s->body) ? s->body : BodyId();
}

// Freed slots stay in the array for reuse, so they are subtracted: 10 slots with 3 free make 7.
// Controllers are included.
size_t PhysicsWorld::colliderCount() const { return w_->colliders.size() - w_->freeColliders.size(); }

// ---------------------------------------------------------------------------------------------
// Character controllers

ColliderId PhysicsWorld::CreateController(const ControllerDef& def) {
  uint32_t slot = w_->NewColliderSlot();
  ColliderSlot& s = w_->colliders[slot];
  s.controller = true;
  s.ctrl = def;
  // Fills s.def from s.ctrl before the shape is built and placed, as later reads such as
  // GetCollider and the debug lines use s.def for controllers too.
  MirrorController(s);
  w_->BuildShape(s);
  w_->PlaceObject(slot);
  return w_->IdOf(slot);
}

void PhysicsWorld::UpdateController(ColliderId id, const ControllerDef& def) {
  ColliderSlot* s = w_->Get(id);
  if (!s || !s->controller) return;
  ControllerDef old = s->ctrl;
  // Read before the new pose is stored, since the bodies to wake are those around the old place.
  btVector3 oldCentre = w_->PoseWorld(*s).getOrigin();
  s->ctrl = def;
  MirrorController(*s);
  bool shapeChanged = old.radius != def.radius || old.height != def.height ||
                      old.skinWidth != def.skinWidth || old.slopeLimit != def.slopeLimit ||
                      old.center != def.center || !(old.pose.scale == def.pose.scale);
  bool flagsChanged = old.enabled != def.enabled || old.layer != def.layer || old.group != def.group;
  if (!shapeChanged && !flagsChanged && SamePlace(old.pose, def.pose)) {
    // Its owner stands where the world has it (float noise aside): nothing to place again.
    s->ctrl.pose = old.pose;
    // Both copies go back to the old pose, so the next comparison again starts from what was
    // really placed and tiny differences cannot add up unseen over many calls.
    s->def.pose = old.pose;
    return;
  }
  // The bodies that leant on it where it stood, and those it stands against now, take up the
  // change (the shape is still the old one here).
  if (old.enabled && s->inWorld) CharacterMover::WakeTouched(*w_, id.index, oldCentre);
  if (flagsChanged) w_->pairs.RemoveAll(id.index);
  if (shapeChanged) {
    w_->RemoveObject(*s);
    w_->BuildShape(*s);
  } else if (flagsChanged && old.layer != def.layer) {
    w_->RemoveObject(*s);  // fresh broadphase pairs under the new layer
  }
  w_->PlaceObject(id.index);
  if (s->inWorld) CharacterMover::WakeTouched(*w_, id.index, w_->PoseWorld(*s).getOrigin());
}

ControllerDef PhysicsWorld::GetController(ColliderId id) const {
  const ColliderSlot* s = w_->Get(id);
  return s && s->controller ? s->ctrl : ControllerDef();
}

// For an id that is not a live controller the result is a default one, whose position says nothing
// about where the owner stands.
MoveResult PhysicsWorld::Move(ColliderId controller, Vector3 motion) {
  ColliderSlot* s = w_->Get(controller);
  if (!s || !s->controller) return {};
  return CharacterMover::Move(*w_, controller.index, motion);
}

// ---------------------------------------------------------------------------------------------
// Rigid bodies

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
  uint32_t slot;
  // The slot freed last is reused first; its generation was raised in DestroyBody, so old ids do
  // not match the new body.
  if (!w_->freeBodies.empty()) {
    slot = w_->freeBodies.back();
    w_->freeBodies.pop_back();
  } else {
    slot = static_cast<uint32_t>(w_->bodies.size());
    w_->bodies.emplace_back();
  }
  BodySlot& b = w_->bodies[slot];
  b.used = true;
  b.def = def;
  b.def.pose.scale = Vector3::One();
  b.compound = std::make_unique<btCompoundShape>(true, 0);
  b.motion = std::make_unique<btDefaultMotionState>(ToBt(b.def.pose));
  // The mass of 1 and the empty compound only serve to construct the body; RebuildBody below
  // brings in the definition. Bullet keeps raw pointers to the motion state and shape, which stay
  // valid when the slot array grows because they are held on the heap.
  btRigidBody::btRigidBodyConstructionInfo info(1, b.motion.get(), b.compound.get());
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserIndex(-1);
  // Lets code that has only the Bullet object find the body's slot.
  b.body->setUserIndex2(static_cast<int>(slot));
  w_->RebuildBody(slot);
  return w_->BodyIdOf(slot);
}

// Takes over everything except the pose, which goes through SetBodyPose. Unchanged settings must
// not wake the body: PhysicsSystem pushes them every step, and nothing could ever fall asleep.
void PhysicsWorld::UpdateBody(BodyId id, const BodyDef& def) {
  BodySlot* b = w_->Get(id);
  if (!b) return;
  BodyDef old = b->def;
  b->def.mass = def.mass;
  b->def.drag = def.drag;
  b->def.angularDrag = def.angularDrag;
  b->def.useGravity = def.useGravity;
  b->def.isKinematic = def.isKinematic;
  if (old.mass != def.mass || old.isKinematic != def.isKinematic) {
    w_->RebuildBody(id.index);
  } else if (old.drag != def.drag || old.angularDrag != def.angularDrag || old.useGravity != def.useGravity) {
    w_->ApplyBodySettings(*b);
    b->body->activate(true);
  }
}

void PhysicsWorld::DestroyBody(BodyId id) {
  BodySlot* b = w_->Get(id);
  if (!b) return;
  // Its colliders stay where the body left them, on their own.
  std::vector<uint32_t> attached;
  // Taken out of the slot first, because the slot is reset below while the colliders still need
  // their last placement worked out.
  attached.swap(b->colliders);
  btTransform owner = w_->BodyOwner(*b);
  if (b->inWorld) w_->world.removeRigidBody(b->body.get());
  while (b->compound->getNumChildShapes() > 0) b->compound->removeChildShapeByIndex(0);
  for (uint32_t slot : attached) {
    ColliderSlot& s = w_->colliders[slot];
    btTransform t = owner * s.ownerLocal;
    s.def.pose.position = FromBt(t.getOrigin());
    s.def.pose.rotation = FromBt(t.getRotation());
    s.body = BodyId();
    w_->PlaceObject(slot);
  }
  // Makes every id of this body stale. Generation 0 is reserved for the null id, so a counter that
  // wraps from 0xFFFFFFFF to 0 continues at 1.
  uint32_t generation = b->generation + 1;
  *b = BodySlot();
  b->generation = generation == 0 ? 1 : generation;
  w_->freeBodies.push_back(id.index);
}

bool PhysicsWorld::IsValid(BodyId id) const { return w_->Get(id) != nullptr; }

void PhysicsWorld::SetBodyPose(BodyId id, const PhysicsPose& pose) {
  BodySlot* b = w_->Get(id);
  if (!b) return;
  // Bullet's body has its own frame relative to the owner, so the owner's pose is carried into it;
  // BodyOwner goes the other way in GetBodyPose.
  btTransform t = ToBt(pose) * b->frame;
  b->body->setWorldTransform(t);
  // All three transforms are set: Bullet derives the motion state from the interpolation transform
  // and reads a kinematic body's place from the motion state, so a stale one could pull the body
  // back.
  b->body->setInterpolationWorldTransform(t);
  b->motion->setWorldTransform(t);
  b->def.pose = {pose.position, pose.rotation, Vector3::One()};
  // Refreshes the broadphase box at once, so the body is found at its new place before the next
  // step.
  if (b->inWorld) w_->world.updateSingleAabb(b->body.get());
  b->body->activate(true);
  w_->FollowBody(*b);
}

PhysicsPose PhysicsWorld::GetBodyPose(BodyId id) const {
  const BodySlot* b = w_->Get(id);
  if (!b) return {};
  btTransform t = w_->BodyOwner(*b);
  return {FromBt(t.getOrigin()), FromBt(t.getRotation()), Vector3::One()};
}

// Changes the velocity at once, by impulse / mass: 10 on a 5 kg body adds 2 units per second. The
// body is woken first, since Bullet does not move a sleeping one.
void PhysicsWorld::AddImpulse(BodyId id, Vector3 impulse) {
  BodySlot* b = w_->Get(id);
  if (!b || b->def.isKinematic) return;
  b->body->activate(true);
  b->body->applyCentralImpulse(ToBt(impulse));
}

// Unlike an impulse, a force is gathered by Bullet and acts over the coming step, then is cleared;
// a lasting push needs a call every frame.
void PhysicsWorld::AddForce(BodyId id, Vector3 force) {
  BodySlot* b = w_->Get(id);
  if (!b || b->def.isKinematic) return;
  b->body->activate(true);
  b->body->applyCentralForce(ToBt(force));
}

Vector3 PhysicsWorld::GetVelocity(BodyId id) const {
  const BodySlot* b = w_->Get(id);
  return b ? FromBt(b->body->getLinearVelocity()) : Vector3();
}

void PhysicsWorld::SetVelocity(BodyId id, Vector3 v) {
  BodySlot* b = w_->Get(id);
  if (!b || b->def.isKinematic) return;
  b->body->activate(true);
  b->body->setLinearVelocity(ToBt(v));
}

// Also false for an unknown id, so false alone does not prove that the body is awake.
bool PhysicsWorld::IsSleeping(BodyId id) const {
  const BodySlot* b = w_->Get(id);
  return b && b->body->getActivationState() == ISLAND_SLEEPING;
}

size_t PhysicsWorld::bodyCount() const { return w_->bodies.size() - w_->freeBodies.size(); }

// ---------------------------------------------------------------------------------------------
// Stepping and trigger events

void PhysicsWorld::Simulate(float seconds) {
  BulletWorld& w = *w_;
  w.FreshenBroadphase();
  // Only a body awake at the start or the end of the step can have moved in it: the others'
  // colliders stay where they are.
  bool anyAwake = false;
  for (BodySlot& b : w.bodies) {
    b.awakeBeforeStep = b.used && b.inWorld && b.body->isActive();
    anyAwake |= b.awakeBeforeStep;
  }
  // Controllers moved since the last step pass their broadphase handles to the world for this
  // step. A slot may have been freed or taken out of Bullet since it was listed, hence the checks.
  for (uint32_t slot : w.movedControllers) {
    const ColliderSlot& s = w.colliders[slot];
    if (s.used && s.inBullet && s.object->getBroadphaseHandle())
      w.world.keepMoving.push_back(s.object->getBroadphaseHandle());
  }
  w.movedControllers.clear();
  // With no body awake the full step is skipped and Idle takes the elapsed time instead. Zero or
  // negative time steps nothing.
  if (seconds > 0 && anyAwake)
    w.world.stepSimulation(seconds, w.maxSubSteps, w.fixedStep);
  else if (seconds > 0)
    w.world.Idle(seconds, w.fixedStep);
  // The handles are raw pointers that die with their objects, so none is kept past the step.
  w.world.keepMoving.clear();
  // Both ends of the step count: a body that fell asleep during it may have moved first, and one
  // that slept at the start may have been pushed awake.
  for (const BodySlot& b : w.bodies)
    if (b.used && b.inWorld && (b.awakeBeforeStep || b.body->isActive())) w.FollowBody(b);
}

namespace {

// Two triggers find each other twice in a check; one event per pair, where it was first found,
// so the events keep the order of the check. By sorting (key, place), not by comparing each
// event with those before it: a frame in which a crowd of triggers meets at once stays linear
// in its events, give or take their logarithm.
void KeepFirstOfEachPair(std::vector<BulletWorld::TriggerEvent>& events,
                         std::vector<std::pair<uint64_t, uint32_t>>& order, std::vector<uint8_t>& repeated) {
  // Example with keys A, B, A at places 0, 1, 2 and A < B: sorting gives (A,0), (A,2), (B,1),
  // place 2 is marked as a repeat, and A, B remain in their first order. This needs a key that is
  // the same whichever side is named first.
  if (events.size() < 2) return;
  order.clear();
  for (uint32_t i = 0; i < events.size(); ++i)
    order.emplace_back(TriggerPairs::Key(events[i].trigger.index, events[i].other.index), i);
  std::sort(order.begin(), order.end());
  repeated.assign(events.size(), 0);
  bool any = false;
  for (size_t i = 1; i < order.size(); ++i)
    if (order[i].first == order[i - 1].first) {
      repeated[order[i].second] = 1;  // the run's first place is the smallest: it stays
      any = true;
    }
  if (!any) return;
  size_t kept = 0;
  for (size_t i = 0; i < events.size(); ++i)
    if (!repeated[i]) events[kept++] = events[i];
  events.resize(kept);
}

}  // namespace

void PhysicsWorld::ReportTriggers() {
  BulletWorld& w = *w_;
  // Taken out of the world while in use, because listeners called from Dispatch may start another
  // check.
  std::vector<BulletWorld::TriggerEvent> events = std::move(w.scratchEvents);
  events.clear();
  std::vector<uint64_t>& found = w.scratchKeys;
  found.clear();
  std::vector<uint32_t>& others = w.scratchSlots;
  for (uint32_t slot = 0; slot < w.colliders.size(); ++slot) {
    const ColliderSlot& s = w.colliders[slot];
    if (!s.used || !s.inWorld || !s.def.isTrigger) continue;
    others.clear();
    w.TriggerOverlaps(slot, others);
    for (uint32_t o : others) {
      uint64_t key = TriggerPairs::Key(slot, o);
      found.push_back(key);
      // Every overlap goes into `found`, but only one not remembered from before becomes an event.
      if (!w.pairs.Has(key)) events.push_back({w.IdOf(slot), w.IdOf(o)});
    }
  }
  KeepFirstOfEachPair(events, w.scratchEventOrder, w.scratchRepeated);
  // The new set is stored before any listener runs, so a check made from inside a callback does
  // not report the same entries again. Pairs that ended drop out here, so a later return counts as
  // a new entry.
  w.pairs.ReplaceAll(found);
  w.Dispatch(events);
  events.clear();
  // Keeps the larger buffer for the next call, as a nested report may have left one behind.
  if (w.scratchEvents.capacity() < events.capacity()) w.scratchEvents = std::move(events);
}

// The same comparison for one collider, without waiting for the next step. Only this collider's
// pairs are replaced; the rest of the remembered set stays.
void PhysicsWorld::CheckTriggers(ColliderId id) {
  BulletWorld& w = *w_;
  ColliderSlot* s = w.Get(id);
  if (!s) return;
  // The events go to the listener, which may check triggers again: taken, not shared.
  std::vector<BulletWorld::TriggerEvent> events = std::move(w.scratchCheckEvents);
  events.clear();
  std::vector<uint32_t>& others = w.scratchCheckSlots;
  others.clear();
  std::vector<uint64_t>& keys = w.scratchCheckKeys;
  keys.clear();
  w.TriggerOverlaps(id.index, others);
  bool isTrigger = s->def.isTrigger;
  for (uint32_t o : others) {
    uint64_t key = TriggerPairs::Key(id.index, o);
    keys.push_back(key);
    if (w.pairs.Has(key)) continue;
    // An event names the trigger first. If this collider is not a trigger, it was the other one
    // that made the overlap count.
    if (isTrigger)
      events.push_back({id, w.IdOf(o)});
    else
      events.push_back({w.IdOf(o), id});
  }
  w.pairs.ReplaceFor(id.index, keys);
  w.Dispatch(events);
  if (w.scratchCheckEvents.capacity() < events.capacity()) w.scratchCheckEvents = std::move(events);
}

// The pointer is not owned. PhysicsSystem sets null in its destructor, so that the world does not
// call a listener being torn down.
void PhysicsWorld::SetListener(PhysicsListener* listener) { w_->listener = listener; }

// ---------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           PhysicsHit& hit) {
  // The mask is unsigned here; the public kAllLayers of -1 converts to all 32 bits set, which
  // selects every layer.
  return WorldQueries::Raycast(*w_, origin, direction, maxDistance, layerMask, hit);
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              uint32_t layerMask, PhysicsHit& hit) {
  return WorldQueries::SphereCast(*w_, origin, radius, direction, maxDistance, layerMask, hit);
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                 std::vector<ColliderId>& out) {
  WorldQueries::OverlapSphere(*w_, center, radius, layerMask, out);
}

void PhysicsWorld::OverlapCapsule(Vector3 point0, Vector3 point1, float radius, uint32_t layerMask,
                                  std::vector<ColliderId>& out) {
  WorldQueries::OverlapCapsule(*w_, point0, point1, radius, layerMask, out);
}

void PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, uint32_t layerMask,
                              std::vector<ColliderId>& out) {
  WorldQueries::OverlapBox(*w_, center, halfExtents, rotation, layerMask, out);
}

// ---------------------------------------------------------------------------------------------
// Debug drawing

bool PhysicsWorld::debugDraw() const { return w_->debugDraw; }
void PhysicsWorld::SetDebugDraw(bool on) { w_->debugDraw = on; }

void PhysicsWorld::DebugLines(std::vector<DebugLine>& out) const {
  if (!w_->debugDraw) return;
  for (const ColliderSlot& s : w_->colliders) {
    if (!s.used || !s.def.enabled) continue;
    Color color = s.controller      ? Color(1, 0.9f, 0.2f)
                  : s.def.isTrigger ? Color(0.3f, 1, 0.4f)
                                    : Color::White();
    btTransform t = w_->ShapeWorld(s);
    WireShape wire;
    wire.center = FromBt(t.getOrigin());
    wire.rotation = FromBt(t.getRotation());
    switch (s.shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE:
        wire.kind = WireShape::Kind::Box;
        // Bullet stores a box's extents reduced by the collision margin; this getter adds it back,
        // so the wireframe has the full size.
        wire.halfExtents = FromBt(static_cast<const btBoxShape&>(*s.shape).getHalfExtentsWithMargin());
        break;
      case SPHERE_SHAPE_PROXYTYPE:
        wire.kind = WireShape::Kind::Sphere;
        wire.radius = static_cast<const btSphereShape&>(*s.shape).getRadius();
        break;
      case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& c = static_cast<const btCapsuleShape&>(*s.shape);
        wire.kind = WireShape::Kind::Capsule;
        wire.radius = c.getRadius();
        // Half the straight part without the caps: a capsule of height 2 and radius 0.5 gives 0.5.
        wire.halfCylinder = c.getHalfHeight();
        wire.axis = c.getUpAxis();
        break;
      }
      default:
        // Goes on with the next collider, past the Append below, so a shape without a wireframe
        // kind draws nothing.
        continue;
    }
    ColliderWireframe::Append(wire, color, out);
  }
}

}  // namespace sp
