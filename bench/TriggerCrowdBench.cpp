// The trigger check of a frame in which many triggers begin to overlap at once: allies packed
// into one spot. Every round moves them all apart (the pairs end) and back together, so each
// measured check finds every pair new.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace sp {
namespace {

struct Counter : PhysicsListener {
  size_t enters = 0;
  void OnTriggerEnter(ColliderId, ColliderId) override { ++enters; }
};

void BM_Physics_TriggersMeetAtOnce(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  PhysicsWorld world;
  Counter counter;
  world.SetListener(&counter);
  std::vector<ColliderId> allies;
  for (int i = 0; i < count; ++i) {
    ColliderDef def;
    def.shape = ColliderShape::Sphere;
    def.radius = 0.8f;
    def.isTrigger = true;
    def.pose.position = {static_cast<float>(i % 10) * 0.01f, 1, static_cast<float>(i / 10) * 0.01f};
    allies.push_back(world.CreateCollider(def));
  }
  auto placeAll = [&](float x) {
    for (size_t i = 0; i < allies.size(); ++i) {
      PhysicsPose pose = world.GetCollider(allies[i]).pose;
      pose.position.x = x + static_cast<float>(i % 10) * 0.01f + (x == 0 ? 0 : static_cast<float>(i) * 3);
      world.SetColliderPose(allies[i], pose);
    }
  };
  for (auto _ : state) {
    state.PauseTiming();
    placeAll(1000);
    world.Step(0);
    placeAll(0);
    world.Simulate(0);
    counter.enters = 0;
    state.ResumeTiming();
    world.ReportTriggers();
    benchmark::DoNotOptimize(counter.enters);
  }
  state.counters["enters"] = static_cast<double>(counter.enters);
}
BENCHMARK(BM_Physics_TriggersMeetAtOnce)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sp
