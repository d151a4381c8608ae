// The stage solver's costs: one launch of a stage in a sandbox, a short one that meets the boss
// and a long one that slides its full 20 seconds, and a look-ahead from a running stage (the
// built-in player's unit of thought; it takes up to 48 of them for an aim).
#include <benchmark/benchmark.h>

#include "data/MasterData.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/shell/Sandbox.h"
#include "qa/StageSolver.h"

namespace sp {
namespace {

void GameAssets() {
  Time::Reset();
  Resources::SetSearchPath({});
  MasterData::ResetToDefaults();
  Physics::LoadSettings();
}

void BM_SolverShortLaunch(benchmark::State& state) {
  GameAssets();
  for (auto _ : state)
    benchmark::DoNotOptimize(StageSolver::Simulate("Stage/Stage1", Vector3::Forward(), {}));
}
BENCHMARK(BM_SolverShortLaunch)->Unit(benchmark::kMillisecond);

void BM_SolverFullSlide(benchmark::State& state) {
  GameAssets();
  for (auto _ : state)  // straight into the keep's wall: a miss after the whole slide
    benchmark::DoNotOptimize(StageSolver::Simulate("Stage/Stage10", Vector3::Forward(), {}));
}
BENCHMARK(BM_SolverFullSlide)->Unit(benchmark::kMillisecond);

void BM_SolverLookAhead(benchmark::State& state) {
  GameAssets();
  Sandbox box;
  StageSolver::SetUp(box, "Stage/Stage7", 1.0f / 30);
  for (int i = 0; i < 100; ++i) box.Step(1.0f / 30);
  StageSolver::Snapshot snapshot =
      StageSolver::Capture(*box.scene().FindWithTag("Stage"), 101, Time::GetTime());
  snapshot.framesToLaunch = 10;
  StageSolver::Options options;
  options.from = &snapshot;
  for (auto _ : state)
    benchmark::DoNotOptimize(StageSolver::Simulate("Stage/Stage7", Vector3(-2, 0, 16).Normalized(), options));
}
BENCHMARK(BM_SolverLookAhead)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sp
