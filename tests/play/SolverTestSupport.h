#pragma once
// What the stage solver's tests share: the game's own stages loaded afresh, aims by their angle,
// and a launch played in a sandbox frame by frame, to set beside what the solver foresaw.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/MasterData.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/routine/Routine.h"
#include "platform/shell/Sandbox.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"

namespace sp::test {

class Solver : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Resources::SetSearchPath({});  // the game's own stages
    Content::ClearCache();
    MasterData::ResetToDefaults();
    Physics::LoadSettings();
  }
  static std::string Stage(int n) { return "Stage/Stage" + std::to_string(n); }
  // Degrees from straight up the screen (+z), positive to the right.
  static Vector3 Aim(float degrees) {
    return {std::sin(degrees * Mathf::Deg2Rad), 0, std::cos(degrees * Mathf::Deg2Rad)};
  }
  // Launches the stage's player along `aim` and steps `box` until the launch ends (700 frames at
  // most); the player's position before the launch and after every frame.
  static std::vector<Vector3> PlayLaunch(Sandbox& box, PlayManager& manager, Vector3 aim) {
    Ref<PlayerController> player = manager.Status.playerController;
    player->transform().SetForward(aim);
    RoutineHandle shot = manager.StartRoutine(player->ShotPlayer(aim));
    std::vector<Vector3> path{player->transform().position()};
    while (shot.Running() && path.size() < 700) {
      box.Step(1.0f / 30);
      path.push_back(player->transform().position());
    }
    return path;
  }
};

}  // namespace sp::test
