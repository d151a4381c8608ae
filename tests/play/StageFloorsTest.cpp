// Every stage of the game is one a thumb can win, whenever the player lets go, and quick to play:
//   - a window of winning aims at least as wide as the stage's floor (24 degrees on the first
//     stage, narrowing evenly to 8 on the tenth) wins for a launch 0, 1, 2 and 3 seconds after
//     the stage starts, while the walking allies walk on;
//   - at most 15% of the 720 aims slide their 20 seconds without meeting the boss;
//   - the median winning launch meets the boss within 6 seconds, and no winning window's middle
//     aim takes more than 10;
//   - with the launch's fast-forward, the player waits from the release to the verdict or the
//     continue offer at most 3.5 seconds in the median aim and 12 in the longest.
// The windows held here are each stage's widest window at every delay (docs/STAGES.md), cut down
// to the floor about its middle, so that a small change of the physics moves its edges without
// failing the test; the other figures keep their margins in the table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SolverTestSupport.h"
#include "data/MasterData.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/Mathf.h"
#include "platform/core/TextForm.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "qa/StageSolver.h"

namespace sp {
namespace {

using Outcome = StageSolver::Outcome;

// The narrowest window (degrees) a stage may have: a thumb aims to a few degrees, and the later
// stages ask for more care.
float Floor(int stage) { return 24 - 16.0f * static_cast<float>(stage - 1) / 9; }

// The middle (degrees from straight up the screen, to the right) of each stage's widest window
// that wins at every delay.
constexpr float kWindowMiddle[] = {0.0f, -33.5f, 56.0f, -92.5f, -56.5f, 61.5f, -44.0f, -45.0f, 42.0f, 41.5f};

constexpr float kDelays[] = {0, 1, 2, 3};

class StageFloors : public test::Solver, public ::testing::WithParamInterface<int> {
 protected:
  std::string Stage() const { return Solver::Stage(GetParam()); }
};

TEST_P(StageFloors, AWindowAsWideAsTheFloorWinsAtEveryDelay) {
  const int n = GetParam();
  const float middle = kWindowMiddle[n - 1];
  // The solver's aims, 0.5 degrees apart, each standing for its half degree of the window.
  const int aims = static_cast<int>(std::ceil(Floor(n) / 0.5f));
  const float first = middle - 0.5f * static_cast<float>(aims / 2);
  for (float delay : kDelays) {
    StageSolver::Options options;
    options.delay = delay;
    for (int i = 0; i < aims; ++i) {
      const float degrees = first + 0.5f * static_cast<float>(i);
      const StageSolver::Launch l = StageSolver::Simulate(Stage(), Aim(degrees), options);
      EXPECT_TRUE(l.outcome == Outcome::Win)
          << Stage() << " at " << degrees << " degrees, launched " << delay << " s in: " << ToText(l.outcome)
          << " with " << l.hitPoint << " hit points against " << l.bossHitPoint;
    }
  }
}

TEST_P(StageFloors, LaunchesAreShortAndFewMissTheBoss) {
  const std::vector<StageSolver::Launch> launches = StageSolver::Solve(Stage(), {});
  const StageSolver::Shares s = StageSolver::Count(launches);
  ASSERT_EQ(s.total(), 720);
  EXPECT_LE(s.Of(Outcome::Miss), 0.15f) << Stage() << ": " << s.miss << " aims miss the boss";
  EXPECT_GT(s.lose + s.miss, 0) << Stage() << " cannot be lost";

  const StageSolver::Timing t = StageSolver::WinningTimes(launches);
  EXPECT_LE(t.median, 6.0f) << Stage();
  // A run of winning aims narrower than a thumb aims is luck rather than a window.
  for (const StageSolver::Run& run : StageSolver::WinningRuns(launches)) {
    if (run.count < StageSolver::ThumbAims(s.total())) continue;
    const int middle = run.Middle(s.total());
    EXPECT_LE(launches[static_cast<size_t>(middle)].seconds, 10.0f)
        << Stage() << ": the window at " << 0.5f * static_cast<float>(middle) << " degrees (" << run.count
        << " aims) slides too long";
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, StageFloors, ::testing::Range(1, 11));

}  // namespace
}  // namespace sp
