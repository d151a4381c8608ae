// The cost of the scene's frame and of template instantiation.
#include <benchmark/benchmark.h>

#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

class Spinner : public Component {
  SP_COMPONENT(Spinner)
 public:
  float angle = 0;
  void Update() override { angle += Time::DeltaTime(); }
};
SP_REGISTER_COMPONENT(Spinner);

Routine WaitLong() { co_yield WaitForSeconds(1e9f); }

// One frame of 1,000 objects, each with one per-frame component and one waiting routine.
void BM_Frame_1000Objects(benchmark::State& state) {
  Time::Reset();
  Scene scene;
  for (int i = 0; i < 1000; ++i) {
    auto* s = scene.CreateObject("Object")->AddComponent<Spinner>();
    s->StartRoutine(WaitLong());
  }
  for (auto _ : state) {
    Time::BeginFrame(1.0f / 30);
    scene.Tick();
  }
}
BENCHMARK(BM_Frame_1000Objects)->Unit(benchmark::kMicrosecond);

// Instantiate and destroy a 50-object template.
void BM_Template_Instantiate50(benchmark::State& state) {
  Time::Reset();
  Resources::SetSearchPath({SP_BENCH_ASSETS});
  Scene scene;
  for (auto _ : state) {
    SceneObject* o = scene.Instantiate("Bench/Fifty");
    scene.DestroyImmediate(o);
    scene.EndFrame();
  }
}
BENCHMARK(BM_Template_Instantiate50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sp
