#pragma once
// A headless run of the screen flow on the small scene "Scene/Flow" (tests/assets/Flow): the
// main UI canvas with SceneKeeper, PlayManager and every screen, the touch input, the ad
// manager on a scripted ad service, and a stage of its own (tests/assets/Flow/Screens/Duel):
// an ally and then the boss straight up the screen from the player, an enemy straight down.
//   - a press below the player aims up: the ally joins (2 hit points) and the boss (2) loses;
//   - a press above the player aims down: the enemy stands for its boss and the party loses.
// A fresh data folder, Android, en-US, 1080x1920 pixels, 1/30 s frames; pointer events go in
// through the input system as a replayed input file's do.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../support/TempDir.h"
#include "data/MasterData.h"
#include "platform/app/App.h"
#include "platform/app/Screen.h"
#include "platform/app/StoreSettings.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/services/AdService.h"
#include "platform/services/ScriptedAdService.h"
#include "platform/services/ServiceSettings.h"
#include "platform/text/Culture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISelection.h"
#include "play/PlayManager.h"

namespace sp::testing_flow {

inline constexpr float kDt = 1.0f / 30;
inline const char* const kStoreUrl = "https://example.com/other-apps";

// Screen points of the scene's widgets and of the two aims (pixels from the bottom-left).
inline constexpr Vector2 kAimUp{540, 700};     // below the player: launches towards the ally and boss
inline constexpr Vector2 kAimDown{540, 1200};  // above the player: launches into the enemy
inline constexpr Vector2 kNoButton{540, 960};  // a label, no button
inline constexpr Vector2 kAnotherGame{240, 260};
inline constexpr Vector2 kVibration{840, 260};
inline constexpr Vector2 kSound{840, 1610};
inline constexpr Vector2 kMusic{240, 1610};
inline constexpr Vector2 kShop{540, 1610};
inline constexpr Vector2 kSubmit{540, 560};
inline constexpr Vector2 kCancel{540, 310};

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Time::SetTimeScale(1);
    App::Reset();
    App::SetPlatform(RuntimePlatform::Android);
    Random::Seed(7);
    Screen::SetSize(1080, 1920);
    ASSERT_TRUE(Culture::Set("en-US"));
    Resources::SetSearchPath({std::string(SP_TEST_ASSETS) + "/Flow", SP_TEST_ASSETS});
    Content::ClearCache();
    MasterData::ResetToDefaults();
    Prefs::Open(dir.Path());
    UISelection::Clear();
    Log::SetEnabled(true);

    ServiceSettings services;
    services.android = {"inter", "reward", "banner"};
    ServiceSettings::SetCurrent(services);
    StoreSettings::SetCurrent({kStoreUrl});
    auto service = std::make_unique<ScriptedAdService>();
    ads = service.get();
    AdService::Install(std::move(service));

    std::string error;
    ASSERT_TRUE(InputSystem::Start({}, error)) << error;
  }
  void TearDown() override {
    InputSystem::Stop();
    scene.reset();
    AdService::Install(nullptr);
    ServiceSettings::ResetCurrent();
    StoreSettings::ResetCurrent();
    Prefs::Close();
    MasterData::ResetToDefaults();
    Log::SetEnabled(false);
    App::Reset();
  }

  // Loads the scene; its first frame opens the start screen.
  void Launch() {
    scene = std::make_unique<Scene>();
    scene->LoadScene("Scene/Flow");
    Frame();
  }
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) FrameLoop::RunFrame(*scene, kDt);
  }
  // Frames until `done` holds, at most `limit`; fails the test when it never does.
  template <typename F>
  void FramesUntil(F&& done, int limit, const char* what) {
    for (int n = 0; !done(); ++n) {
      if (n == limit) {
        ADD_FAILURE() << "still waiting for " << what << " after " << limit << " frames";
        return;
      }
      Frame();
    }
  }

  // ---- the pointer: each call is one frame, as an input file's lines would be ----
  void Queue(PointerEvent::Kind kind, Vector2 at) {
    InputSystem::Live().Queue(PointerEvent::Scripted(kind, at));
  }
  void Down(Vector2 at) {
    Queue(PointerEvent::Kind::Down, at);
    Frame();
  }
  void Up(Vector2 at) {
    Queue(PointerEvent::Kind::Up, at);
    Frame();
  }
  // Down in one frame, up in the next.
  void Tap(Vector2 at) {
    Down(at);
    Up(at);
  }

  // ---- the scene ----
  SceneObject& Canvas() const { return *scene->FindWithTag("GameController"); }
  SceneObject& Screen(std::string_view name) const { return Canvas().Child(name); }
  bool Shown(std::string_view name) const { return Screen(name).activeSelf(); }
  std::string Label(std::string_view path) const { return Canvas().Child(path).Require<Text>().text(); }
  PlayManager& Manager() const { return Canvas().Require<PlayManager>(); }
  std::string StageName() const {
    SceneObject* stage = scene->FindWithTag("Stage");
    return stage ? stage->name() : "";
  }
  // What the store holds on disk, read afresh.
  int Stored(const std::string& key) const { return PrefsStore(dir.Path()).GetInt(key, -1); }

  int CountLines(std::string_view line) const {
    int n = 0;
    for (const auto& l : log.Lines())
      if (l == line) ++n;
    return n;
  }
  // The screen routines' and the store's lines, in order.
  std::vector<std::string> FlowLines() const {
    static const std::vector<std::string> kFlow = {"StartProcess", "PlayProcess", "ClearProcess",
                                                   "RetryProcess", "MissProcess", "DataSave",
                                                   "DataLoad",     "DataCheck"};
    std::vector<std::string> out;
    for (const auto& l : log.Lines())
      for (const auto& f : kFlow)
        if (l == f) out.push_back(l);
    return out;
  }

  // ---- whole plays ----
  // On the start screen or during a play, aiming: one launch that loses, then frames until
  // the retry offer is up.
  void Lose() {
    Tap(kAimDown);
    WaitForRetry();
  }
  // Frames until the lost play's retry offer is up.
  void WaitForRetry() {
    FramesUntil([&] { return Shown("Retry"); }, 200, "the retry offer");
  }
  // During a play, aiming: one launch that wins the stage, then frames until the next stage of
  // the level is set up, or until the clear screen is up after the level's last stage.
  void WinStage() {
    const int won = Manager().Status.processNum + 1;
    const int next = won + MasterData::SettingClass::levelStageNum * (MasterData::PlayerClass::level - 1) + 1;
    Tap(kAimUp);
    if (won == MasterData::SettingClass::levelStageNum)
      FramesUntil([&] { return Shown("Clear"); }, 200, "the clear screen");
    else
      FramesUntil([&] { return StageName() == "Stage" + std::to_string(next); }, 200, "the next stage");
  }

  test::TempDir dir;
  std::unique_ptr<Scene> scene;
  ScriptedAdService* ads = nullptr;
  Log::Capture log;
};

}  // namespace sp::testing_flow
