// Easing, Bezier curves, the hours.minutes packing and the timed moves and turns.
#include <gtest/gtest.h>

#include <vector>

#include "ToolkitTestScene.h"
#include "platform/core/Mathf.h"

namespace sp::testing_toolkit {
namespace {

using E = SystemFunc::EaseType;
using B = SystemFunc::BenchMark;

// The quarter point tells the curves apart where the ends and the middle cannot: a linear
// EaseInOut is also 0.5 halfway.
TEST(SystemFuncEase, FractionsAtTheStartAQuarterHalfwayAndTheEnd) {
  // At a quarter of the time EaseIn is sin(22.5°) = 0.3827, EaseOut is 1 - cos(22.5°) = 0.0761,
  // and EaseInOut is (1 - cos(45°)) / 2 = 0.1464.
  struct Case {
    E ease;
    float start, quarter, half, end;
  } cases[] = {
      {E::Linear, 0, 0.25f, 0.5f, 1},
      {E::EaseIn, 0, 0.38268343f, 0.70710677f, 1},   // fast at first: sine
      {E::EaseOut, 0, 0.07612047f, 0.29289323f, 1},  // slow at first: 1 − cosine
      {E::EaseInOut, 0, 0.14644661f, 0.5f, 1},       // from rest to rest
  };
  for (const Case& c : cases) {
    // The arguments are the elapsed time and the duration. A duration of 2 shows that the one is
    // divided by the other: the quarter point lies at 0.5.
    EXPECT_NEAR(SystemFunc::EaseFraction(c.ease, 0, 2), c.start, 1e-7f) << ToText(c.ease);
    EXPECT_NEAR(SystemFunc::EaseFraction(c.ease, 0.5f, 2), c.quarter, 1e-6f) << ToText(c.ease);
    EXPECT_NEAR(SystemFunc::EaseFraction(c.ease, 1, 2), c.half, 1e-6f) << ToText(c.ease);
    EXPECT_NEAR(SystemFunc::EaseFraction(c.ease, 2, 2), c.end, 1e-6f) << ToText(c.ease);
  }
}

TEST(SystemFuncCalculateTime, PacksHoursAndMinutesAndDropsSeconds) {
  // Hours are the whole part and minutes the hundredths: 3723 s is 1 h 2 min 3 s, so 1.02, and
  // 5400 s is 1 h 30 min, so 1.3. Seconds are cut towards zero, which makes -90 s come out as
  // -0.01, not -0.02.
  struct Case {
    float seconds, packed;
  } cases[] = {
      {3723, 1.02f}, {5400, 1.3f},  {3599, 0.59f},   {59.9f, 0},
      {0, 0},        {-90, -0.01f}, {-3723, -1.02f}, {86399, 23.59f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SystemFunc::CalculateTime(c.seconds), c.packed) << c.seconds;
}

TEST(SystemFuncBezier, EndsOnTheFirstAndLastPointForAnyDegree) {
  // Grows by one point per turn, so the ends are checked for one to five points, degrees 0 to 4.
  std::vector<Vector3> path;
  const Vector3 points[] = {{1, 2, 3}, {-4, 0, 2}, {7, 7, -1}, {0.5f, -3, 9}, {2, 2, 2}};
  for (const Vector3& p : points) {
    path.push_back(p);
    EXPECT_TRUE(SystemFunc::BezierPoint(path, 0) == path.front()) << path.size() << " points";
    EXPECT_TRUE(SystemFunc::BezierPoint(path, 1) == path.back()) << path.size() << " points";
  }
  // With a single point there is nothing to blend, so the parameter has no effect, inside 0 to 1
  // or outside it.
  for (float t : {-1.0f, 0.3f, 2.0f})
    EXPECT_TRUE(SystemFunc::BezierPoint({{4, 5, 6}}, t) == Vector3(4, 5, 6)) << t;
  // An empty path is allowed and gives the zero vector.
  EXPECT_TRUE(SystemFunc::BezierPoint({}, 0.5f) == Vector3::Zero());
}

TEST(SystemFuncBezier, ThreePointsMakeTheQuadraticCurveAndTheParameterIsNotClamped) {
  const Vector3 a(0, 0, 0), b(4, 8, 0), c(8, 0, 2);
  const Vector3 mid = SystemFunc::BezierPoint({a, b, c}, 0.5f);
  // At 0.5 the weights (1 - t)², 2t(1 - t) and t² are 0.25, 0.5 and 0.25, which puts the point at
  // (4, 4, 0.5).
  EXPECT_TRUE(mid == a * 0.25f + b * 0.5f + c * 0.25f);
  // Beyond the end the straight line goes on.
  EXPECT_TRUE(SystemFunc::BezierPoint({a, c}, 2) == Vector3(16, 0, 4));
}

TEST(SystemFuncBezier, LengthOfAStraightPathIsItsDistanceAndNoPiecesGiveZero) {
  // The length is summed over straight pieces, so on a straight path one piece is as good as a
  // hundred. The hundred get the wider tolerance because their rounding adds up.
  EXPECT_NEAR(SystemFunc::BezierLength({{0, 0, 0}, {3, 4, 12}}, 100), 13, 1e-4f);
  EXPECT_NEAR(SystemFunc::BezierLength({{0, 0, 0}, {3, 4, 12}}, 1), 13, 1e-6f);
  EXPECT_EQ(SystemFunc::BezierLength({{0, 0, 0}, {3, 4, 12}}, 0), 0);
  EXPECT_EQ(SystemFunc::BezierLength({{0, 0, 0}, {3, 4, 12}}, -5), 0);
  // A curve is longer than the chord between its ends.
  EXPECT_GT(SystemFunc::BezierLength({{0, 0, 0}, {5, 10, 0}, {10, 0, 0}}, 100), 10.5f);
}

// ---------------------------------------------------------------------------------------------
// MovePosition

TEST_F(ToolkitTest, MovePositionEaseInCoversAbout71PercentInHalfTheTimeAndEndsExactly) {
  SceneObject* o = Make("Popup");
  o->transform().SetPosition({3, 1, 2});
  const Vector3 end(3, 41, 2);
  // Only the points to go to are passed; the path starts from wherever the target stands, here (3,
  // 1, 2).
  RoutineHandle h = StartInFrame(SystemFunc::MovePosition(o, B::Time, 1, E::EaseIn, {end}), 0.1f);
  EXPECT_TRUE(o->transform().position() == Vector3(3, 1, 2)) << "the first placement is the start itself";
  for (int i = 0; i < 5; ++i) Frame(0.1f);
  const Vector3 half = o->transform().position();
  // 0.5 s of 1 s gives sin(45°) = 0.7071 of the 40 units, so y is about 29.28.
  EXPECT_NEAR(half.y, 1 + 40 * 0.70710677f, 1e-3f);
  EXPECT_EQ(half.x, 3);  // a straight line
  EXPECT_EQ(half.z, 2);
  // The limit of ten frames makes a routine that never ends fail the next check instead of hanging
  // the test.
  for (int i = 0; i < 10 && h.Running(); ++i) Frame(0.1f);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(o->transform().position().y, 41);
}

TEST_F(ToolkitTest, MovePositionWithoutDurationPlacesOnTheLastPointInTheFirstStep) {
  struct Case {
    const char* label;
    B bench;
    float value;
    E ease;
  } cases[] = {
      {"time of 0", B::Time, 0, E::Linear},
      {"benchmark outside the enumeration", static_cast<B>(5), 1, E::Linear},
      {"ease outside the enumeration", B::Time, 1, static_cast<E>(-1)},
  };
  for (const Case& c : cases) {
    SceneObject* o = Make("Mover");
    // No Frame follows the start, so the placement has to happen inside StartRoutine, which runs
    // the routine up to its first wait.
    Time::BeginFrame(0.1f);
    RoutineHandle h =
        host->StartRoutine(SystemFunc::MovePosition(o, c.bench, c.value, c.ease, {{0, 9, 0}, {5, 6, 7}}));
    EXPECT_FALSE(h.Running()) << c.label;
    // The last point, not the first: the move passes over (0, 9, 0).
    EXPECT_TRUE(o->transform().position() == Vector3(5, 6, 7)) << c.label;
  }
}

// A speed of 0 would make the duration infinite and hold the target at its start for good.
TEST_F(ToolkitTest, ASpeedOfZeroGoesStraightToTheEnd) {
  SceneObject* o = Make("Mover");
  Time::BeginFrame(0.1f);
  EXPECT_FALSE(
      host->StartRoutine(SystemFunc::MovePosition(o, B::Speed, 0, E::Linear, {{0, 3, 0}})).Running());
  EXPECT_TRUE(o->transform().position() == Vector3(0, 3, 0));
  EXPECT_FALSE(
      host->StartRoutine(SystemFunc::RotateDirection(o, B::Speed, 0, E::Linear, {1, 0, 0})).Running());
  EXPECT_TRUE(o->transform().forward() == Vector3(1, 0, 0));
}

TEST_F(ToolkitTest, MovePositionAtSpeedTenOverTwentyUnitsLastsTwoSeconds) {
  SceneObject* o = Make("Mover");
  // Steps of 0.125 s add up without rounding in binary, so eight of them are exactly 1 s. At 1.875
  // s the target is at 18.75, still short of the 20 it reaches at 2 s.
  StartInFrame(SystemFunc::MovePosition(o, B::Speed, 10, E::Linear, {{20, 0, 0}}), 0.125f);
  for (int i = 0; i < 8; ++i) Frame(0.125f);  // 1 s
  EXPECT_NEAR(o->transform().position().x, 10, 1e-3f);
  for (int i = 0; i < 7; ++i) Frame(0.125f);  // 1.875 s
  EXPECT_NEAR(o->transform().position().x, 18.75f, 1e-3f);
}

// A speed is along the curve: the move over a bent path lasts its length over the speed, not
// the straight distance between its ends.
TEST_F(ToolkitTest, MovePositionAtASpeedAlongACurveIsTimedByTheCurvesLength) {
  SceneObject* o = Make("Mover");
  // The first point is where a new object stands; MovePosition gets only the other two and has to
  // add it itself.
  const std::vector<Vector3> path{{0, 0, 0}, {5, 10, 0}, {10, 0, 0}};
  const float length = SystemFunc::BezierLength(path, 100);
  // The curve is about 14.79 long, so at 10 per second the move takes some 1.48 s: still running
  // at 1 s and over at 1.5 s. Timed by the straight distance, it would already have ended at 1 s.
  ASSERT_GT(length, 14);  // the ends are 10 apart
  RoutineHandle h =
      StartInFrame(SystemFunc::MovePosition(o, B::Speed, 10, E::Linear, {path[1], path[2]}), 0.125f);
  for (int i = 0; i < 8; ++i) Frame(0.125f);  // 1 s: 10 units along the curve
  EXPECT_TRUE(h.Running());
  // The share of the length serves as the curve's parameter: 10 / 14.79 is about 0.676. Equal
  // parameter steps are not equal distances on a bent path, so the speed holds for the move as a
  // whole.
  const Vector3 expected = SystemFunc::BezierPoint(path, 10 / length);
  EXPECT_NEAR(Vector3::Distance(o->transform().position(), expected), 0, 1e-3f);
  for (int i = 0; i < 4; ++i) Frame(0.125f);  // 1.5 s: past the length
  EXPECT_FALSE(h.Running());
  EXPECT_TRUE(o->transform().position() == path[2]);
}

TEST_F(ToolkitTest, MovePositionAlongTwoPositionsFollowsTheCurveAndEndsOnTheSecond) {
  SceneObject* o = Make("Mover");
  const Vector3 a(0, 0, 0), b(4, 8, 0), c(8, 0, 2);
  RoutineHandle h = StartInFrame(SystemFunc::MovePosition(o, B::Time, 1, E::Linear, {b, c}), 0.5f);
  Frame(0.5f);
  // Halfway is (4, 4, 0.5). The middle position only pulls the path towards itself; the target
  // does not pass through it.
  EXPECT_TRUE(o->transform().position() == a * 0.25f + b * 0.5f + c * 0.25f);
  Frame(0.5f);
  EXPECT_FALSE(h.Running());
  EXPECT_TRUE(o->transform().position() == c);
}

TEST_F(ToolkitTest, MovePositionSnapsADeactivatedTargetAndLeavesADestroyedOneAlone) {
  SceneObject* off = Make("Off");
  RoutineHandle h1 = StartInFrame(SystemFunc::MovePosition(off, B::Time, 10, E::Linear, {{0, 5, 0}}), 0.1f);
  Frame(0.1f);
  // Only a small part of the 10 s has passed. The routine runs on the host, so it outlives the
  // hiding and places the target on the end in its next step.
  off->SetActive(false);
  Frame(0.1f);
  EXPECT_FALSE(h1.Running());
  EXPECT_TRUE(off->transform().position() == Vector3(0, 5, 0));

  SceneObject* gone = Make("Gone");
  RoutineHandle h2 = StartInFrame(SystemFunc::MovePosition(gone, B::Time, 10, E::Linear, {{0, 5, 0}}), 0.1f);
  // From here the pointer must not be used, by the test or by the routine, so only the handle is
  // asked how it ended.
  scene.DestroyImmediate(gone);
  Frame(0.1f);
  EXPECT_FALSE(h2.Running());
}

// ---------------------------------------------------------------------------------------------
// RotateDirection

TEST_F(ToolkitTest, RotateDirectionAtAQuarterTurnPerSecondTurnsARightAngleInOneSecond) {
  // A new object faces (0, 0, 1), a right angle away from the goal. Turning speed is in radians
  // per second, so half of pi at half of pi per second takes 1 s.
  SceneObject* o = Make("Turner");
  RoutineHandle h =
      StartInFrame(SystemFunc::RotateDirection(o, B::Speed, Mathf::HalfPI, E::Linear, {1, 0, 0}), 0.125f);
  for (int i = 0; i < 4; ++i) Frame(0.125f);
  // Halfway the straight mix of the two directions points at 45 degrees.
  EXPECT_NEAR(Vector3::Angle(o->transform().forward(), {1, 0, 1}), 0, 0.01f);
  for (int i = 0; i < 3; ++i) Frame(0.125f);
  EXPECT_TRUE(h.Running()) << "0.875 s of 1";
  Frame(0.125f);
  // The frame before this one reaches 1 s; this one leaves room for rounding in the computed
  // duration.
  Frame(0.125f);
  EXPECT_FALSE(h.Running());
  EXPECT_NEAR(Vector3::Angle(o->transform().forward(), {1, 0, 0}), 0, 1e-3f);
}

TEST_F(ToolkitTest, RotateDirectionEndsFacingTheNormalisedDirection) {
  SceneObject* o = Make("Turner");
  // Turned away first, because a new object already faces along z and the last check would pass
  // without any turning.
  o->transform().SetForward({1, 0, 0});
  RoutineHandle h =
      StartInFrame(SystemFunc::RotateDirection(o, B::Time, 0.5f, E::EaseInOut, {0, 0, 5}), 0.1f);
  for (int i = 0; i < 10 && h.Running(); ++i) Frame(0.1f);
  EXPECT_FALSE(h.Running());
  EXPECT_TRUE(o->transform().forward() == Vector3(0, 0, 1));
}

}  // namespace
}  // namespace sp::testing_toolkit
