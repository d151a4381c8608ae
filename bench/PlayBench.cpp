// The cost of the aim preview's hold frame and of a launch frame with a large party.
#include <benchmark/benchmark.h>

#include "data/MasterData.h"
#include "platform/app/Screen.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "play/AimPreview.h"
#include "play/FollowerController.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"

namespace sp {
namespace {

constexpr float kDt = 1.0f / 30;

// The play tests' canvas, camera and stages.
struct PlayBenchScene {
  explicit PlayBenchScene(int stage) {
    Time::Reset();
    Random::Seed(7);
    Screen::SetSize(1080, 1920);
    Resources::SetSearchPath({SP_TEST_ASSETS});
    MasterData::ResetToDefaults();
    // The party runs as a crowd: followers pass through each other and the player.
    const int follower = Layers::NameToLayer("Follower");
    Physics::IgnoreLayerCollision(follower, follower);
    Physics::IgnoreLayerCollision(follower, Layers::NameToLayer("Player"));
    scene.Instantiate("Play/Camera");
    manager = scene.Instantiate("Play/Canvas")->GetComponent<PlayManager>();
    manager->LevelIntialize(1);
    manager->StageInitialize(stage);
    Frame();
  }
  void Frame() { FrameLoop::RunFrame(scene, kDt); }
  PlayerController& player() { return *manager->Status.playerController; }

  Scene scene;
  PlayManager* manager = nullptr;
};

// One hold frame of the aim: the five markers with the bounce off a wall 2.8 ahead, and the
// pull-trail search for a drag that shows four dots.
void BM_Play_AimPreview(benchmark::State& state) {
  PlayBenchScene s(2);
  AimPreview preview;
  preview.Begin(MasterData::SettingClass::flowLinePoints, *s.player().characterController);
  const Vector2 finger{540, 960 - 900};  // 900 pixels below the character
  for (auto _ : state) preview.Hold(s.player().transform(), finger);
  state.counters["trail"] = static_cast<double>(preview.backOrbits().size());
}
BENCHMARK(BM_Play_AimPreview)->Unit(benchmark::kMicrosecond);

// One frame of a launch with 50 followers running after the player and 20 allies wandering.
void BM_Play_LaunchFrame50(benchmark::State& state) {
  PlayBenchScene s(1);
  SceneObject& stage = *s.scene.FindWithTag("Stage");
  std::vector<SceneObject*> allies;
  for (int i = 0; i < 70; ++i) {
    SceneObject* a = s.scene.Instantiate("Play/Ally", &stage);
    // Rows behind the player for the party, a block off to the side for the wanderers.
    const bool party = i < 50;
    const int row = party ? i / 10 : (i - 50) / 5, col = party ? i % 10 : (i - 50) % 5;
    a->transform().SetPosition(party ? Vector3(-9 + 2.0f * col, 0, -4 - 2.0f * row)
                                     : Vector3(30 + 3.0f * col, 0, 10 + 3.0f * row));
    auto* f = a->GetComponent<FollowerController>();
    f->Setting.moveType =
        party ? FollowerController::MoveType::None : static_cast<FollowerController::MoveType>(1 + i % 3);
    allies.push_back(a);
  }
  s.Frame();
  for (int i = 0; i < 50; ++i) s.manager->ChangeFollower(allies[static_cast<size_t>(i)]);
  auto launch = [&] {
    s.player().transform().SetForward(Vector3::Forward());
    return s.manager->StartRoutine(s.player().ShotPlayer(Vector3::Forward()));
  };
  RoutineHandle shot = launch();
  for (int i = 0; i < 40; ++i) s.Frame();  // the pop-ups are gone, the party is running
  for (auto _ : state) {
    if (!shot.Running()) {
      state.PauseTiming();
      s.player().transform().SetPosition(s.player().Setting.startPosition);
      shot = launch();
      state.ResumeTiming();
    }
    s.Frame();
  }
}
BENCHMARK(BM_Play_LaunchFrame50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sp
