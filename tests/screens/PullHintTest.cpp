// The start screen hand's pull: an even ease from the press to the pull's end, half-way at the
// middle of its time, and never past its end (a hand that overshoots teaches a longer pull).
#include <gtest/gtest.h>

#include <cmath>

#include "screens/PullHint.h"

namespace sp {
namespace {

TEST(PullHint, ThePullEasesEvenlyAndNeverPassesItsEnd) {
  constexpr float kStep = 0.001f;
  float begins = -1, ends = -1;  // seconds into the cycle
  for (float s = 0; s < PullHint::kCycleSeconds; s += kStep) {
    const PullHint::Pose p = PullHint::PoseAt(s);
    ASSERT_GE(p.pulled, 0.0f) << s;
    ASSERT_LE(p.pulled, 1.0f) << s;
    // On the line from the press to the pull's end, and within it.
    const Vector2 along = PullHint::kPullTo - PullHint::kPressAt;
    const Vector2 expected = PullHint::kPressAt + along * p.pulled;
    EXPECT_NEAR(p.tip.x, expected.x, 0.01f) << s;
    EXPECT_NEAR(p.tip.y, expected.y, 0.01f) << s;
    if (begins < 0 && p.pulled > 0) begins = s;
    if (ends < 0 && p.pulled >= 1) ends = s;
  }
  ASSERT_GT(begins, 0) << "the pull never begins";
  ASSERT_GT(ends, begins) << "the pull never ends";
  const PullHint::Pose middle = PullHint::PoseAt((begins + ends) / 2);
  EXPECT_NEAR(middle.pulled, 0.5f, 0.01f);
  EXPECT_NEAR(middle.tip.y, (PullHint::kPressAt.y + PullHint::kPullTo.y) / 2, 3.0f);
  EXPECT_EQ(middle.press, 1) << "pressed all through the pull";
  // The next cycle repeats this one.
  EXPECT_NEAR(PullHint::PoseAt(PullHint::kCycleSeconds + (begins + ends) / 2).pulled, middle.pulled, 1e-4f);
}

}  // namespace
}  // namespace sp
