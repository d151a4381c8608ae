// The moving stage elements: where their clocks put them, that a wall running into the launch
// turns it as a still wall would, and that the solver sees them move as the game does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../play/SolverTestSupport.h"
#include "platform/content/Resources.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Scene.h"
#include "platform/shell/Sandbox.h"
#include "play/BossController.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"
#include "qa/StageSolver.h"
#include "stage/PathMover.h"
#include "stage/TurnMover.h"
#include "stage/WallPush.h"

namespace sp {
namespace {

using Outcome = StageSolver::Outcome;
using Ease = SystemFunc::EaseType;

class Elements : public test::Solver {
 protected:
  void SetUp() override {
    test::Solver::SetUp();
    Resources::SetSearchPath({SP_TEST_ASSETS});  // the element stages here, the templates the game's
  }
  // Steps `box` until the clock of `m` reads `seconds` (frames of `dt`).
  static void RunTo(Sandbox& box, const StageMotion& m, float seconds, float dt) {
    for (int i = 0; i < 10000 && m.clock < seconds - 1e-4f; ++i) box.Step(dt);
  }
};

TEST_F(Elements, APathIsWaitedOutEasedAndWalkedBack) {
  PathMover m;
  m.Setting.moveTime = 1.5f;
  m.Setting.waitStart = 0.5f;
  m.Setting.waitEnd = 0.5f;
  m.Setting.easeType = Ease::EaseInOut;
  struct Case {
    const char* label;
    float seconds, phase, fraction;
  } cases[] = {
      {"waiting at the start", 0.25f, 0, 0}, {"setting out", 0.5f, 0, 0},
      {"half way out", 1.25f, 0, 0.5f},      {"waiting at the end", 2.25f, 0, 1},
      {"half way back", 3.25f, 0, 0.5f},     {"the next cycle", 4.25f, 0, 0},
      {"a phase ahead", 0.25f, 1, 0.5f},     {"before the start, one cycle back", -2.75f, 0, 0.5f},
  };
  for (const Case& c : cases) {
    m.Setting.phase = c.phase;
    EXPECT_NEAR(m.Fraction(c.seconds), c.fraction, 1e-4f) << c.label;
  }
  EXPECT_FLOAT_EQ(m.Period(), 4);
  m.Setting.easeType = Ease::Linear;
  m.Setting.phase = 0;
  EXPECT_NEAR(m.Fraction(0.875f), 0.25f, 1e-5f) << "linear: a quarter of the way a quarter of the leg in";
  m.Setting.moveTime = 0;
  EXPECT_EQ(m.Fraction(1), 0) << "a path without a leg stays at the start";
}

TEST_F(Elements, ATurnSpinsOnOrSwingsToAndFro) {
  TurnMover m;
  m.Setting.spinSpeed = 45;
  EXPECT_NEAR(m.Angle(1), 45, 1e-4f);
  EXPECT_NEAR(m.Angle(9), 45, 1e-3f) << "one turn is 8 s";
  m.Setting.spinSpeed = 0;
  m.Setting.fromAngle = -30;
  m.Setting.toAngle = 30;
  m.Setting.turnTime = 1;
  m.Setting.wait = 0.5f;
  struct Case {
    float seconds, angle;
  } cases[] = {{0.25f, -30}, {1.0f, 0}, {1.75f, 30}, {2.5f, 0}, {3.25f, -30}};
  for (const Case& c : cases) EXPECT_NEAR(m.Angle(c.seconds), c.angle, 1e-3f) << c.seconds << " s";
}

// The templates as the stages use them, in a sandbox as the solver runs it.
TEST_F(Elements, EachElementMovesOnItsOwnClock) {
  constexpr float dt = 0.25f;  // a quarter second adds up exactly
  Sandbox box(1, 500);         // the game clock reads anything: the elements go by their own
  StageSolver::SetUp(box, "Stage/ElementMotion", dt);
  SceneObject& stage = *box.scene().FindWithTag("Stage");
  SceneObject& slider = stage.Child("Slider");
  SceneObject& turner = stage.Child("Turner");
  SceneObject& panel = stage.Child("Gate/Panel");
  SceneObject& boss = *box.scene().FindWithTag("Boss");
  const PathMover& clock = slider.Require<PathMover>();

  RunTo(box, clock, 1.0f, dt);
  // Turned a quarter to the left, the slider goes along its own length: towards -z.
  EXPECT_LT((slider.transform().position() - Vector3(-4, 0, 3 - 0.75f)).Magnitude(), 1e-3f);
  EXPECT_LT((turner.transform().forward() - Vector3(std::sqrt(0.5f), 0, std::sqrt(0.5f))).Magnitude(), 1e-3f)
      << "45 degrees clockwise in a second";
  EXPECT_NEAR(panel.transform().position().y, 0, 1e-4f) << "the gate is shut for its first 1.5 s";
  EXPECT_NEAR(boss.transform().position().x, 2 - 4 * SystemFunc::EaseFraction(Ease::EaseInOut, 0.5f, 2),
              1e-3f)
      << "the boss faces the player: its right is the screen's left";

  RunTo(box, clock, 2.5f, dt);
  EXPECT_LT((slider.transform().position() - Vector3(-4, 0, 0)).Magnitude(), 1e-3f) << "3 units along";
  EXPECT_NEAR(panel.transform().position().y, 1.9f, 1e-4f) << "open: high over a head";
  const float turned = 112.5f * Mathf::Deg2Rad;
  EXPECT_LT((turner.transform().forward() - Vector3(std::sin(turned), 0, std::cos(turned))).Magnitude(),
            1e-3f);

  // Once its match begins (the match switches its controller off) the boss stands.
  boss.Require<CharacterController>().SetEnabled(false);
  const Vector3 standing = boss.transform().position();
  RunTo(box, clock, 3.0f, dt);
  EXPECT_EQ(boss.transform().position(), standing);
}

// A wall that runs into the launch: the player stands where the wall now is, heading one way or
// another. Heading into it, the facing is mirrored as off a still wall; otherwise it is kept.
TEST_F(Elements, AWallThatRunsIntoTheLaunchTurnsItAsAStillWallWould) {
  struct Case {
    const char* label;
    Vector3 wall;  // where the wall (0.4 thick along x, 2 long along z) stands
    Vector3 facing, expected;
    bool shooting = true;
  } cases[] = {
      {"heading into it", {0.3f, 0, 0}, {1, 0, 0}, {-1, 0, 0}},
      {"heading into it at a slant", {0.3f, 0, 0}, {0.6f, 0, 0.8f}, {-0.6f, 0, 0.8f}},
      {"deep inside it, heading in", {0.15f, 0, 0}, {1, 0, 0}, {-1, 0, 0}},
      {"heading away: only pushed", {0.3f, 0, 0}, {-1, 0, 0}, {-1, 0, 0}},
      {"along it", {0.3f, 0, 0}, {0, 0, 1}, {0, 0, 1}},
      {"out of reach", {1.0f, 0, 0}, {1, 0, 0}, {1, 0, 0}},
      {"over the head (a gate's open panel)", {0.3f, 1.9f, 0}, {1, 0, 0}, {1, 0, 0}},
      {"before the launch", {0.3f, 0, 0}, {1, 0, 0}, {1, 0, 0}, false},
  };
  for (const Case& c : cases) {
    Sandbox box(1);
    PlayManager& manager = StageSolver::SetUp(box, "Stage/ElementPush", 1.0f / 30);
    SceneObject& wall = box.scene().FindWithTag("Stage")->Child("Block");
    PlayerController& player = *manager.Status.playerController;
    player.transform().SetForward(c.facing);
    manager.Status.shooting = c.shooting;
    wall.transform().SetPosition(c.wall);
    WallPush::Meet(wall);
    EXPECT_LT((player.transform().forward() - c.expected.Normalized()).Magnitude(), 1e-4f) << c.label;
  }
}

// A gate across the only lane: shut at the start, the launch bounces back; open two seconds in,
// it goes through to the boss. The solver sees the gate as the game does.
TEST_F(Elements, TheSolverSeesTheGateOpenAndShut) {
  StageSolver::Options options;
  options.maxSeconds = 1;
  options.delay = 0;
  EXPECT_EQ(StageSolver::Simulate("Stage/ElementGate", Vector3::Forward(), options).outcome, Outcome::Miss);
  options.delay = 2;
  EXPECT_EQ(StageSolver::Simulate("Stage/ElementGate", Vector3::Forward(), options).outcome, Outcome::Win);
}

// From a running stage the look-ahead puts every moving element where the stage has it, and the
// launch it foresees is the one that happens, frame by frame.
TEST_F(Elements, TheLookAheadSeesTheElementsWhereTheyAre) {
  for (float degrees : {-12.0f, 4.0f, 20.0f}) {
    const Vector3 aim = Aim(degrees);
    Sandbox box(3);
    PlayManager& manager = StageSolver::SetUp(box, "Stage/ElementSweep", 1.0f / 30);
    constexpr int frames = 97;  // not a whole number of any element's cycles
    for (int i = 1; i < frames; ++i) box.Step(1.0f / 30);
    SceneObject& stage = *box.scene().FindWithTag("Stage");
    const StageSolver::Snapshot snapshot = StageSolver::Capture(stage, frames, Time::GetTime());
    StageSolver::Options options;
    options.keepPaths = true;
    options.from = &snapshot;
    const StageSolver::Launch foreseen = StageSolver::Simulate("Stage/ElementSweep", aim, options);
    const std::vector<Vector3> path = PlayLaunch(box, manager, aim);
    ASSERT_EQ(foreseen.path.size(), path.size()) << degrees << " degrees";
    for (size_t i = 0; i < path.size(); ++i)
      ASSERT_LT((foreseen.path[i] - path[i]).Magnitude(), 1e-3f) << degrees << " degrees, frame " << i;
  }
}

}  // namespace
}  // namespace sp
