// Rigid bodies: impulses, gravity, sleeping, continuous collision, fixed-step determinism, and
// which moves of a controller wake them.
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsTestWorld.h"

namespace sp::test {
namespace {

constexpr float kDt = 1.0f / 30;

class RigidBodyTest : public PhysicsWorldTest {
 protected:
  // A unit box body resting on the floor at `at` (its centre 0.5 up).
  BodyId Crate(Vector3 at, float mass = 1, float drag = 0) {
    BodyDef bd;
    bd.mass = mass;
    bd.drag = drag;
    bd.pose.position = at + Vector3(0, 0.5f, 0);
    BodyId b = world.CreateBody(bd);
    world.AttachCollider(Box(bd.pose.position, {1, 1, 1}), b);
    return b;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
};

TEST_F(RigidBodyTest, ImpulsePushesABoxAwayHarderForALighterOne) {
  Floor();
  BodyId light = Crate({0, 0, 0}, 1);
  BodyId heavy = Crate({5, 0, 0}, 4);
  Run(10);  // settle
  world.AddImpulse(light, {0, 0, 4});
  world.AddImpulse(heavy, {0, 0, 4});
  EXPECT_NEAR(world.GetVelocity(light).z, 4, 1e-4f);  // Δv = impulse / mass, at once
  EXPECT_NEAR(world.GetVelocity(heavy).z, 1, 1e-4f);
  Run(15);
  float lightZ = world.GetBodyPose(light).position.z, heavyZ = world.GetBodyPose(heavy).position.z;
  EXPECT_GT(lightZ, 0.5f);
  EXPECT_GT(heavyZ, 0.05f);
  EXPECT_GT(lightZ, 2 * heavyZ);
}

TEST_F(RigidBodyTest, GravityDropsABodyOntoTheFloorWhereItFallsAsleep) {
  Floor();
  BodyId b = Crate({0, 3, 0});
  Run(20);
  EXPECT_LT(world.GetBodyPose(b).position.y, 3);
  Run(150);
  EXPECT_NEAR(world.GetBodyPose(b).position.y, 0.5f, 0.05f);
  EXPECT_TRUE(world.IsSleeping(b));
  world.AddImpulse(b, {1, 0, 0});  // a push wakes it
  EXPECT_FALSE(world.IsSleeping(b));
}

TEST_F(RigidBodyTest, BodyWithoutGravityFloats) {
  BodyDef bd;
  bd.useGravity = false;
  bd.pose.position = {0, 3, 0};
  BodyId b = world.CreateBody(bd);
  world.AttachCollider(Sphere({0, 3, 0}, 0.5f), b);
  Run(30);
  EXPECT_NEAR(world.GetBodyPose(b).position.y, 3, 1e-4f);
  bd.useGravity = true;
  world.UpdateBody(b, bd);
  Run(10);
  EXPECT_LT(world.GetBodyPose(b).position.y, 3);
}

TEST_F(RigidBodyTest, DragSlowsABody) {
  BodyDef bd;
  bd.useGravity = false;
  BodyId free = world.CreateBody(bd);
  bd.drag = 2;
  BodyId dragged = world.CreateBody(bd);
  world.SetVelocity(free, {0, 0, 5});
  world.SetVelocity(dragged, {0, 0, 5});
  Run(30);  // one second
  EXPECT_NEAR(world.GetVelocity(free).z, 5, 1e-3f);
  // 60 steps of 1 / (1 + 2/60): about e^−2 of the speed is left.
  EXPECT_NEAR(world.GetVelocity(dragged).z, 5 * std::pow(1 / (1 + 2.0f / 60), 60.0f), 0.02f);
}

TEST_F(RigidBodyTest, FastBodyDoesNotPassThroughAThinWall) {
  Box({0, 0, 10}, {10, 10, 0.1f});
  BodyDef bd;
  bd.useGravity = false;
  BodyId bullet = world.CreateBody(bd);
  world.AttachCollider(Sphere({0, 0, 0}, 0.2f), bullet);
  world.SetVelocity(bullet, {0, 0, 300});  // 5 units a sub-step
  Run(10);
  EXPECT_LT(world.GetBodyPose(bullet).position.z, 10);
}

TEST_F(RigidBodyTest, ControllerSweepsIntoABodyAndTheBodyCarriesItsColliders) {
  Floor();
  BodyId crate = Crate({0, 0, 4});
  ColliderId c = Controller({0, 0, 0});
  world.Move(c, {0, 0, 5});
  ASSERT_EQ(log.hits.size(), 1u);
  ColliderId hitPart = log.hits[0].collider;
  EXPECT_EQ(world.AttachedBody(hitPart), crate);
  world.AddImpulse(crate, -log.hits[0].normal * 6);
  Run(20);
  float z = world.GetBodyPose(crate).position.z;
  EXPECT_GT(z, 5);
  // Its collider went with it: a ray finds it where the body is now.
  PhysicsHit hit;
  ASSERT_TRUE(world.Raycast({0, 0.5f, 3.8f}, {0, 0, 1}, 100, 1u, hit));  // from in front of the controller
  EXPECT_NEAR(hit.point.z, z - 0.5f, 0.05f);
}

// Positions as raw bits, folded into one number.
uint64_t Hash(const PhysicsWorld& w, const std::vector<BodyId>& bodies) {
  uint64_t h = 1469598103934665603ull;
  for (BodyId b : bodies) {
    PhysicsPose p = w.GetBodyPose(b);
    float v[7] = {p.position.x, p.position.y, p.position.z, p.rotation.x,
                  p.rotation.y, p.rotation.z, p.rotation.w};
    for (float f : v) {
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      h = (h ^ bits) * 1099511628211ull;
    }
  }
  return h;
}

uint64_t Simulate() {
  PhysicsWorld w;
  ColliderDef floor;
  floor.size = {50, 1, 50};
  floor.pose.position = {0, -0.5f, 0};
  w.CreateCollider(floor);
  std::vector<BodyId> bodies;
  for (int i = 0; i < 12; ++i) {
    BodyDef bd;
    bd.mass = 1 + 0.25f * static_cast<float>(i % 3);
    bd.drag = 0.1f * static_cast<float>(i % 4);
    bd.pose.position = {static_cast<float>(i % 4) * 0.9f, 0.5f + static_cast<float>(i / 4) * 1.2f, 0};
    bd.pose.rotation = Quaternion::Euler(0, 17.0f * static_cast<float>(i), 0);
    BodyId b = w.CreateBody(bd);
    ColliderDef box;
    box.pose = bd.pose;
    w.AttachCollider(w.CreateCollider(box), b);
    bodies.push_back(b);
  }
  for (int frame = 0; frame < 120; ++frame) {
    if (frame % 20 == 0) w.AddImpulse(bodies[frame / 20], {1.5f, 2, -1});
    w.Step(frame % 3 == 0 ? 1.0f / 20 : 1.0f / 40);  // uneven frames: the fixed sub-step absorbs them
  }
  return Hash(w, bodies);
}

// While every body sleeps the world is not stepped, but its clock runs on: a crate woken after
// uneven idle frames moves exactly as in a world that a kinematic body (never asleep) kept
// stepping all along.
uint64_t WakeAfterIdling(bool keptStepping) {
  PhysicsWorld w;
  w.SetFixedTimeStep(1.0f / 64);  // steps and frames in exact binary fractions
  ColliderDef floor;
  floor.size = {50, 1, 50};
  floor.pose.position = {0, -0.5f, 0};
  w.CreateCollider(floor);
  BodyDef bd;
  bd.pose.position = {0, 0.5f, 0};
  BodyId crate = w.CreateBody(bd);
  ColliderDef box;
  box.pose = bd.pose;
  w.AttachCollider(w.CreateCollider(box), crate);
  if (keptStepping) {
    BodyDef far;
    far.isKinematic = true;
    far.pose.position = {20, 5, 20};
    ColliderDef ball;
    ball.shape = ColliderShape::Sphere;
    ball.pose = far.pose;
    w.AttachCollider(w.CreateCollider(ball), w.CreateBody(far));
  }
  for (int frame = 0; frame < 160; ++frame) w.Step(1.0f / 32);
  if (!w.IsSleeping(crate)) return 0;
  // Frames of two and a half sub-steps: three idle ones leave the clock half a sub-step on, so
  // the woken crate's five frames hold thirteen sub-steps, not the twelve of a stopped clock.
  constexpr float kFrame = 5.0f / 128;
  for (int frame = 0; frame < 3; ++frame) w.Step(kFrame);
  w.AddImpulse(crate, {2, 1, 0.5f});
  for (int frame = 0; frame < 5; ++frame) w.Step(kFrame);
  return Hash(w, {crate});
}

TEST_F(RigidBodyTest, ASleepingWorldKeepsItsClock) {
  uint64_t idled = WakeAfterIdling(false);
  EXPECT_NE(idled, 0u) << "the crate did not fall asleep";
  EXPECT_EQ(idled, WakeAfterIdling(true));
}

TEST_F(RigidBodyTest, SameInputsGiveTheSamePositions) {
  uint64_t first = Simulate();
  EXPECT_EQ(Simulate(), first);
  EXPECT_NE(first, 0u);
}

// A controller wakes a body only by really touching it: pressing into a sleeping crate (the
// slide keeps its skin's gap) reports the hit every move and leaves the crate asleep where it is.
TEST_F(RigidBodyTest, ControllerPressingOnASleepingBodyReportsEveryHitAndLeavesItAsleep) {
  Floor();
  BodyId crate = Crate({0, 0, 0});
  ColliderId c = Controller({0, 0, -3});
  Run(90);
  ASSERT_TRUE(world.IsSleeping(crate));
  Vector3 before = world.GetBodyPose(crate).position;
  for (int i = 0; i < 30; ++i) {
    log.Clear();
    world.Move(c, {0, -0.3f, 0.5f});
    world.Step(kDt);
    if (i >= 5) {
      ASSERT_EQ(log.hits.size(), 2u) << "move " << i;  // the floor and the crate
    }
    EXPECT_TRUE(world.IsSleeping(crate)) << "move " << i;
  }
  EXPECT_EQ(world.GetBodyPose(crate).position, before);
}

// A crate held up only by two controllers (gravity along −x presses it onto their sides) falls
// asleep there, and falls once they go, however they go.
enum class Leave { Move, Teleport, Disable, Destroy };
class LeaningBodyTest : public RigidBodyTest, public testing::WithParamInterface<Leave> {};

TEST_P(LeaningBodyTest, BodyLeaningOnControllersFallsWhenTheyGo) {
  world.SetGravity({-9.81f, 0, 0});
  ColliderId posts[] = {Controller({0, 0, -0.6f}), Controller({0, 0, 0.6f})};
  BodyDef bd;
  bd.pose.position = {1.01f, 1, 0};
  BodyId crate = world.CreateBody(bd);
  world.AttachCollider(Box(bd.pose.position, {1, 1, 2}), crate);
  Run(120);
  ASSERT_TRUE(world.IsSleeping(crate));
  ASSERT_NEAR(world.GetBodyPose(crate).position.x, 1.0f, 0.05f);
  for (int i = 0; i < 2; ++i) {
    float away = i == 0 ? -5.0f : 5.0f;
    switch (GetParam()) {
      case Leave::Move:
        world.Move(posts[i], {0, 0, away});
        break;
      case Leave::Teleport: {
        PhysicsPose p;
        p.position = {0, 0, away};
        world.SetColliderPose(posts[i], p);
        break;
      }
      case Leave::Disable:
        world.SetColliderEnabled(posts[i], false);
        break;
      case Leave::Destroy:
        world.DestroyCollider(posts[i]);
        break;
    }
  }
  Run(15);
  EXPECT_FALSE(world.IsSleeping(crate));
  EXPECT_LT(world.GetBodyPose(crate).position.x, 0.2f);  // half a second of free fall
}

std::string LeaveName(const testing::TestParamInfo<Leave>& info) {
  static const char* const kNames[] = {"Move", "Teleport", "Disable", "Destroy"};
  return kNames[static_cast<int>(info.param)];
}
INSTANTIATE_TEST_SUITE_P(Ways, LeaningBodyTest,
                         testing::Values(Leave::Move, Leave::Teleport, Leave::Disable, Leave::Destroy),
                         LeaveName);

}  // namespace
}  // namespace sp::test
