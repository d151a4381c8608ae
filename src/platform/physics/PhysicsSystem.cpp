/*
 * Keeps the scene's physics components and a collision world in step, and passes the world's
 * contact events on to the components of the objects involved. Bodies and colliders are listed as
 * plain pointers, so each must be unregistered before it is destroyed. Step pushes the scene into
 * the world, simulates, writes the bodies back and reports triggers last. Events return through
 * the listener methods, which hold the colliders through Ref because a callback may destroy them.
 * Isolated systems stack above the main one, and Get returns the topmost.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <memory>

#include "platform/app/FrameLoop.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace sp {

namespace {

// Follows the main system only. Being a plain bool, it can still be read after that system has
// been destroyed at exit.
bool gAlive = false;

// The physics phase of every frame.
[[maybe_unused]] const int kPhysicsPhase =
    FrameLoop::On(FrameLoop::Phase::Physics, [] { PhysicsSystem::Get().Step(Time::DeltaTime()); });

// Calls `f` on every live component of `o`, taken as a list first: a callback may add or destroy
// components, and one destroyed meanwhile is skipped.
template <typename F>
void ForEachComponent(const SceneObject& o, F&& f) {
  std::vector<Ref<Component>> list;
  list.reserve(o.components().size());
  for (const auto& c : o.components())
    if (c->alive()) list.emplace_back(c.get());
  // The state is checked again right before each call, so a component that an earlier callback
  // disabled is skipped too.
  for (const Ref<Component>& r : list)
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) f(*c);
}

}  // namespace

namespace {
// The worlds pushed by PushIsolated, innermost last.
std::vector<std::unique_ptr<PhysicsSystem>>& Isolated() {
  static std::vector<std::unique_ptr<PhysicsSystem>> stack;
  return stack;
}
}  // namespace

PhysicsSystem& PhysicsSystem::Get() {
  if (!Isolated().empty()) return *Isolated().back();
  static PhysicsSystem system;
  return system;
}

void PhysicsSystem::PushIsolated() {
  // Fetched before the push, while Get still returns the system to copy from. With nested pushes
  // that is the innermost one, not the main system.
  PhysicsSystem& below = Get();
  std::unique_ptr<PhysicsSystem> s(new PhysicsSystem(true));
  PhysicsWorld& w = s->world_;
  const PhysicsWorld& b = below.world_;
  w.SetGravity(b.gravity());
  w.SetQueriesHitTriggers(b.queriesHitTriggers());
  w.SetFixedTimeStep(b.fixedTimeStep());
  w.SetMaxSubSteps(b.maxSubSteps());
  // Starting j at i visits each unordered pair once and includes a layer paired with itself.
  for (int i = 0; i < CollisionMatrix::kLayers; ++i)
    for (int j = i; j < CollisionMatrix::kLayers; ++j)
      w.SetLayersCollide(i, j, b.collisionMatrix().Collides(i, j));
  Isolated().push_back(std::move(s));
}

void PhysicsSystem::PopIsolated() {
  if (!Isolated().empty()) Isolated().pop_back();
}

bool PhysicsSystem::Alive() { return gAlive; }

PhysicsSystem::PhysicsSystem(bool isolated) : isolated_(isolated) {
  world_.SetListener(this);
  // An isolated system leaves the flag alone here and in the destructor; otherwise popping one
  // would report the main system as gone.
  if (!isolated_) gAlive = true;
}

PhysicsSystem::~PhysicsSystem() {
  world_.SetListener(nullptr);
  if (!isolated_) gAlive = false;
}

uint64_t PhysicsSystem::GroupOf(const SceneObject& o) {
  const SceneObject* owner = &o;
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p->GetComponent<Rigidbody>() || p->GetComponent<CharacterController>()) {
      owner = p;
      break;
    }
  // The slot goes in the high 32 bits and the generation in the low ones: slot 3, generation 2
  // gives 12884901890. The generation keeps a later object in the same slot from sharing the
  // group.
  return (static_cast<uint64_t>(owner->slot()) << 32) | owner->generation();
}

void PhysicsSystem::Register(Collider* c) {
  // The search makes registering twice harmless; a double entry would be synced twice a step.
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}
void PhysicsSystem::Unregister(Collider* c) { std::erase(colliders_, c); }
void PhysicsSystem::Register(Rigidbody* r) {
  if (std::find(bodies_.begin(), bodies_.end(), r) == bodies_.end()) bodies_.push_back(r);
}
void PhysicsSystem::Unregister(Rigidbody* r) { std::erase(bodies_, r); }

void PhysicsSystem::SyncTransforms() {
  // Bodies first: a collider attaches relative to where its body stands.
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->SyncBefore();
  // Walking by index with the size read on each pass stays valid if a component registers during
  // the walk.
  for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->Sync();
}

void PhysicsSystem::Step(float seconds) {
  SyncTransforms();
  world_.Simulate(seconds);
  // Objects are moved before triggers are reported, so callbacks see them where the step left
  // them.
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->SyncAfter();
  world_.ReportTriggers();
}

void PhysicsSystem::OnTriggerEnter(ColliderId trigger, ColliderId other) {
  Ref<Collider> a = static_cast<Collider*>(world_.UserOf(trigger));
  Ref<Collider> b = static_cast<Collider*>(world_.UserOf(other));
  if (!a || !b) return;
  // Each side hears of the other.
  ForEachComponent(a->gameObject(), [&](Component& c) {
    if (Collider* o = b.get()) Scene::Guard(&c, "OnTriggerEnter", [&] { c.OnTriggerEnter(*o); });
  });
  // The first round of callbacks may have destroyed either collider, and the second round needs
  // both.
  if (!a || !b) return;
  ForEachComponent(b->gameObject(), [&](Component& c) {
    if (Collider* o = a.get()) Scene::Guard(&c, "OnTriggerEnter", [&] { c.OnTriggerEnter(*o); });
  });
}

void PhysicsSystem::OnControllerHit(const ControllerHit& hit) {
  Ref<Collider> controller = static_cast<Collider*>(hit.controllerUser);
  Ref<Collider> collider = static_cast<Collider*>(hit.colliderUser);
  if (!controller || !collider) return;
  ForEachComponent(controller->gameObject(), [&](Component& c) {
    // Fetched anew for each component, since the previous one's callback may have destroyed the
    // collider that was hit.
    Collider* other = collider.get();
    if (!other) return;
    ControllerColliderHit h;
    h.collider = other;
    h.gameObject = &other->gameObject();
    h.transform = &other->transform();
    h.point = hit.point;
    h.normal = hit.normal;
    h.moveDirection = hit.moveDirection;
    h.moveLength = hit.moveLength;
    Scene::Guard(&c, "OnControllerColliderHit", [&] { c.OnControllerColliderHit(h); });
  });
}

// Works on the transform directly and leaves the rotation alone. An id that no longer resolves
// gives a null handle and is ignored.
void PhysicsSystem::OnControllerMoved(ColliderId controller, const MoveResult& result) {
  // The object stands where its events happen.
  if (auto* c = static_cast<Collider*>(world_.UserOf(controller)); c && c->alive())
    c->transform().SetPosition(result.position);
}

}  // namespace sp
