// The stage solver: its aims, its winning runs, its launches on the game's own stages, its look
// ahead from a running stage, and that it leaves the game's records alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SolverTestSupport.h"
#include "data/MasterData.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/shell/Sandbox.h"
#include "play/BossController.h"
#include "play/PlayManager.h"
#include "play/PlayerController.h"
#include "qa/StageSolver.h"

namespace sp {
namespace {

using Outcome = StageSolver::Outcome;

using test::Solver;

TEST_F(Solver, AimsTurnFromStraightAheadTowardsTheRight) {
  struct Case {
    int index, count;
    Vector3 expected;
  } cases[] = {{0, 4, {0, 0, 1}},
               {1, 4, {1, 0, 0}},
               {2, 4, {0, 0, -1}},
               {3, 4, {-1, 0, 0}},
               {1, 8, {0.70710678f, 0, 0.70710678f}}};
  for (const Case& c : cases) {
    const Vector3 d = StageSolver::Direction(c.index, c.count);
    EXPECT_NEAR(d.x, c.expected.x, 1e-5f) << c.index << " of " << c.count;
    EXPECT_NEAR(d.y, 0, 1e-6f);
    EXPECT_NEAR(d.z, c.expected.z, 1e-5f) << c.index << " of " << c.count;
  }
}

TEST_F(Solver, WinningRunsGoRoundTheTurnWidestFirst) {
  struct Case {
    const char* label;
    const char* outcomes;  // W win, L lose, M miss, one per aim in turning order
    std::vector<StageSolver::Run> runs;
  } cases[] = {
      {"none", "LLM", {}},
      {"empty", "", {}},
      {"every aim", "WWW", {{0, 3}}},
      {"one in the middle", "LWWWL", {{1, 3}}},
      {"across the end of the turn", "WLLWW", {{3, 3}}},
      {"widest first", "WLWWLWMWWW", {{7, 4}, {2, 2}, {5, 1}}},
      {"ties: the first aim first", "LWLLWL", {{1, 1}, {4, 1}}},
      {"a tie across the end", "WLLWLL", {{0, 1}, {3, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<StageSolver::Launch> launches;
    for (const char* p = c.outcomes; *p; ++p) {
      StageSolver::Launch l;
      l.outcome = *p == 'W' ? Outcome::Win : *p == 'L' ? Outcome::Lose : Outcome::Miss;
      launches.push_back(l);
    }
    const std::vector<StageSolver::Run> runs = StageSolver::WinningRuns(launches);
    ASSERT_EQ(runs.size(), c.runs.size()) << c.label;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].first, c.runs[i].first) << c.label << " run " << i;
      EXPECT_EQ(runs[i].count, c.runs[i].count) << c.label << " run " << i;
    }
  }
  // The middle of a run that wraps lies past the end of the turn, counted from its start.
  EXPECT_EQ((StageSolver::Run{3, 3}).Middle(5), 4);
  EXPECT_EQ((StageSolver::Run{4, 3}).Middle(5), 0);
}

TEST_F(Solver, SharesCountEachOutcome) {
  std::vector<StageSolver::Launch> launches(4);
  launches[0].outcome = Outcome::Win;
  launches[1].outcome = Outcome::Lose;
  launches[2].outcome = Outcome::Lose;
  launches[3].outcome = Outcome::Miss;
  const StageSolver::Shares s = StageSolver::Count(launches);
  EXPECT_EQ(s.total(), 4);
  EXPECT_FLOAT_EQ(s.Of(Outcome::Win), 0.25f);
  EXPECT_FLOAT_EQ(s.Of(Outcome::Lose), 0.5f);
  EXPECT_FLOAT_EQ(s.Of(Outcome::Miss), 0.25f);
  EXPECT_FLOAT_EQ(StageSolver::Shares{}.Of(Outcome::Win), 0);
}

// A careless launch straight at the boss: it wins on the first stage, where the allies stand in
// a row on the way, and fails on every other.
TEST_F(Solver, StraightAtTheBossWinsOnlyOnTheFirstStage) {
  for (int n = 1; n <= MasterData::SettingClass::sourceStageNum; ++n) {
    Vector3 player, boss;
    {
      Sandbox box;
      StageSolver::SetUp(box, Stage(n), 1.0f / 30);
      player = box.scene().FindWithTag("Player")->transform().position();
      boss = box.scene().FindWithTag("Boss")->transform().position();
    }
    const StageSolver::Launch l = StageSolver::Simulate(Stage(n), boss - player, {});
    if (n == 1)
      EXPECT_EQ(l.outcome, Outcome::Win) << Stage(n);
    else
      EXPECT_NE(l.outcome, Outcome::Win) << Stage(n) << " is won by a shot straight at the boss";
  }
}

TEST_F(Solver, ALaunchSlidesStraightThroughTheAlliesItRecruits) {
  StageSolver::Options options;
  options.keepPaths = true;
  const StageSolver::Launch l = StageSolver::Simulate(Stage(1), Vector3::Forward(), options);
  EXPECT_EQ(l.outcome, Outcome::Win);
  EXPECT_GE(l.hitPoint, 3) << "the two allies in the row joined";
  ASSERT_GT(l.path.size(), 10u);
  for (const Vector3& p : l.path) EXPECT_NEAR(p.x, 0, 0.01f) << "turned aside at z " << p.z;
  EXPECT_GT(l.path.back().z, 4) << "stopped short of the boss's guards";
}

TEST_F(Solver, LeavesTheGamesRecordsAlone) {
  MasterData::PlayerClass::money = 1234;
  MasterData::ConfigClass::vibration = true;
  Time::BeginFrame(0.5f);
  const double time = Time::GetTime();
  const uint64_t frames = Time::FrameCount();
  StageSolver::Simulate(Stage(1), Vector3::Forward(), {});  // recruits allies, worth money
  EXPECT_EQ(MasterData::PlayerClass::money, 1234);
  EXPECT_TRUE(MasterData::ConfigClass::vibration);
  EXPECT_EQ(Time::GetTime(), time);
  EXPECT_EQ(Time::FrameCount(), frames);
  EXPECT_FALSE(Scene::HasCurrent()) << "the sandbox's scene is gone";
}

// From a running stage the solver foresees the launch exactly: the walkers stand where they are
// and walk on as they would, even when the stage has run for longer than one of their walks.
class SnapshotCase : public Solver, public ::testing::WithParamInterface<int> {};

TEST_P(SnapshotCase, ForeseesTheLaunchOfARunningStage) {
  const int frames = GetParam();
  // The seventh stage as it stood before the sixty, 9 degrees to the right of straight up: a
  // short slide through the ally on the way and past the walker on the right, which walks on,
  // into the boss's guards.
  Resources::SetSearchPath({SP_TEST_ASSETS});
  const std::string stagePath = "Stage/WalkerCorridor";
  const Vector3 aim = Vector3(std::sin(9 * Mathf::Deg2Rad), 0, std::cos(9 * Mathf::Deg2Rad));
  Sandbox box(7);
  PlayManager& manager = StageSolver::SetUp(box, stagePath, 1.0f / 30);
  for (int i = 1; i < frames; ++i) box.Step(1.0f / 30);
  SceneObject& stage = *box.scene().FindWithTag("Stage");
  const StageSolver::Snapshot snapshot = StageSolver::Capture(stage, frames, Time::GetTime());

  StageSolver::Options options;
  options.keepPaths = true;
  options.from = &snapshot;
  const StageSolver::Launch foreseen = StageSolver::Simulate(stagePath, aim, options);

  const std::vector<Vector3> path = PlayLaunch(box, manager, aim);
  Ref<PlayerController> player = manager.Status.playerController;
  ASSERT_TRUE(player->Setting.matchedBoss) << "the launch should reach the boss";
  const int bossHitPoint = player->Setting.matchedBoss->Require<BossController>().Setting.hitPoint;
  EXPECT_EQ(foreseen.outcome, manager.Status.hitPoint >= bossHitPoint ? Outcome::Win : Outcome::Lose);
  EXPECT_EQ(foreseen.hitPoint, manager.Status.hitPoint);
  ASSERT_EQ(foreseen.path.size(), path.size());
  for (size_t i = 0; i < path.size(); ++i)
    EXPECT_LT((foreseen.path[i] - path[i]).Magnitude(), 1e-4f) << "frame " << i;
  ASSERT_EQ(foreseen.ending.size(), stage.childCount());
  // Characters to the millimetre; a crate that rested for a different time may have settled a
  // little differently on the floor.
  for (size_t i = 0; i < stage.childCount(); ++i) {
    const SceneObject& o = *stage.child(i);
    const float tolerance = o.CompareTag("Obstacle") ? 0.01f : 1e-3f;
    EXPECT_LT((foreseen.ending[i] - o.transform().position()).Magnitude(), tolerance) << o.name();
  }
}

// Within one walk of the walker, and after several (the look-ahead leaves whole walks out).
INSTANTIATE_TEST_SUITE_P(StageAge, SnapshotCase, ::testing::Values(20, 150));

// A launch `delay` seconds in is the launch of the stage left to run that long: the walkers
// have walked on.
TEST_F(Solver, ADelayedLaunchGoesAfterTheStageHasRunThatLong) {
  const Vector3 aim = Vector3(0.3f, 0, 1).Normalized();
  for (float delay : {1.0f, 2.5f}) {
    Sandbox box(1);
    PlayManager& manager = StageSolver::SetUp(box, Stage(7), 1.0f / 30);
    for (int i = 0; i < static_cast<int>(std::lround(delay * 30)); ++i) box.Step(1.0f / 30);
    const std::vector<Vector3> path = PlayLaunch(box, manager, aim);
    StageSolver::Options options;
    options.keepPaths = true;
    options.delay = delay;
    const StageSolver::Launch l = StageSolver::Simulate(Stage(7), aim, options);
    ASSERT_EQ(l.path.size(), path.size()) << delay;
    for (size_t i = 0; i < path.size(); ++i)
      ASSERT_LT((l.path[i] - path[i]).Magnitude(), 1e-4f) << delay << " s in, frame " << i;
    EXPECT_EQ(l.hitPoint, manager.Status.hitPoint) << delay;
  }
}

// Launches side by side in copies of the process are the launches made one by one, to the bit,
// from the stage as authored, some seconds in and from a running stage; a taker that stops is
// handed no more.
TEST_F(Solver, LaunchesSideBySideAreTheLaunchesOneByOne) {
  Resources::SetSearchPath({SP_TEST_ASSETS});
  const std::string walkers = "Stage/WalkerCorridor";
  Sandbox running(7);
  StageSolver::SetUp(running, walkers, 1.0f / 30);
  for (int i = 1; i < 40; ++i) running.Step(1.0f / 30);
  StageSolver::Snapshot snapshot =
      StageSolver::Capture(*running.scene().FindWithTag("Stage"), 40, Time::GetTime());
  snapshot.framesToLaunch = 10;
  struct Case {
    const char* label;
    std::string stage;
    float delay;
    const StageSolver::Snapshot* from;
  } cases[] = {
      {"as authored", Stage(7), 0, nullptr},
      {"a second in", Stage(7), 1, nullptr},
      {"from a running stage", walkers, 0, &snapshot},
  };
  std::vector<Vector3> aims;
  for (int i = 0; i < 6; ++i) aims.push_back(StageSolver::Direction(i * 7 + 1, 48));
  auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  for (const Case& c : cases) {
    StageSolver::Options options;
    options.keepPaths = true;
    options.delay = c.delay;
    options.from = c.from;
    std::vector<StageSolver::Launch> one, side;
    StageSolver::SimulateEach(c.stage, aims, options, [&](size_t, StageSolver::Launch l) {
      one.push_back(std::move(l));
      return true;
    });
    options.copies = 3;
    StageSolver::SimulateEach(c.stage, aims, options, [&](size_t i, StageSolver::Launch l) {
      side.push_back(std::move(l));
      return i < 3;
    });
    ASSERT_EQ(one.size(), aims.size()) << c.label;
    ASSERT_EQ(side.size(), 4u) << c.label << ": the taker stopped after the fourth";
    for (size_t i = 0; i < side.size(); ++i) {
      EXPECT_EQ(side[i].outcome, one[i].outcome) << c.label << ", aim " << i;
      EXPECT_EQ(side[i].hitPoint, one[i].hitPoint) << c.label << ", aim " << i;
      EXPECT_EQ(side[i].bossHitPoint, one[i].bossHitPoint) << c.label << ", aim " << i;
      EXPECT_EQ(side[i].seconds, one[i].seconds) << c.label << ", aim " << i;
      EXPECT_EQ(side[i].waitSeconds, one[i].waitSeconds) << c.label << ", aim " << i;
      EXPECT_EQ(side[i].joinFrames, one[i].joinFrames) << c.label << ", aim " << i;
      ASSERT_EQ(side[i].path.size(), one[i].path.size()) << c.label << ", aim " << i;
      for (size_t f = 0; f < one[i].path.size(); ++f)
        ASSERT_TRUE(same(side[i].path[f], one[i].path[f])) << c.label << ", aim " << i << ", frame " << f;
      ASSERT_EQ(side[i].ending.size(), one[i].ending.size()) << c.label << ", aim " << i;
      for (size_t k = 0; k < one[i].ending.size(); ++k)
        EXPECT_TRUE(same(side[i].ending[k], one[i].ending[k])) << c.label << ", aim " << i << ", child " << k;
    }
  }
}

TEST_F(Solver, WinningTimesAndTheAimsThatWinAtEveryMoment) {
  auto turn = [](const char* outcomes, std::vector<float> seconds) {
    std::vector<StageSolver::Launch> launches;
    for (size_t i = 0; outcomes[i]; ++i) {
      StageSolver::Launch l;
      l.outcome = outcomes[i] == 'W' ? Outcome::Win : outcomes[i] == 'L' ? Outcome::Lose : Outcome::Miss;
      l.seconds = i < seconds.size() ? seconds[i] : 0;
      launches.push_back(l);
    }
    return launches;
  };
  struct Case {
    const char* label;
    const char* outcomes;
    std::vector<float> seconds;
    float median, longest, longestMiddle;
  } cases[] = {
      {"no win", "LMLM", {1, 20, 2, 20}, 0, 0, 0},
      {"an odd count", "WLWWM", {3, 1, 1, 9, 20}, 3, 9, 9},  // runs W(0) and W W(2,3): middles 0 and 3
      {"an even count", "WWLWWL", {1, 2, 5, 4, 8, 5}, 3, 8, 8},
      {"round the end", "WLLWW", {6, 1, 1, 2, 4}, 4, 6, 4},  // one run 3, 4, 0: its middle is 4
  };
  for (const Case& c : cases) {
    const StageSolver::Timing t = StageSolver::WinningTimes(turn(c.outcomes, c.seconds));
    EXPECT_FLOAT_EQ(t.median, c.median) << c.label;
    EXPECT_FLOAT_EQ(t.longest, c.longest) << c.label;
    EXPECT_FLOAT_EQ(t.longestMiddle, c.longestMiddle) << c.label;
  }

  // A sliver narrower than a thumb's aim is no window: its long slide is left out.
  EXPECT_FLOAT_EQ(StageSolver::WinningTimes(turn("WLWWWL", {15, 1, 1, 2, 3, 1}), 2).longestMiddle, 2);
  EXPECT_EQ(StageSolver::ThumbAims(720), 4);
  EXPECT_EQ(StageSolver::ThumbAims(8), 1);

  const std::vector<StageSolver::Launch> every =
      StageSolver::WinningInAll({turn("WWLWM", {}), turn("WLWWW", {}), turn("WWWWL", {})});
  std::string outcomes;
  for (const StageSolver::Launch& l : every) outcomes += l.outcome == Outcome::Win ? 'W' : '-';
  EXPECT_EQ(outcomes, "W--W-");
  EXPECT_TRUE(StageSolver::WinningInAll({}).empty());
}

}  // namespace
}  // namespace sp
