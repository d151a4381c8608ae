#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/FrameLoop.h"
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
// components, and one destroyed meanwhile is skipped. An object's handful of components are
// listed on the stack; only a crowded object's go to the heap.
template <typename F>
void ForEachComponent(const SceneObject& o, F&& f) {
  constexpr size_t kOnStack = 8;
  const auto& all = o.components();
  Ref<Component> onStack[kOnStack];
  std::vector<Ref<Component>> onHeap;
  Ref<Component>* list = onStack;
  if (all.size() > kOnStack) {
    onHeap.resize(all.size());
    list = onHeap.data();
  }
  size_t n = 0;
  for (const auto& c : all)
    if (c->alive()) list[n++] = c.get();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = list[i].get(); c && c->isActiveAndEnabled()) f(*c);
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

namespace {

bool Named(const char* name, const char* type) {
  return type && (name == type || (name[0] == type[0] && std::strcmp(name, type) == 0));
}

// Whether `o` has a live component of exactly one of the two types. Both are final, so the
// names the components give tell them apart, more cheaply than a dynamic_cast per component
// (which compares whole type names along the class tree when it fails); colliders ask this of
// every parent every step.
bool HasLive(const SceneObject& o, const char* type, const char* orType = nullptr) {
  for (const auto& c : o.components()) {
    const char* name = c->TypeName();
    if ((Named(name, type) || Named(name, orType)) && c->alive()) return true;
  }
  return false;
}

}  // namespace

uint64_t PhysicsSystem::GroupOf(const SceneObject& o) {
  const SceneObject* owner = &o;
  for (const SceneObject* p = &o; p; p = p->parent())
    if (HasLive(*p, Rigidbody::kTypeName, CharacterController::kTypeName)) {
      owner = p;
      break;
    }
  return (static_cast<uint64_t>(owner->slot()) << 32) | owner->generation();
}

Rigidbody* PhysicsSystem::BodyOf(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (HasLive(*p, Rigidbody::kTypeName)) return p->GetComponent<Rigidbody>();
  return nullptr;
}

PhysicsPose PhysicsSystem::PoseOf(const Transform& t) {
  const Transform* p = t.parent();
  if (!p) return {t.localPosition(), t.localRotation(), t.localScale()};
  Matrix4x4 parent = p->localToWorldMatrix();
  Quaternion rotation = p->rotation() * t.localRotation();
  // Scale of each local axis once carried into the world, signed by the local scale.
  Matrix4x4 m = parent * Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  Quaternion inv = Quaternion::Inverse(rotation);
  Vector3 ax = inv * m.MultiplyVector(Vector3::Right());
  Vector3 ay = inv * m.MultiplyVector(Vector3::Up());
  Vector3 az = inv * m.MultiplyVector(Vector3::Forward());
  return {parent.MultiplyPoint(t.localPosition()), rotation, {ax.x, ay.y, az.z}};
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
