// Idle motions of 3D objects and their growing in and shrinking away.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ToolkitTestScene.h"
#include "platform/core/Mathf.h"
#include "platform/render/MeshFilter.h"

namespace sp::testing_toolkit {
namespace {

using Standby = SystemFunc::ObjectStandbyType;
using Activate = SystemFunc::ObjectActivateType;

// An object with one mesh of the given size, so that its size measure is that size's length.
SceneObject* WithMesh(SceneObject* o, Vector3 size) {
  o->AddComponent<MeshFilter>()->size = size;
  return o;
}

bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST_F(ToolkitTest, SpinTurnsAboutTheObjectsOwnUpAxisAndPutsTheRotationBackExactly) {
  SceneObject* o = Make("Coin");
  const Quaternion q0 = Quaternion::Euler(90, 0, 0);  // lying on its back: own up is world −z
  o->transform().SetLocalRotation(q0);
  const Quaternion start = o->transform().localRotation();
  StartInFrame(SystemFunc::ObjectStandby(o, Standby::Spin), 0.125f);
  Frame(0.125f);
  Frame(0.125f);  // a quarter second of turning
  EXPECT_TRUE(o->transform().localRotation() == start * Quaternion::AngleAxis(90, Vector3::Up()));
  EXPECT_FALSE(o->transform().localRotation() == Quaternion::AngleAxis(90, Vector3::Up()) * start);
  o->SetActive(false);
  Frame(0.125f);
  const Quaternion end = o->transform().localRotation();
  EXPECT_TRUE(end.x == start.x && end.y == start.y && end.z == start.z && end.w == start.w);
}

TEST_F(ToolkitTest, BounceHopsAsHighAsTheSizeMeasureAndStaysWhereItWasWhenStopped) {
  SceneObject* o = WithMesh(Make("Hopper"), {3, 4, 0});  // s = 5
  o->transform().SetPosition({1, 2, 3});
  StartInFrame(SystemFunc::ObjectStandby(o, Standby::Bounce), 0.125f);
  for (int i = 0; i < 4; ++i) Frame(0.125f);  // phase π/2: the top of the hop
  EXPECT_NEAR(o->transform().position().y, 7, 1e-5f);
  Frame(0.125f);
  const Vector3 midHop = o->transform().position();
  EXPECT_GT(midHop.y, 2.5f);
  o->SetActive(false);
  Frame(0.125f);
  EXPECT_TRUE(Same(o->transform().position(), midHop));
}

// Once past π the phase starts again from exactly 0: the hop after it begins on the ground, not
// part-way up with the surplus carried over.
TEST_F(ToolkitTest, ABounceThatPassesItsPeriodStartsTheNextHopFromTheGround) {
  SceneObject* o = WithMesh(Make("Hopper"), {3, 4, 0});  // s = 5
  o->transform().SetPosition({1, 2, 3});
  StartInFrame(SystemFunc::ObjectStandby(o, Standby::Bounce), 0.3f);  // phase 0, then 0.3π a frame
  Frame(0.3f);
  const float first = o->transform().position().y;
  EXPECT_NEAR(first, 2 + 5 * std::sin(0.3f * Mathf::PI), 1e-5f);
  Frame(0.3f);
  Frame(0.3f);  // phase 0.9π
  Frame(0.3f);  // 1.2π is past π: back to 0
  EXPECT_EQ(o->transform().position().y, 2);
  Frame(0.3f);
  EXPECT_EQ(o->transform().position().y, first);
}

TEST_F(ToolkitTest, BounceNeverSinksBelowItsStart) {
  SceneObject* o = WithMesh(Make("Hopper"), {1, 1, 1});
  StartInFrame(SystemFunc::ObjectStandby(o, Standby::Bounce), 0.07f);
  float highest = 0;
  for (int i = 0; i < 200; ++i) {
    Frame(0.07f);
    EXPECT_GE(o->transform().position().y, -1e-6f) << "frame " << i;
    highest = std::fmax(highest, o->transform().position().y);
  }
  EXPECT_GT(highest, 1.6f);  // √3 at the top, give or take the frame
}

// The drifting idles stay within their amplitudes (half the factor before the noise on each
// axis), do move, and put the object back exactly on stop.
TEST_F(ToolkitTest, DriftingIdlesStayWithinTheirAmplitudesAndPutTheObjectBack) {
  const float s = 5;  // a 3 × 4 × 0 mesh
  struct Case {
    Standby type;
    float dt;
    Vector3 bound;  // the largest offset on x, y and z
    bool scales;
  } cases[] = {
      {Standby::Vibration, 1.0f / 30, {s / 100, s / 100, s / 100}, false},
      {Standby::Float, 0.25f, {s / 16, s / 8, s / 16}, false},
      {Standby::Fluid, 0.5f, {s / 8, s / 8, s / 8}, true},
  };
  for (const Case& c : cases) {
    const std::string label = ToText(c.type);
    SceneObject* o = WithMesh(Make(label), {3, 4, 0});
    const Vector3 p0(10, -2, 4), k0(1, 1, 1);  // unscaled, so that s stays 5
    o->transform().SetPosition(p0);
    o->transform().SetLocalScale(k0);
    StartInFrame(SystemFunc::ObjectStandby(o, c.type), c.dt);
    Vector3 largest;
    for (int i = 0; i < 120; ++i) {
      Frame(c.dt);
      const Vector3 v = o->transform().position() - p0;
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(std::fabs(v[axis]), c.bound[axis] + 1e-5f) << label << " axis " << axis;
        largest[axis] = std::fmax(largest[axis], std::fabs(v[axis]));
      }
      const Vector3 stretch = o->transform().localScale() - k0;
      if (c.scales) {
        EXPECT_TRUE(stretch == v) << label << ": moves and stretches by the same drift";
      } else {
        EXPECT_TRUE(Same(o->transform().localScale(), k0)) << label;
      }
    }
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_GT(largest[axis], c.bound[axis] * 0.2f) << label << " axis " << axis;
    o->SetActive(false);
    Frame(c.dt);
    EXPECT_TRUE(Same(o->transform().position(), p0)) << label;
    EXPECT_TRUE(Same(o->transform().localScale(), k0)) << label;
  }
}

// The drifting idles follow their formula step by step: the seeds are the routine's own (the
// random source seeded again the same way), each drawn x, y, z and each on its own axis, at
// each motion's noise rate.
TEST_F(ToolkitTest, DriftingIdlesFollowTheNoiseAtTheirRatesWithTheirSeedsOnTheirAxes) {
  const float s = 5;  // a 3 × 4 × 0 mesh
  // Noise centred on 0 at `rate` per second of the game clock.
  const auto centred = [](float rate, float seed) {
    return Mathf::PerlinNoise(rate * Time::TimeAsFloat(), seed) - 0.5f;
  };
  struct Case {
    Standby type;
    float dt, rate;
    float forward, right, up;  // what divides each axis's noise (Swing: none)
  } cases[] = {
      {Standby::Vibration, 1.0f / 30, 30, 50, 50, 50},
      {Standby::Float, 0.25f, 0.5f, 8, 8, 4},
      {Standby::Fluid, 0.5f, 0.25f, 4, 4, 4},
      {Standby::Swing, 0.25f, 0.5f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string label = ToText(c.type);
    SceneObject* o = WithMesh(Make(label), {3, 4, 0});
    const Vector3 p0(10, -2, 4), k0(1, 1, 1);
    const Quaternion q0 = Quaternion::Euler(0, 45, 0);
    o->transform().SetPosition(p0);
    o->transform().SetLocalRotation(q0);
    Random::Seed(777);
    const float seedX = 256 * Random::Value(), seedY = 256 * Random::Value(), seedZ = 256 * Random::Value();
    Random::Seed(777);
    StartInFrame(SystemFunc::ObjectStandby(o, c.type), c.dt);
    for (int i = 0; i < 40; ++i) {
      Frame(c.dt);
      SCOPED_TRACE(label + " at " + ToText(Time::TimeAsFloat()) + " s");
      if (c.type == Standby::Swing) {
        const Quaternion expected =
            q0 * Quaternion::Euler(centred(c.rate, seedX) * 60, 0, centred(c.rate, seedY) * 60);
        EXPECT_LT(Quaternion::Angle(o->transform().localRotation(), expected), 1e-2f);
        continue;
      }
      const Vector3 v = Vector3(centred(c.rate, seedY) / c.right, centred(c.rate, seedZ) / c.up,
                                centred(c.rate, seedX) / c.forward) *
                        s;
      EXPECT_NEAR(Vector3::Distance(o->transform().position(), p0 + v), 0, 1e-5f);
      if (c.type == Standby::Fluid) {
        EXPECT_NEAR(Vector3::Distance(o->transform().localScale(), k0 + v), 0, 1e-5f);
      }
    }
    o->SetActive(false);
    Frame(c.dt);
  }
}

TEST_F(ToolkitTest, SwingTiltsWithinThirtyDegreesAboutItsOwnAxesAndPutsTheRotationBack) {
  SceneObject* o = Make("Sign");
  const Quaternion q0 = Quaternion::Euler(0, 45, 0);
  o->transform().SetLocalRotation(q0);
  const Quaternion start = o->transform().localRotation();
  StartInFrame(SystemFunc::ObjectStandby(o, Standby::Swing), 0.25f);
  float largest = 0;
  for (int i = 0; i < 120; ++i) {
    Frame(0.25f);
    // The tilt relative to the start, in the object's own frame.
    const Quaternion tilt = Quaternion::Inverse(start) * o->transform().localRotation();
    const float angle = Quaternion::Angle(Quaternion::Identity(), tilt);
    EXPECT_LE(angle, 42.5f) << "two tilts of at most 30 degrees each";
    largest = std::fmax(largest, angle);
    // No turn about the own up axis: the tilted up axis stays in the upper half.
    EXPECT_GT((tilt * Vector3::Up()).y, 0.7f);
  }
  EXPECT_GT(largest, 5);
  o->SetActive(false);
  Frame(0.25f);
  EXPECT_TRUE(o->transform().localRotation() == start);
}

TEST_F(ToolkitTest, ObjectStandbyOutsideTheEnumerationEndsInItsFirstStep) {
  SceneObject* o = WithMesh(Make("Still"), {1, 1, 1});
  o->transform().SetPosition({1, 2, 3});
  Time::BeginFrame(0.1f);
  EXPECT_FALSE(host->StartRoutine(SystemFunc::ObjectStandby(o, static_cast<Standby>(6))).Running());
  EXPECT_TRUE(Same(o->transform().position(), {1, 2, 3}));
}

TEST_F(ToolkitTest, AnObjectWithoutMeshesHoldsStillWhileItsIdleRuns) {
  for (Standby type : {Standby::Bounce, Standby::Vibration, Standby::Float, Standby::Fluid}) {
    SceneObject* o = Make("Empty");
    o->transform().SetPosition({1, 2, 3});
    RoutineHandle h = StartInFrame(SystemFunc::ObjectStandby(o, type), 0.1f);
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    EXPECT_TRUE(h.Running()) << ToText(type);
    EXPECT_TRUE(o->transform().position() == Vector3(1, 2, 3)) << ToText(type);
    EXPECT_TRUE(o->transform().localScale() == Vector3::One()) << ToText(type);
  }
}

TEST_F(ToolkitTest, ObjectStandbyOfADestroyedTargetEndsWithoutTouchingIt) {
  SceneObject* o = WithMesh(Make("Gone"), {1, 1, 1});
  RoutineHandle h = StartInFrame(SystemFunc::ObjectStandby(o, Standby::Fluid), 0.1f);
  scene.DestroyImmediate(o);
  Frame(0.1f);
  EXPECT_FALSE(h.Running());
}

// ---------------------------------------------------------------------------------------------
// ObjectActivate

TEST_F(ToolkitTest, ObjectActivateGrowsAnInactiveObjectAlongOneAxisOverHalfPiSeconds) {
  SceneObject* parent = Make("Parent");
  SceneObject* o = Make("Door", parent);
  o->transform().SetLocalScale({2, 2, 2});
  o->SetActive(false);
  RoutineHandle h = StartInFrame(system->ObjectActivate(o, true, Activate::ScaleY), 0.125f);
  EXPECT_TRUE(o->activeInHierarchy());
  EXPECT_TRUE(Same(o->transform().localScale(), {2, 0, 2}));
  for (int i = 0; i < 6; ++i) Frame(0.125f);  // t = 0.75
  EXPECT_NEAR(o->transform().localScale().y, 2 * std::sin(0.75f), 1e-5f);
  for (int i = 0; i < 6; ++i) Frame(0.125f);  // t = 1.5, the last eased step
  EXPECT_TRUE(h.Running());
  EXPECT_LT(o->transform().localScale().y, 2);
  Frame(0.125f);  // t = π/2
  EXPECT_FALSE(h.Running());
  EXPECT_TRUE(Same(o->transform().localScale(), {2, 2, 2}));
  EXPECT_TRUE(o->activeSelf());
}

TEST_F(ToolkitTest, ObjectActivateShrinksAwayThenDeactivatesAndGivesTheScaleBack) {
  struct Case {
    Activate type;
    Vector3 at075;  // the scale after 0.75 s, from (2, 3, 4)
  } cases[] = {
      {Activate::Scale, Vector3(2, 3, 4) * (1 - std::sin(0.75f))},
      {Activate::ScaleX, {2 * (1 - std::sin(0.75f)), 3, 4}},
      {Activate::ScaleZ, {2, 3, 4 * (1 - std::sin(0.75f))}},
  };
  for (const Case& c : cases) {
    SceneObject* o = Make("Crate");
    o->transform().SetLocalScale({2, 3, 4});
    RoutineHandle h = StartInFrame(system->ObjectActivate(o, false, c.type), 0.125f);
    for (int i = 0; i < 6; ++i) Frame(0.125f);
    EXPECT_TRUE(o->transform().localScale() == c.at075) << ToText(c.type);
    for (int i = 0; i < 10 && h.Running(); ++i) Frame(0.125f);
    EXPECT_FALSE(h.Running());
    EXPECT_FALSE(o->activeSelf()) << ToText(c.type);
    EXPECT_TRUE(Same(o->transform().localScale(), {2, 3, 4})) << ToText(c.type);
  }
}

TEST_F(ToolkitTest, ObjectActivateOnAnInactiveObjectToHideItEndsInTheFirstStep) {
  SceneObject* o = Make("Crate");
  o->transform().SetLocalScale({2, 3, 4});
  o->SetActive(false);
  Time::BeginFrame(0.1f);
  EXPECT_FALSE(host->StartRoutine(system->ObjectActivate(o, false, Activate::Scale)).Running());
  EXPECT_FALSE(o->activeSelf());
  EXPECT_TRUE(Same(o->transform().localScale(), {2, 3, 4}));
}

TEST_F(ToolkitTest, ObjectActivateDeactivatedWhileAppearingGivesTheFullScaleBack) {
  SceneObject* o = Make("Crate");
  RoutineHandle h = StartInFrame(system->ObjectActivate(o, true, Activate::Scale), 0.125f);
  Frame(0.125f);
  o->SetActive(false);
  Frame(0.125f);
  EXPECT_FALSE(h.Running());
  EXPECT_FALSE(o->activeSelf());
  EXPECT_TRUE(Same(o->transform().localScale(), Vector3::One()));
}

}  // namespace
}  // namespace sp::testing_toolkit
