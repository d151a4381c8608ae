// The cost of the toolkit's routines: how many timed moves and fades a frame can carry.
#include <benchmark/benchmark.h>

#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "toolkit/SystemFunc.h"

namespace sp {
namespace {

class ToolkitBenchHost : public Component {
  SP_COMPONENT(ToolkitBenchHost)
};

// The routine phase of one frame with 1,000 toolkit routines running at once: a third curved
// moves (three-point paths, eased), a third colour fades of texts and images, a third bar
// changes. Their durations are long enough that none ends while the benchmark runs.
void BM_Toolkit_1000Routines(benchmark::State& state) {
  Time::Reset();
  Time::BeginFrame(1.0f / 60);
  Scene scene;
  auto* host = scene.CreateObject("Host")->AddComponent<ToolkitBenchHost>();
  constexpr float kLong = 1e7f;  // seconds
  for (int i = 0; i < 1000; ++i) {
    SceneObject* o = scene.CreateObject("Target");
    const auto f = static_cast<float>(i);
    switch (i % 3) {
      case 0:
        host->StartRoutine(SystemFunc::MovePosition(o, SystemFunc::BenchMark::Time, kLong,
                                                    SystemFunc::EaseType::EaseInOut,
                                                    {{f, 40, 0}, {f, 0, 40}}));
        break;
      case 1:
        if (i % 2)
          host->StartRoutine(SystemFunc::TextColoring(o->AddComponent<Text>(), Color(1, 1, 1, 0), kLong));
        else
          host->StartRoutine(SystemFunc::ImageColoring(o->AddComponent<Image>(), Color(0, 0, 0, 0), kLong));
        break;
      default:
        host->StartRoutine(SystemFunc::BarChange(o->AddComponent<Image>(), 1, kLong));
        break;
    }
  }
  for (auto _ : state) {
    Time::BeginFrame(1.0f / 60);
    scene.RunRoutines();
  }
  state.counters["running"] = static_cast<double>(scene.scheduler().RunningCount());
}
BENCHMARK(BM_Toolkit_1000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sp
