// Every stage of the game is one a thumb can win, whenever the player lets go, and quick to play.
// The solver measures all sixty at four launch delays (slingparty-tool solve all --table
// docs/stages/table.json, minutes of work); this test holds the floors on that table and proves
// the table current:
//   - every stage file's hash is the one the table was measured from;
//   - each stage's window is simulated again, aim by aim, at every delay: a window at least as
//     wide as the floor, about the table's middle, wins (so a change of the physics or of a
//     template that moved the outcomes fails here);
//   - a few stages are solved again in full and match their rows.
// The floors: the window that wins at every delay at least 24 − 16(N − 1)/9 degrees on stages 1
// to 10 and 8 − 2(N − 10)/50 from stage 11; at most 15% of the 720 aims miss; the median winning
// launch meets the boss within 6 s and the window's middle within 10; a careless shot straight at
// the boss fails from stage 2 on; and the aims within 2 degrees of the aim straight at an ally in
// plain view all end the same way. Over each run of ten the window narrows and the win share
// falls, and each ten starts easier than the last of the ten before. The wait from the release
// to the verdict or the continue offer, with the launch's fast-forward, stays at most 4 s in the
// median aim and 15 s in the longest (a launch that gathers allies late keeps its full speed).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../support/Files.h"
#include "SolverTestSupport.h"
#include "data/MasterData.h"
#include "platform/core/TextForm.h"
#include "qa/StageChecks.h"
#include "qa/StageSolver.h"

namespace sp {
namespace {

using Outcome = StageSolver::Outcome;
using Json = nlohmann::json;

constexpr float kDelays[] = {0, 1, 2, 3};

float Floor(int stage) {
  if (stage <= 10) return 24 - 16.0f * static_cast<float>(stage - 1) / 9;
  return 8 - 2.0f * static_cast<float>(stage - 10) / 50;
}

const Json& Table() {
  static const Json table = [] {
    const std::string text = test::ReadAll(std::string(SP_SOURCE_DIR) + "/docs/stages/table.json");
    return text.empty() ? Json() : Json::parse(text);
  }();
  return table;
}

const Json* Row(int stage) {
  const Json& t = Table();
  if (!t.contains("stages")) return nullptr;
  for (const Json& r : t["stages"])
    if (r["stage"] == stage) return &r;
  return nullptr;
}

class StageFloors : public test::Solver, public ::testing::WithParamInterface<int> {
 protected:
  std::string Stage() const { return Solver::Stage(GetParam()); }
};

TEST_P(StageFloors, TheTableWasMeasuredFromThisStageAndMeetsTheFloors) {
  const int n = GetParam();
  const Json* row = Row(n);
  ASSERT_NE(row, nullptr) << "docs/stages/table.json has no row for stage " << n
                          << ": run slingparty-tool solve all --table docs/stages/table.json";
  const std::string file = Resources::BuiltinFolder() + "/Stage/Stage" + std::to_string(n) + ".json";
  EXPECT_EQ((*row)["fileHash"], StageChecks::FileHash(file))
      << Stage() << " changed since the table was measured";

  EXPECT_GE((*row)["everyDelay"]["width"].get<float>() + 1e-3f, Floor(n)) << Stage();
  EXPECT_LE((*row)["miss"].get<float>(), 0.15f) << Stage();
  EXPECT_LE((*row)["median"].get<float>(), 6.0f) << Stage();
  EXPECT_LE((*row)["windowMiddleSeconds"].get<float>(), 10.0f) << Stage();
  if (n >= 2) {
    EXPECT_TRUE((*row)["carelessFails"].get<bool>()) << Stage() << ": a shot straight at the boss wins";
  }
  EXPECT_TRUE((*row)["sightFaults"].empty()) << Stage() << ": " << (*row)["sightFaults"].dump();
  EXPECT_LE((*row)["waitMedian"].get<float>(), 4.0f) << Stage();
  EXPECT_LE((*row)["waitLongest"].get<float>(), 15.0f) << Stage();
}

TEST_P(StageFloors, AWindowAsWideAsTheFloorWinsAtEveryDelay) {
  const int n = GetParam();
  const Json* row = Row(n);
  ASSERT_NE(row, nullptr);
  // The solver's aims, 0.5 degrees apart, each standing for its half degree of the window: as
  // many as the floor asks for, in the middle of the table's window.
  const float windowFirst = (*row)["everyDelay"]["first"];
  const int inWindow = static_cast<int>(std::lround((*row)["everyDelay"]["width"].get<float>() / 0.5f));
  const int aims = static_cast<int>(std::ceil(Floor(n) / 0.5f - 1e-3f));
  const float first = windowFirst + 0.5f * static_cast<float>((inWindow - aims) / 2);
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

INSTANTIATE_TEST_SUITE_P(Stages, StageFloors,
                         ::testing::Range(1, MasterData::SettingClass::sourceStageNum + 1));

class StageTable : public test::Solver {};

// A few stages solved again in full: their shares and sight check are the table's.
TEST_F(StageTable, AFullSolveMatchesTheTable) {
  for (int n : {4, 37, 60}) {
    const Json* row = Row(n);
    ASSERT_NE(row, nullptr);
    const std::vector<StageSolver::Launch> launches = StageSolver::Solve(Stage(n), {});
    const StageSolver::Shares s = StageSolver::Count(launches);
    EXPECT_NEAR(s.Of(Outcome::Win), (*row)["win"].get<float>(), 1e-4f) << Stage(n);
    EXPECT_NEAR(s.Of(Outcome::Miss), (*row)["miss"].get<float>(), 1e-4f) << Stage(n);
    const std::vector<StageChecks::SeenAlly> seen = StageChecks::Sight(Stage(n), launches, {});
    EXPECT_EQ(static_cast<int>(seen.size()), (*row)["seen"][0].get<int>()) << Stage(n);
    EXPECT_TRUE(StageChecks::AllAgree(seen)) << Stage(n);
  }
}

// Harder over each run of ten, with a breather at the start of the next.
TEST_F(StageTable, DifficultyRisesOverEachTenWithBreathers) {
  auto window = [](int n) { return Row(n) ? (*Row(n))["everyDelay"]["width"].get<float>() : 0.0f; };
  auto win = [](int n) { return Row(n) ? (*Row(n))["win"].get<float>() : 0.0f; };
  for (int first = 1; first + 9 <= MasterData::SettingClass::sourceStageNum; first += 10) {
    const int last = first + 9;
    EXPECT_GT(window(first), window(last)) << "stages " << first << " to " << last;
    EXPECT_GT(win(first), win(last)) << "stages " << first << " to " << last;
    // The first half of a ten is easier than its second half on the whole.
    float early = 0, late = 0;
    for (int i = 0; i < 5; ++i) {
      early += window(first + i);
      late += window(first + 5 + i);
    }
    EXPECT_GT(early, late) << "stages " << first << " to " << last;
    if (first > 1) {
      EXPECT_GT(window(first), window(first - 1)) << "stage " << first << " after " << first - 1;
      EXPECT_GT(win(first), win(first - 1)) << "stage " << first << " after " << first - 1;
    }
  }
}

}  // namespace
}  // namespace sp
