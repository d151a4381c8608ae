/*
 * Drives an Animator on a small hand-built figure and reads the resulting poses back from the
 * transforms. No frame loop runs, so animation time passes only through the Animate calls, made
 * directly or through Run. Speed is a lasting value that feeds the run cycle, while Appeal and
 * Death are triggers that start a one-time movement. Rebind clears both kinds of input and
 * restores the rest pose.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "look/CharacterClips.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

constexpr float kDt = 1.0f / 60;

// A character: the root that moves, a model child with the animator, and the parts below it.
class AnimatorTest : public testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    character = scene.CreateObject("Player");
    model = scene.CreateObject("Model", character);
    // A rest height other than zero lets the tests tell a return to rest from a position merely
    // set to zero.
    model->transform().SetLocalPosition({0, 0.1f, 0});
    body = scene.CreateObject("Body", model);
    for (const char* name : {"Head", "ArmL", "ArmR"}) scene.CreateObject(name, body);
    legL = scene.CreateObject("LegL", model);
    legL->transform().SetLocalPosition({-0.2f, 0.5f, 0});
    scene.CreateObject("LegR", model);
    animator = model->AddComponent<Animator>();
  }
  // The turn of the left leg about its own x axis, degrees (forward positive).
  float LegAngle() const {
    // At rest the leg points along (0, -1, 0), which gives 0. Swung forward to (0, -0.87, 0.5),
    // atan2 yields -30 degrees, and the negative factor, which also converts from radians, turns
    // that into 30.
    Vector3 down = legL->transform().localRotation() * Vector3::Down();
    return std::atan2(-down.z, -down.y) * -57.29578f;
  }
  void Run(float seconds) {
    // 1/60 has no exact binary form, so the summed time may end a hair below the target. The small
    // margin prevents an extra step: 0.5 s takes 30 steps.
    for (float t = 0; t < seconds - 1e-5f; t += kDt) animator->Animate(kDt);
  }

  Scene scene;
  SceneObject *character, *model, *body, *legL;
  Animator* animator;
};

// In a scene nobody sees (a look-ahead's) a pose is left out, unless it moves a collider.
TEST_F(AnimatorTest, AnUnseenSceneIsLeftAtRest) {
  scene.SetUnseen(true);
  animator->SetFloat("Speed", 8);
  const float rest = LegAngle();
  Run(0.4f);
  EXPECT_EQ(LegAngle(), rest);
}

TEST_F(AnimatorTest, AnUnseenSceneStillPosesACollider) {
  // The collider sits on a part that the run cycle turns, so skipping the pose would leave it in
  // the wrong place.
  legL->AddComponent<BoxCollider>();
  scene.SetUnseen(true);
  animator->SetFloat("Speed", 8);
  const float rest = LegAngle();
  Run(0.4f);
  EXPECT_GT(std::fabs(LegAngle() - rest), 1.0f);
}

TEST_F(AnimatorTest, SpeedDrivesARunCycleThatScalesWithIt) {
  struct Result {
    float swing;
    int strides;
  };
  auto measure = [&](float speed) {
    // Clears the pace and pose of the previous measurement, so the three speeds don't affect one
    // another.
    animator->Rebind();
    animator->SetFloat("Speed", speed);
    Run(0.5f);  // let the pace settle
    Result r{0, 0};
    float previous = LegAngle();
    for (float t = 0; t < 2; t += kDt) {
      animator->Animate(kDt);
      float a = LegAngle();
      r.swing = std::fmax(r.swing, std::fabs(a));
      // Counts the leg passing from behind to in front, which happens once in a full cycle. A leg
      // resting at 0 is not below zero and so adds nothing.
      if (previous < 0 && a >= 0) ++r.strides;
      previous = a;
    }
    return r;
  };
  Result still = measure(0), walk = measure(2), dash = measure(16);
  EXPECT_NEAR(still.swing, 0, 1e-3f);
  EXPECT_EQ(still.strides, 0);
  EXPECT_GT(walk.swing, 5);
  EXPECT_GT(dash.swing, walk.swing);
  EXPECT_GT(walk.strides, 1);
  EXPECT_GT(dash.strides, walk.strides) << "a faster run strides faster";
  // Two seconds are measured, but the window may open anywhere in a cycle and the count is whole.
  // At 3.2 strides a second, 6.4 would be due and 6 or 7 counted, hence a tolerance of about one.
  EXPECT_NEAR(dash.strides, 2 * CharacterClips::StrideFrequency(16), 1.01f);
  EXPECT_TRUE(character->transform().localPosition() == Vector3::Zero()) << "the moving root is never posed";
}

TEST_F(AnimatorTest, AppealHopsAndReturnsToRest) {
  animator->SetTrigger("Appeal");
  float highest = 0;
  // Runs 0.1 s past the end of the cheer, so the last steps show the pose it leaves behind.
  for (float t = 0; t < CharacterClips::kAppealSeconds + 0.1f; t += kDt) {
    animator->Animate(kDt);
    highest = std::fmax(highest, model->transform().localPosition().y - 0.1f);
  }
  EXPECT_GT(highest, 0.25f);
  EXPECT_TRUE(model->transform().localPosition() == Vector3(0, 0.1f, 0)) << "back at rest after the cheer";
  EXPECT_TRUE(animator->IsTriggerSet("Appeal")) << "the trigger itself stays set";
  animator->SetTrigger("Appeal");
  // One large step lands in the middle of the hop. The height checked next includes the 0.1 of the
  // rest position.
  animator->Animate(0.3f);
  EXPECT_GT(model->transform().localPosition().y, 0.2f) << "each SetTrigger cheers again";
}

TEST_F(AnimatorTest, DeathFallsAndStaysDownUntilRebind) {
  animator->SetFloat("Speed", 5);
  Run(0.3f);
  animator->SetTrigger("Death");
  Run(CharacterClips::kDeathSeconds + 1);
  // The model's own up axis shows how it lies: y near 0 means level, and z at -1 means the head
  // points backwards.
  Vector3 up = model->transform().localRotation() * Vector3::Up();
  EXPECT_NEAR(up.y, 0, 1e-3f) << "lying down";
  EXPECT_NEAR(up.z, -1, 1e-3f) << "on its back";
  animator->SetTrigger("Appeal");
  Run(0.3f);
  EXPECT_NEAR((model->transform().localRotation() * Vector3::Up()).y, 0, 1e-3f) << "no cheering once fallen";

  animator->Rebind();
  EXPECT_TRUE(model->transform().localRotation() == Quaternion::Identity());
  EXPECT_TRUE(model->transform().localPosition() == Vector3(0, 0.1f, 0));
  EXPECT_TRUE(legL->transform().localRotation() == Quaternion::Identity());
  EXPECT_EQ(animator->GetFloat("Speed"), 0);
  EXPECT_FALSE(animator->IsTriggerSet("Death"));
  EXPECT_EQ(animator->rebindCount(), 1);
  // Time must pass after Rebind, since a trigger still remembered would show only once the
  // animator advances.
  Run(0.5f);
  EXPECT_TRUE(model->transform().localRotation() == Quaternion::Identity())
      << "an old trigger does not replay";
}

TEST_F(AnimatorTest, PartsAreLeftAloneWhileNoClipPlays) {
  Run(0.1f);
  // Turned after the animator has already run, about an axis the stride doesn't use. An animator
  // that wrote the rest pose while idle would bring the 30 degrees back to 0.
  legL->transform().SetLocalEulerAngles({0, 0, 30});  // someone else turns the leg
  Run(0.5f);
  EXPECT_NEAR(legL->transform().localEulerAngles().z, 30, 1e-3f);
}

}  // namespace
}  // namespace sp
