#pragma once
// A headless scene for the toolkit's tests: a host object that runs the routines (so that the
// animated targets can be deactivated without ending them), a fixed frame time and the engine log
// switched on and captured.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/app/Screen.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "toolkit/SystemFunc.h"

namespace sp::testing_toolkit {

class Host : public Component {
  SP_COMPONENT(ToolkitTestHost)
};

class ToolkitTest : public ::testing::Test {
 public:
  void SetUp() override {
    Time::Reset();
    Time::SetTimeScale(1);
    Random::Seed(12345);
    Screen::SetSize(1080, 1920);
    Log::SetEnabled(true);
    host = scene.CreateObject("Host")->AddComponent<Host>();
    system = host->gameObject().AddComponent<SystemFunc>();
  }
  void TearDown() override { Log::SetEnabled(false); }

  // Starts `r` on the host inside a frame of `dt` seconds, as a call from a per-frame callback
  // would: its first step sees this frame's delta time, and the rest of the frame runs after it.
  RoutineHandle StartInFrame(Routine r, float dt) {
    Time::BeginFrame(dt);
    RoutineHandle h = host->StartRoutine(std::move(r));
    scene.Tick();
    return h;
  }
  // One whole frame of `dt` seconds.
  void Frame(float dt) {
    Time::BeginFrame(dt);
    scene.Tick();
  }
  SceneObject* Make(std::string name, SceneObject* parent = nullptr) {
    return scene.CreateObject(std::move(name), parent);
  }

  Scene scene;
  Log::Capture log;
  Host* host = nullptr;
  SystemFunc* system = nullptr;
};

}  // namespace sp::testing_toolkit
