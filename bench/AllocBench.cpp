// Heap allocations per frame of play, counted by the allocation hook (AllocationCounter.cpp):
// a steady aiming frame (the finger held and moving, the flight line redrawn) should make
// none; a sliding frame is reported as it is. The counter "allocs" is per frame; the time is
// that of the whole frame, game logic and physics, headless.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "data/MasterData.h"
#include "platform/app/Screen.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"

namespace sp {
namespace {

constexpr float kDt = 1.0f / 30;

// A test stage of tests/assets played headless, the pointer fed by hand.
struct AllocBenchScene {
  explicit AllocBenchScene(int stage) {
    Time::Reset();
    Random::Seed(11);
    Screen::SetSize(1080, 1920);
    Resources::SetSearchPath({SP_TEST_ASSETS});
    MasterData::ResetToDefaults();
    std::string error;
    InputSystem::Start({}, error);
    camera = scene.Instantiate("Play/Camera")->GetComponent<Camera>();
    manager = scene.Instantiate("Play/Canvas")->GetComponent<PlayManager>();
    manager->LevelIntialize(1);
    manager->StageInitialize(stage);
    Frame();
  }
  ~AllocBenchScene() { InputSystem::Stop(); }

  void Frame() { FrameLoop::RunFrame(scene, kDt); }
  void Pointer(PointerEvent::Kind kind, Vector2 at) {
    InputSystem::Live().Queue(PointerEvent::Scripted(kind, at));
  }
  Vector2 PlayerOnScreen() {
    Vector3 s = camera->WorldToScreenPoint(player().transform().position());
    return {s.x, s.y};
  }
  PlayerController& player() { return *manager->Status.playerController; }

  Scene scene;
  Camera* camera = nullptr;
  PlayManager* manager = nullptr;
};

// Stage 2 has a wall ahead, so the flight line bounces. The finger, held 300 pixels below the
// character, sways 20 pixels from side to side, so every frame aims anew.
void BM_Alloc_AimingFrame(benchmark::State& state) {
  AllocBenchScene s(2);
  s.manager->StartRoutine(s.manager->PlayGame());
  s.Frame();
  const Vector2 finger = s.PlayerOnScreen() + Vector2(0, -300);
  s.Pointer(PointerEvent::Kind::Down, finger);
  for (int i = 0; i < 10; ++i) s.Frame();  // the markers and the trail are made; steady from here
  uint64_t allocations = 0;
  int64_t frame = 0;
  for (auto _ : state) {
    s.Pointer(PointerEvent::Kind::Move, finger + Vector2(frame++ % 2 ? 10.0f : -10.0f, 0));
    bench::AllocationScope scope;
    s.Frame();
    allocations += scope.Count();
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Alloc_AimingFrame)->Unit(benchmark::kMicrosecond);

// The frames of a slide along +z on stage 1, after the launch's own frames (the launch effect
// and the pop-ups are made then); a finished slide starts again, uncounted.
void BM_Alloc_SlidingFrame(benchmark::State& state) {
  AllocBenchScene s(1);
  constexpr int kLaunchFrames = 5;
  RoutineHandle shot;
  auto launch = [&] {
    s.player().transform().SetPosition(s.player().Setting.startPosition);
    s.player().transform().SetForward(Vector3::Forward());
    shot = s.manager->StartRoutine(s.player().ShotPlayer(Vector3::Forward()));
    for (int i = 0; i < kLaunchFrames && shot.Running(); ++i) s.Frame();
  };
  launch();
  uint64_t allocations = 0;
  for (auto _ : state) {
    if (!shot.Running()) {
      state.PauseTiming();
      launch();
      state.ResumeTiming();
    }
    bench::AllocationScope scope;
    s.Frame();
    allocations += scope.Count();
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Alloc_SlidingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sp
