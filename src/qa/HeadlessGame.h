#pragma once
// The whole game in this process, headless, set up as the runner sets it up for
// `--headless --autoplay`: the physics settings, the services of the chosen platform, the
// prefs in a data folder of the caller's, the main scene (of `assets` when given, else the
// game's own), and the built-in player on an object that outlives scene loads (or, instead, a
// replayed input file). Frames are stepped by the caller at a fixed 1/30 s. Main thread only;
// one at a time. The tests and the benchmarks use it, so it needs nothing of GoogleTest.

#include <memory>
#include <stdexcept>
#include <string>

#include "data/GameSetting.h"
#include "data/MasterData.h"
#include "platform/app/App.h"
#include "platform/app/Screen.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Graphics.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/services/ServiceSetup.h"
#include "qa/Autoplay.h"

namespace sp::test {

class HeadlessGame {
 public:
  struct Options {
    std::string assets{};   // searched before the built-in assets; empty for none
    std::string dataDir{};  // where prefs.json and analytics.jsonl go
    uint64_t seed = 1;
    RuntimePlatform platform = RuntimePlatform::Android;
    bool autoplay = true;    // the built-in player plays
    int levels = 0;          // and quits after this many levels (0: plays on)
    int budget = 48;         // its look-ahead per aim; 0 aims at random
    int sloppiness = 20;     // and how often it spoils an aim, per hundred
    std::string replay{};    // an input file to replay (--input), or empty
    std::string record{};    // where to record the input (--record), or empty
    float gameSpeed = 1;     // the game's test speed (GameSetting's), seconds of play a second
    int screenWidth = 1080;  // the screen in pixels (a phone's, portrait)
    int screenHeight = 1920;
  };

  explicit HeadlessGame(const Options& o) : scene_(std::make_unique<Scene>()) {
    Time::Reset();
    Random::Seed(o.seed);
    App::Reset();
    App::SetPlatform(o.platform);
    Screen::SetSize(o.screenWidth, o.screenHeight);
    Resources::SetSearchPath(o.assets.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{o.assets});
    Content::ClearCache();
    MasterData::ResetToDefaults();
    Prefs::Open(o.dataDir);
    ServiceSetup::Install(o.platform, o.dataDir);
    std::string error;
    if (!Graphics::Start({.headless = true}, error) || !InputSystem::Start({o.replay, o.record}, error))
      throw std::runtime_error("cannot start headless: " + error);
    Physics::LoadSettings();
    scene_->LoadScene("Scene/Main");
    if (o.gameSpeed != 1) {
      // The game's settings write the time scale every frame; without them it stays as set.
      if (auto* settings = scene_->FindObjectOfType<GameSetting>()) {
        settings->Test.speedChange = true;
        settings->Test.gameSpeed = o.gameSpeed;
      }
      Time::SetTimeScale(o.gameSpeed);
    }
    if (!o.autoplay) return;
    SceneObject* holder = scene_->CreateObject("Autoplay");
    scene_->DontDestroyOnLoad(holder);
    auto* player = holder->AddComponent<Autoplay>();
    player->levels = o.levels;
    player->budget = o.budget;
    player->sloppiness = o.sloppiness;
  }
  ~HeadlessGame() {
    ServiceSetup::Uninstall();  // the house ads' objects go while their scene is still here
    scene_.reset();
    InputSystem::Stop();
    Graphics::Stop();
    Prefs::Flush();
    Prefs::Close();
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  void Frame() { FrameLoop::RunFrame(*scene_, kDt); }
  Scene& scene() { return *scene_; }
  // The stage being played (tagged "Stage"); null between stages.
  SceneObject* Stage() { return scene_->FindWithTag("Stage"); }

  static constexpr float kDt = 1.0f / 30;

 private:
  std::unique_ptr<Scene> scene_;
};

}  // namespace sp::test
