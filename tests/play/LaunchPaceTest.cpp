// A launch plays fast while a finger is held, and by itself to its end once three quiet seconds
// have passed since it began or since its last join; every frame is drawn outside a launch. The
// wait the solver reports follows the same rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/LaunchPace.h"

namespace sp {
namespace {

constexpr float kDt = 1.0f / 30;

struct Case {
  std::string label;
  std::vector<int> joinFrames;     // frames of the launch (0: its first) in which an ally joins
  int heldFrom = -1, heldTo = -1;  // a finger is down over these frames
  int firstFast = -1;              // the first frame after which it plays fast; -1: never in 200
  int slowAgainAt = -1;            // a later frame after which every frame is drawn again
};

TEST(LaunchPace, PlaysFastWhileHeldAndByItselfAfterAQuietSpell) {
  const std::vector<Case> cases = {
      {"three quiet seconds", {}, -1, -1, 90, -1},
      {"a join restarts the count", {40}, -1, -1, 130, -1},
      {"joins before the spell has passed", {0, 60, 100}, -1, -1, 190, -1},
      {"once fast by itself, a join does not slow it", {120}, -1, -1, 90, -1},
      {"a held finger, at once", {}, 10, 30, 10, 31},
      {"held past the quiet spell, fast to the end", {}, 10, 100, 10, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LaunchPace pace;
    size_t joined = 0;
    int firstFast = -1, slowAgain = -1;
    for (int frame = 0; frame < 200; ++frame) {
      for (int j : c.joinFrames) joined += j == frame;
      pace.Step(true, joined, frame >= c.heldFrom && frame <= c.heldTo, kDt);
      if (pace.Fast() && firstFast < 0) firstFast = frame;
      if (!pace.Fast() && firstFast >= 0 && slowAgain < 0) slowAgain = frame;
      EXPECT_EQ(pace.FramesPerDraw(), pace.Fast() ? LaunchPace::kFastFrames : 1);
    }
    EXPECT_EQ(firstFast, c.firstFast);
    EXPECT_EQ(slowAgain, c.slowAgainAt);
    pace.Step(false, joined, true, kDt);
    EXPECT_EQ(pace.FramesPerDraw(), 1) << "the launch is over: every frame drawn, finger or not";
  }
}

TEST(LaunchPace, TheWaitOfALaunchNobodyTouches) {
  // A whole slide of 20 s without a join: 3 s, then 17 s at five times the speed.
  EXPECT_NEAR(LaunchPace::WallSeconds(600, {}, kDt), 3 + 17.0 / 5, 1e-3);
  // Shorter than the quiet spell: as long as it lasts.
  EXPECT_NEAR(LaunchPace::WallSeconds(60, {0, 30}, kDt), 2, 1e-3);
  // A join at 2 s puts the spell off to 5 s; one at 6.7 s, once it has passed, changes nothing.
  EXPECT_NEAR(LaunchPace::WallSeconds(600, {60}, kDt), 5 + 15.0 / 5, 1e-3);
  EXPECT_NEAR(LaunchPace::WallSeconds(600, {60, 200}, kDt), 5 + 15.0 / 5, 1e-3);
}

}  // namespace
}  // namespace sp
