// The cost of the collision world in a stage-sized scene: 50 walls, 50 obstacle bodies and 100
// character controllers on a floor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

// Turns a controller's facing off the walls it meets, as a launch does.
struct Bouncer : PhysicsListener {
  std::vector<Vector3>* facings = nullptr;
  void OnControllerHit(const ControllerHit& hit) override {
    if (hit.normal.y > 0.5f) return;  // the floor
    Vector3& f = (*facings)[reinterpret_cast<size_t>(hit.controllerUser)];
    f = f + hit.normal * (2 * Vector3::Dot(-f, hit.normal));
    f.y = 0;
    f = f.Normalized();
  }
};

struct Arena {
  PhysicsWorld world;
  std::vector<ColliderId> controllers;
  std::vector<BodyId> bodies;
  std::vector<Vector3> facings;
  Bouncer bouncer;
  uint32_t seed = 12345;

  float Next() {  // 0..1, the same sequence every run
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  }
  Vector3 Spot() { return {(Next() - 0.5f) * 56, 0, (Next() - 0.5f) * 56}; }

  Arena() {
    ColliderDef floor;
    floor.size = {64, 1, 64};
    floor.pose.position = {0, -0.5f, 0};
    floor.layer = 6;
    world.CreateCollider(floor);
    for (int i = 0; i < 50; ++i) {
      ColliderDef wall;
      wall.size = {4, 2, 0.5f};
      wall.layer = 6;
      wall.pose.position = Spot() + Vector3(0, 1, 0);
      wall.pose.rotation = Quaternion::Euler(0, Next() * 180, 0);
      world.CreateCollider(wall);
    }
    for (int i = 0; i < 50; ++i) {
      BodyDef bd;
      bd.drag = 1;
      bd.pose.position = Spot() + Vector3(0, 0.5f, 0);
      BodyId b = world.CreateBody(bd);
      bodies.push_back(b);
      ColliderDef box;
      box.layer = 7;
      box.pose = bd.pose;
      world.AttachCollider(world.CreateCollider(box), b);
    }
    for (int i = 0; i < 100; ++i) {
      ControllerDef c;
      c.center = {0, 1, 0};
      c.layer = 8;
      c.user = reinterpret_cast<void*>(static_cast<size_t>(i));
      c.pose.position = Spot();
      controllers.push_back(world.CreateController(c));
      float a = Next() * 6.2831853f;
      facings.push_back({std::sin(a), 0, std::cos(a)});
    }
    bouncer.facings = &facings;
    world.SetListener(&bouncer);
    for (int i = 0; i < 30; ++i) Frame();  // let the bodies settle
  }

  void Frame() {
    constexpr float kDt = 1.0f / 30, kSpeed = 10;
    for (size_t i = 0; i < controllers.size(); ++i)
      world.Move(controllers[i], (facings[i] * kSpeed + world.gravity()) * kDt);
    world.Step(kDt);
  }
};

// One frame: every controller moves once, then one dynamics step. Target: 0.5 ms or less.
void BM_Physics_Controllers100(benchmark::State& state) {
  Arena arena;
  for (auto _ : state) arena.Frame();
  int awake = 0;
  for (BodyId b : arena.bodies) awake += !arena.world.IsSleeping(b);
  state.counters["awakeBodies"] = awake;
}
BENCHMARK(BM_Physics_Controllers100)->Unit(benchmark::kMicrosecond);

// One sphere cast of a character's size across that scene, as the aim preview casts. Target: 3 µs.
void BM_Physics_SphereCast(benchmark::State& state) {
  Arena arena;
  PhysicsHit hit;
  float angle = 0;
  int hits = 0;
  for (auto _ : state) {
    angle += 0.37f;
    Vector3 dir{std::sin(angle), 0, std::cos(angle)};
    hits += arena.world.SphereCast({0, 1, 0}, 0.5f, dir, 10, 1u << 6 | 1u << 7, hit);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hitRate"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Physics_SphereCast)->Unit(benchmark::kMicrosecond);

// The scene side of a frame of a stage: 50 walls and 50 crates under a stage root, and 20
// characters each with a controller and a trigger ball, every one moving once; then the physics
// phase (placements pushed to the world, the step, bodies written back, trigger events).
void BM_Physics_SceneFrame(benchmark::State& state) {
  Time::Reset();
  Scene scene;
  SceneObject* stage = scene.CreateObject("Stage");
  uint32_t seed = 99;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  auto spot = [&] { return Vector3((next() - 0.5f) * 56, 0, (next() - 0.5f) * 56); };
  SceneObject* floor = scene.CreateObject("Floor", stage);
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {64, 1, 64};
  for (int i = 0; i < 50; ++i) {
    SceneObject* wall = scene.CreateObject("Wall", stage);
    wall->transform().SetPosition(spot() + Vector3(0, 1, 0));
    wall->transform().SetRotation(Quaternion::Euler(0, next() * 180, 0));
    wall->AddComponent<BoxCollider>()->size = {4, 2, 0.5f};
    SceneObject* crate = scene.CreateObject("Crate", stage);
    crate->transform().SetPosition(spot() + Vector3(0, 0.5f, 0));
    crate->AddComponent<Rigidbody>()->drag = 1;
    crate->AddComponent<BoxCollider>();
  }
  std::vector<CharacterController*> walkers;
  std::vector<Vector3> facings;
  for (int i = 0; i < 20; ++i) {
    SceneObject* o = scene.CreateObject("Walker", stage);
    o->transform().SetPosition(spot());
    auto* cc = o->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    auto* ball = o->AddComponent<SphereCollider>();
    ball->isTrigger = true;
    ball->center = {0, 1, 0};
    ball->radius = 0.8f;
    walkers.push_back(cc);
    float a = next() * 6.2831853f;
    facings.push_back({std::sin(a), 0, std::cos(a)});
  }
  auto frame = [&] {
    for (size_t i = 0; i < walkers.size(); ++i)
      walkers[i]->Move((facings[i] * 5 + Vector3(0, -9.81f, 0)) / 30);
    FrameLoop::RunFrame(scene, 1.0f / 30);
  };
  for (int i = 0; i < 30; ++i) frame();
  for (auto _ : state) frame();
}
BENCHMARK(BM_Physics_SceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sp
