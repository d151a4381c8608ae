#pragma once
// A headless play scene for the play tests: the main UI root with PlayManager ("Play/Canvas"),
// a main camera looking straight down on the origin ("Play/Camera"), the stage templates of
// tests/assets, a fixed frame time of 1/30 s, a seeded random source, the engine log captured,
// and a pointer driven by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPointer.h"
#include "data/MasterData.h"
#include "platform/app/App.h"
#include "platform/app/Screen.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/text/Culture.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"

namespace sp::testing_play {

inline constexpr float kDt = 1.0f / 30;

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Time::SetTimeScale(1);
    Random::Seed(20261222);
    Screen::SetSize(1080, 1920);
    Resources::SetSearchPath({SP_TEST_ASSETS});
    Content::ClearCache();
    MasterData::ResetToDefaults();
    Culture::Set("en-US");
    TestPointer::Start();
    Log::SetEnabled(true);
    camera = scene.Instantiate("Play/Camera")->GetComponent<Camera>();
    canvas = scene.Instantiate("Play/Canvas");
    manager = canvas->GetComponent<PlayManager>();
  }
  void TearDown() override {
    Log::SetEnabled(false);
    TestPointer::Stop();
  }

  // Sets up stage `num` as the screen flow does, and runs the frame in which its objects start.
  void LoadStage(int num, int level = 1) {
    MasterData::PlayerClass::level = level;
    manager->LevelIntialize(level);
    manager->StageInitialize(num);
    Frame();
  }
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) FrameLoop::RunFrame(scene, kDt);
  }
  // Frames until `done` holds, at most `limit`; returns how many ran.
  template <typename F>
  int FramesUntil(F&& done, int limit) {
    int n = 0;
    while (!done() && n < limit) {
      Frame();
      ++n;
    }
    return n;
  }

  PlayerController& player() { return *manager->Status.playerController; }
  SceneObject& stage() { return *scene.FindWithTag("Stage"); }
  SceneObject& Named(std::string_view name) {
    SceneObject* o = scene.FindByName(name);
    if (!o) ADD_FAILURE() << "no object named " << name;
    return *o;
  }
  // The live objects of this name anywhere in the scene.
  int CountNamed(std::string_view name) {
    int n = 0;
    scene.Visit([&](SceneObject& o) {
      if (o.name() == name && o.alive()) ++n;
    });
    return n;
  }
  std::vector<SceneObject*> NamedUnder(SceneObject& parent, std::string_view name) {
    std::vector<SceneObject*> out;
    for (size_t i = 0; i < parent.childCount(); ++i)
      if (parent.child(i)->name() == name) out.push_back(parent.child(i));
    return out;
  }
  int CountLines(std::string_view prefix) const {
    int n = 0;
    for (const auto& l : log.Lines())
      if (l.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  // Starts a launch along the player's facing on the manager, as the aim does on release.
  RoutineHandle Launch(Vector3 facing) {
    player().transform().SetForward(facing);
    return manager->StartRoutine(player().ShotPlayer(facing));
  }
  Vector3 ScreenOf(Vector3 world) const { return camera->WorldToScreenPoint(world); }

  Scene scene;
  Log::Capture log;
  Camera* camera = nullptr;
  SceneObject* canvas = nullptr;
  PlayManager* manager = nullptr;
};

}  // namespace sp::testing_play
