// The collision world when the arena is crowded: a walled floor of 14 × 26 with 50 loose crates
// and N capsule movers that run straight at 10 units a second and bounce off whatever they meet
// (walls, crates, each other), at 30 frames a second. The same scene is easy to build in other
// engines (kinematic capsules moved with collide-and-slide among rigid boxes), so its figures can
// be set side by side with theirs: bench/godot/crowded_arena.gd is this scene in Godot 3, placed by
// the same random sequence (both print the layout's fingerprint) and moved by the same rules.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace sp {
namespace {

constexpr float kFrame = 1.0f / 30;
constexpr float kSpeed = 10;

struct CrowdedArena : PhysicsListener {
  PhysicsWorld world;
  std::vector<ColliderId> movers;
  std::vector<Vector3> headings;
  std::vector<BodyId> crates;
  uint32_t seed = 20240517;
  long hits = 0;
  long turns = 0;   // the hits that turned a heading (a wall, a crate, another mover)
  long layout = 0;  // the placements' fingerprint, folded as crowded_arena.gd folds them

  float Next() {  // 0..1, the same sequence every run
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  }
  float Between(float lo, float hi) { return lo + (hi - lo) * Next(); }
  void Fold(float value) {  // value rounded to an integer
    layout = (layout * 31 + std::lround(value)) % 1000003;
    if (layout < 0) layout += 1000003;
  }

  void Box(Vector3 size, Vector3 at) {
    ColliderDef d;
    d.size = size;
    d.pose.position = at;
    world.CreateCollider(d);
  }

  explicit CrowdedArena(int moverCount) {
    Box({14, 1, 26}, {0, -0.5f, 0});
    Box({1, 2, 26}, {-7, 1, 0});
    Box({1, 2, 26}, {7, 1, 0});
    Box({14, 2, 1}, {0, 1, -13});
    Box({14, 2, 1}, {0, 1, 13});
    for (int i = 0; i < 50; ++i) {
      BodyDef b;
      b.mass = 1;
      b.pose.position = {Between(-6, 6), 0.4f, Between(-12, 12)};
      BodyId body = world.CreateBody(b);
      ColliderDef d;
      d.size = {0.8f, 0.8f, 0.8f};
      d.pose = b.pose;
      world.AttachCollider(world.CreateCollider(d), body);
      crates.push_back(body);
      Fold(b.pose.position.x * 1000);  // millimetres
      Fold(b.pose.position.z * 1000);
    }
    for (int i = 0; i < moverCount; ++i) {
      ControllerDef c;
      c.radius = 0.4f;
      c.height = 1.8f;
      c.pose.position = {Between(-6, 6), 1, Between(-12, 12)};
      c.user = reinterpret_cast<void*>(static_cast<size_t>(i));
      movers.push_back(world.CreateController(c));
      Fold(c.pose.position.x * 1000);
      Fold(c.pose.position.z * 1000);
      float a = Next() * 6.2831853f;
      Fold(a * 1000);  // milliradians
      headings.push_back({std::sin(a), 0, std::cos(a)});
    }
    world.SetListener(this);
  }

  // A wall, a crate's side or another mover turns the heading as a mirror would.
  void OnControllerHit(const ControllerHit& hit) override {
    ++hits;
    if (std::fabs(hit.normal.y) >= 0.5f) return;
    ++turns;
    Vector3& h = headings[reinterpret_cast<size_t>(hit.controllerUser)];
    h = h - hit.normal * (2 * Vector3::Dot(h, hit.normal));
    h.y = 0;
    h = h.Normalized();
  }

  void Frame() {
    for (size_t i = 0; i < movers.size(); ++i)
      world.Move(movers[i], (headings[i] * kSpeed + world.gravity()) * kFrame);
    world.Step(kFrame);
  }
};

// One frame of the crowded arena: every mover moves once, then one step of 1/30 s.
// Targets: 11 µs with 1 mover, 63 µs with 20, 250 µs with 100.
void BM_Physics_CrowdedArena(benchmark::State& state) {
  CrowdedArena arena(static_cast<int>(state.range(0)));
  // Three seconds first: the movers leave their starting overlaps and the crates that nothing
  // touches settle (a body falls asleep after two seconds at rest).
  for (int i = 0; i < 90; ++i) arena.Frame();
  for (auto _ : state) arena.Frame();
  // What the frames were made of, counted over further frames outside the timing.
  constexpr int kCounted = 300;
  arena.hits = 0;
  arena.turns = 0;
  long awake = 0;
  for (int i = 0; i < kCounted; ++i) {
    arena.Frame();
    for (BodyId b : arena.crates) awake += !arena.world.IsSleeping(b);
  }
  state.counters["hitsPerFrame"] = static_cast<double>(arena.hits) / kCounted;
  state.counters["turnsPerFrame"] = static_cast<double>(arena.turns) / kCounted;
  state.counters["awakeCrates"] = static_cast<double>(awake) / kCounted;
  state.counters["layout"] = static_cast<double>(arena.layout);
}
BENCHMARK(BM_Physics_CrowdedArena)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sp
