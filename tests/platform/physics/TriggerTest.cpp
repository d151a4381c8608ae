// Trigger enter events: once per overlap start, from steps and from controller moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "PhysicsTestWorld.h"

namespace sp::test {
namespace {

constexpr float kDt = 1.0f / 30;

TEST_F(PhysicsWorldTest, TriggerEnterFiresOncePerEntryNotOnLaterFramesOfTheOverlap) {
  Floor();
  ColliderId trigger = Box({0, 1.1f, 5}, {2, 2, 2}, 0, Quaternion::Identity(), /*trigger=*/true);
  ColliderId c = Controller({0, 0, 0});
  int frames = 0;
  auto frame = [&](Vector3 motion) {
    world.Move(c, motion);
    world.Step(kDt);
    ++frames;
  };
  // Walk in: the entry is reported during the move that reaches the volume, once.
  while (world.GetController(c).pose.position.z < 5) {
    size_t before = log.triggers.size();
    world.Move(c, {0, -0.1f, 0.25f});
    if (log.triggers.size() > before) {
      EXPECT_GE(world.GetController(c).pose.position.z + 0.5f, 4);
    }
    world.Step(kDt);
    ASSERT_LT(++frames, 100);
  }
  ASSERT_EQ(log.triggers.size(), 1u);
  EXPECT_EQ(log.triggers[0].first, trigger);
  EXPECT_EQ(log.triggers[0].second, c);
  // Standing and shuffling inside: nothing more.
  for (int i = 0; i < 10; ++i) frame({0.01f, -0.1f, 0});
  EXPECT_EQ(log.triggers.size(), 1u);
  // Out and back in: a second entry.
  for (int i = 0; i < 5; ++i) frame({0, -0.1f, 1});
  EXPECT_EQ(log.triggers.size(), 1u);
  for (int i = 0; i < 5; ++i) frame({0, -0.1f, -1});
  EXPECT_EQ(log.triggers.size(), 2u);
}

TEST_F(PhysicsWorldTest, FastControllerEntersATriggerItPassesThroughInOneMove) {
  ColliderId trigger = Sphere({0, 1, 5}, 0.5f, 0, /*trigger=*/true);
  ColliderId c = Controller({0, 0, 0});
  world.Move(c, {0, 0, 12});
  ASSERT_EQ(log.triggers.size(), 1u);
  EXPECT_EQ(log.triggers[0].first, trigger);
}

TEST_F(PhysicsWorldTest, DisabledControllerCausesNoTrigger) {
  ColliderId c = Controller({0, 0, 0});
  world.SetColliderEnabled(c, false);
  Box({0, 1, 0}, {3, 3, 3}, 0, Quaternion::Identity(), /*trigger=*/true);  // right on top of it
  world.Step(kDt);
  world.Move(c, {0, 0, 0.5f});
  world.Step(kDt);
  EXPECT_TRUE(log.triggers.empty());
  // Enabled, the overlap starts.
  world.SetColliderEnabled(c, true);
  world.Step(kDt);
  EXPECT_EQ(log.triggers.size(), 1u);
}

TEST_F(PhysicsWorldTest, StepReportsBodiesFallingIntoATrigger) {
  ColliderId trigger = Box({0, 0, 0}, {4, 1, 4}, 0, Quaternion::Identity(), /*trigger=*/true);
  BodyDef bd;
  bd.pose.position = {0, 3, 0};
  BodyId body = world.CreateBody(bd);
  ColliderId part = Sphere({0, 3, 0}, 0.5f);
  world.AttachCollider(part, body);
  for (int i = 0; i < 40 && log.triggers.empty(); ++i) world.Step(kDt);
  ASSERT_EQ(log.triggers.size(), 1u);
  EXPECT_EQ(log.triggers[0].first, trigger);
  EXPECT_EQ(log.triggers[0].second, part);  // the body's own collider, not the body
  for (int i = 0; i < 5; ++i) world.Step(kDt);
  EXPECT_EQ(log.triggers.size(), 1u);  // falling on through it is the same overlap
}

TEST_F(PhysicsWorldTest, TwoTriggersMeetingGiveOneEvent) {
  Sphere({0, 0, 0}, 1, 0, true);
  ColliderId b = Sphere({5, 0, 0}, 1, 0, true);
  world.Step(kDt);
  EXPECT_TRUE(log.triggers.empty());
  world.SetColliderPose(b, {{1.5f, 0, 0}});
  world.Step(kDt);
  EXPECT_EQ(log.triggers.size(), 1u);
}

// A crowd meeting in one step: one event a pair, whether two triggers (which find each other
// twice) or a trigger and a solid, in the order of the check: trigger by trigger as they were
// made, a pair of triggers reported where it was first found.
TEST_F(PhysicsWorldTest, ACrowdMeetingAtOnceGivesOneEventAPairInTheOrderOfTheCheck) {
  std::vector<ColliderId> triggers, solids;
  for (int i = 0; i < 6; ++i) triggers.push_back(Sphere({20.0f + i * 5.0f, 0, 0}, 1, 0, true));
  for (int i = 0; i < 2; ++i) solids.push_back(Sphere({-20.0f - i * 5.0f, 0, 0}, 1));
  world.Step(kDt);
  ASSERT_TRUE(log.triggers.empty());
  for (ColliderId id : triggers) world.SetColliderPose(id, {{0, 0, 0}});
  for (ColliderId id : solids) world.SetColliderPose(id, {{0.01f, 0, 0}});
  world.Step(kDt);
  ASSERT_EQ(log.triggers.size(), 6u * 5 / 2 + 6u * 2);
  std::set<std::pair<uint32_t, uint32_t>> pairs;
  for (size_t i = 0; i < log.triggers.size(); ++i) {
    const auto& [trigger, other] = log.triggers[i];
    pairs.insert(std::minmax(trigger.index, other.index));
    if (i > 0) {
      EXPECT_LE(log.triggers[i - 1].first.index, trigger.index) << "event " << i;
    }
    if (std::find(triggers.begin(), triggers.end(), other) != triggers.end()) {
      EXPECT_LT(trigger.index, other.index) << "event " << i << ": found first by the trigger made first";
    }
  }
  EXPECT_EQ(pairs.size(), log.triggers.size()) << "a pair reported twice";
}

TEST_F(PhysicsWorldTest, CheckTriggersReportsAMovedColliderAtOnce) {
  ColliderId trigger = Sphere({0, 0, 0}, 1, 0, true);
  ColliderId moved = Sphere({5, 0, 0}, 0.5f);
  world.SetColliderPose(moved, {{1, 0, 0}});
  world.CheckTriggers(moved);
  ASSERT_EQ(log.triggers.size(), 1u);
  EXPECT_EQ(log.triggers[0].first, trigger);
  EXPECT_EQ(log.triggers[0].second, moved);
  world.Step(kDt);  // the step finds the same pair: no second event
  EXPECT_EQ(log.triggers.size(), 1u);
}

TEST_F(PhysicsWorldTest, LayersThatDoNotCollideRaiseNoTrigger) {
  world.SetLayersCollide(3, 4, false);
  Sphere({0, 0, 0}, 1, /*layer=*/3, true);
  Sphere({0.5f, 0, 0}, 1, /*layer=*/4);
  world.Step(kDt);
  EXPECT_TRUE(log.triggers.empty());
}

TEST_F(PhysicsWorldTest, ColliderDestroyedByAnEventGetsNoLaterEvent) {
  ColliderId a = Sphere({0, 0, 0}, 1, 0, true);
  ColliderId b = Sphere({0, 0, 0.5f}, 1, 0, true);
  Sphere({0, 0, -0.5f}, 0.5f);
  log.onTrigger = [&](ColliderId, ColliderId) {
    world.DestroyCollider(a);
    world.DestroyCollider(b);
  };
  world.Step(kDt);
  EXPECT_EQ(log.triggers.size(), 1u);
  EXPECT_FALSE(world.IsValid(a));
  EXPECT_EQ(world.colliderCount(), 1u);
}

}  // namespace
}  // namespace sp::test
