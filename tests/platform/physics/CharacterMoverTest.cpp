// Collide-and-slide of the character controller.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "PhysicsTestWorld.h"
#include "platform/core/Quaternion.h"

namespace sp::test {
namespace {

constexpr float kSkin = 0.08f;

TEST_F(PhysicsWorldTest, ControllerMovedIntoAWallStopsAtItAndReportsTheHit) {
  ColliderId wall = Box({0, 1, 5}, {10, 4, 1});  // its face toward us at z = 4.5
  ColliderId c = Controller({0, 0, 0});
  MoveResult r = world.Move(c, {0, 0, 10});

  // The capsule's front stops a skin width short of the face.
  EXPECT_NEAR(r.position.z + 0.5f, 4.5f - kSkin, 0.01f);
  EXPECT_EQ(r.flags, kCollidedSides);
  ASSERT_EQ(log.hits.size(), 1u);
  const ControllerHit& h = log.hits[0];
  EXPECT_EQ(h.collider, wall);
  EXPECT_EQ(h.controller, c);
  EXPECT_NEAR(h.normal.z, -1, 1e-4f);  // facing back at the controller
  EXPECT_NEAR(h.point.z, 4.5f, 0.01f);
  EXPECT_NEAR(h.moveDirection.z, 1, 1e-6f);
  EXPECT_FLOAT_EQ(h.moveLength, 10);

  // Pushing on does not creep into the wall.
  log.Clear();
  r = world.Move(c, {0, 0, 1});
  EXPECT_NEAR(r.position.z + 0.5f, 4.5f - kSkin, 0.01f);
  EXPECT_EQ(log.hits.size(), 1u);
}

struct WallAngleCase {
  const char* label;
  float wallYaw;      // degrees the wall is turned about the vertical
  float turnDegrees;  // angle between the facing and its mirror image about the hit normal
};
void PrintTo(const WallAngleCase& k, std::ostream* os) { *os << k.label; }

class WallAngleTest : public PhysicsWorldTest, public testing::WithParamInterface<WallAngleCase> {};

TEST_P(WallAngleTest, HitNormalReflectsTheFacing) {
  const WallAngleCase& k = GetParam();
  Box({0, 1, 5}, {20, 4, 1}, 0, Quaternion::Euler(0, k.wallYaw, 0));
  ColliderId c = Controller({0, 0, 0});
  Vector3 facing = Vector3::Forward();
  world.Move(c, facing * 8);
  ASSERT_EQ(log.hits.size(), 1u) << k.label;
  Vector3 n = log.hits[0].normal;
  EXPECT_NEAR(n.y, 0, 1e-4f) << k.label;
  Vector3 reflected = facing + n * (2 * Vector3::Dot(-facing, n));
  EXPECT_NEAR(Vector3::Angle(facing, reflected), k.turnDegrees, 0.05f) << k.label;
}

INSTANTIATE_TEST_SUITE_P(Walls, WallAngleTest,
                         testing::Values(WallAngleCase{"head-on", 0, 180},
                                         WallAngleCase{"30 degrees", 30, 120},
                                         WallAngleCase{"45 degrees right", 45, 90},
                                         WallAngleCase{"45 degrees left", -45, 90}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(PhysicsWorldTest, ControllerSlidesAlongAWallItMeetsAtAnAngle) {
  Box({0, 1, 5}, {40, 4, 1});
  ColliderId c = Controller({0, 0, 3.5f});  // front already near the face
  MoveResult r = world.Move(c, {3, 0, 3});
  EXPECT_NEAR(r.position.x, 3, 0.02f);  // all of the sideways part is kept
  EXPECT_LT(r.position.z + 0.5f, 4.5f);
}

TEST_F(PhysicsWorldTest, ControllerWalksOnTheFloorUnderGravityWithoutSinking) {
  Floor();
  ColliderId c = Controller({0, 0.1f, 0});
  MoveResult r;
  for (int i = 0; i < 30; ++i) r = world.Move(c, Vector3(0.5f, -9.81f / 30, 0));
  EXPECT_NEAR(r.position.x, 15, 0.05f);
  EXPECT_NEAR(r.position.y, kSkin, 0.01f);
  EXPECT_TRUE(r.flags & kCollidedBelow);
}

TEST_F(PhysicsWorldTest, ControllerDoesNotStickInACornerNorPassThroughIt) {
  Floor();
  Box({0, 1, 5}, {10, 4, 1});  // ahead, face at z = 4.5
  Box({3, 1, 0}, {1, 4, 20});  // right, face at x = 2.5
  ColliderId c = Controller({0, 0, 0});
  MoveResult r;
  for (int i = 0; i < 20; ++i) r = world.Move(c, Vector3(1, -0.3f, 1));
  EXPECT_LE(r.position.x + 0.5f, 2.5f);
  EXPECT_LE(r.position.z + 0.5f, 4.5f);
  EXPECT_GT(r.position.x + 0.5f, 2.3f);  // went all the way into the corner
  EXPECT_GT(r.position.z + 0.5f, 4.3f);
  // And comes straight back out of it.
  r = world.Move(c, Vector3(-2, 0, -2));
  EXPECT_NEAR(r.position.x + 0.5f, 2.5f - kSkin - 2, 0.05f);
}

TEST_F(PhysicsWorldTest, ControllerDrivenIntoAnAcuteWedgeStopsAndReportsEachWallOnce) {
  // Two walls meeting 60 degrees apart ahead of the controller; it drives straight at the apex.
  ColliderId left = Box({-1.5f, 1, 6}, {0.5f, 4, 8}, 0, Quaternion::Euler(0, 30, 0));
  ColliderId right = Box({1.5f, 1, 6}, {0.5f, 4, 8}, 0, Quaternion::Euler(0, -30, 0));
  ColliderId c = Controller({0.3f, 0, 0});
  MoveResult r = world.Move(c, {0, 0, 12});
  int leftHits = 0, rightHits = 0;
  for (const auto& h : log.hits) {
    leftHits += h.collider == left;
    rightHits += h.collider == right;
  }
  EXPECT_EQ(leftHits, 1);
  EXPECT_EQ(rightHits, 1);
  // Stopped where the gap narrows to the capsule's width (the inner faces are 1.16 apart at z 7.1).
  EXPECT_GT(r.position.z, 6.5f);
  EXPECT_LT(r.position.z, 7.2f);
  EXPECT_LT(std::fabs(r.position.x), 0.5f);
  // The next push into the wedge does not squeeze it further in.
  float z = r.position.z;
  EXPECT_NEAR(world.Move(c, {0, 0, 3}).position.z, z, 0.02f);
}

TEST_F(PhysicsWorldTest, FastControllerDoesNotTunnelThroughAThinWall) {
  Box({0, 1, 5}, {10, 4, 0.02f});
  ColliderId c = Controller({0, 0, 0});
  MoveResult r = world.Move(c, {0, 0, 500});
  EXPECT_LT(r.position.z, 5);
}

TEST_F(PhysicsWorldTest, ControllerIgnoresTriggersAndItsOwnGroup) {
  ColliderDef own;
  own.shape = ColliderShape::Sphere;
  own.radius = 0.8f;
  own.group = 7;
  own.pose.position = {0, 1, 0};
  world.CreateCollider(own);  // the owner's own body part
  Box({0, 1, 3}, {4, 4, 1}, 0, Quaternion::Identity(), /*trigger=*/true);
  ControllerDef d;
  d.center = {0, 1, 0};
  d.group = 7;
  ColliderId c = world.CreateController(d);
  MoveResult r = world.Move(c, {0, 0, 6});
  EXPECT_NEAR(r.position.z, 6, 1e-4f);
  EXPECT_TRUE(log.hits.empty());
}

TEST_F(PhysicsWorldTest, ControllerIsPushedOutOfWhatCameToOverlapIt) {
  ColliderId c = Controller({0, 0, 0});
  Box({0, 1, 0.8f}, {4, 4, 1});  // rear face at z = 0.3, into the capsule
  MoveResult r = world.Move(c, {0, 0, 0});
  EXPECT_LE(r.position.z + 0.5f, 0.3f + 1e-3f);
  EXPECT_GT(r.position.z + 0.5f, 0.2f);
}

TEST_F(PhysicsWorldTest, LayersThatDoNotCollideLetTheControllerThrough) {
  Box({0, 1, 5}, {10, 4, 1}, /*layer=*/6);
  world.SetLayersCollide(6, 8, false);
  ColliderId c = Controller({0, 0, 0}, kSkin, /*layer=*/8);
  EXPECT_NEAR(world.Move(c, {0, 0, 10}).position.z, 10, 1e-4f);
  EXPECT_TRUE(log.hits.empty());
}

TEST_F(PhysicsWorldTest, DisabledControllerNeitherMovesNorBlocks) {
  ColliderId blocker = Controller({0, 0, 3});
  ColliderId c = Controller({0, 0, 0});
  world.SetColliderEnabled(blocker, false);
  EXPECT_NEAR(world.Move(c, {0, 0, 6}).position.z, 6, 1e-4f);
  EXPECT_TRUE(log.hits.empty());
  EXPECT_NEAR(world.Move(blocker, {0, 0, 1}).position.z, 3, 1e-6f);

  // Enabled again, it is in the way once more.
  world.SetColliderEnabled(blocker, true);
  world.Move(c, {0, 0, -6});
  EXPECT_EQ(log.hits.size(), 1u);
}

TEST_F(PhysicsWorldTest, EachColliderIsReportedOncePerMove) {
  Floor();
  ColliderId wall = Box({0, 1, 5}, {10, 4, 1});
  ColliderId c = Controller({0, 0, 0});
  world.Move(c, {0.2f, -1, 10});  // floor, then the wall, then the floor again while sliding
  int wallHits = 0;
  for (const auto& h : log.hits) wallHits += h.collider == wall;
  EXPECT_EQ(wallHits, 1);
  EXPECT_EQ(log.hits.size(), 2u);
}

// A handler that moves another controller while a move's events are being delivered.
struct MovesAnotherOnItsFirstEvent : PhysicsListener {
  PhysicsWorld* world = nullptr;
  ColliderId mover, other;
  Vector3 otherMotion;
  bool moved = false;
  std::vector<std::pair<ColliderId, ColliderId>> hits, triggers;  // (controller, collider)
  void MoveOther() {
    if (moved) return;
    moved = true;
    world->Move(other, otherMotion);
  }
  void OnControllerHit(const ControllerHit& h) override {
    hits.push_back({h.controller, h.collider});
    if (h.controller == mover) MoveOther();
  }
  void OnTriggerEnter(ColliderId trigger, ColliderId o) override {
    triggers.push_back({o, trigger});
    if (o == mover) MoveOther();
  }
};

TEST_F(PhysicsWorldTest, AMoveFromAnEventHandlerLeavesTheEventsOfTheMoveUnderWayIntact) {
  ColliderId ahead = Box({0, 1, 5}, {10, 4, 1});  // the corner the first controller runs into
  ColliderId right = Box({3, 1, 0}, {1, 4, 20});
  ColliderId farWall = Box({40, 1, 3}, {4, 4, 1});  // in the second one's way, past a trigger
  ColliderId farTrigger = Sphere({40, 1, 1}, 0.5f, 0, true);
  ColliderId a = Controller({0, 0, 0});
  ColliderId b = Controller({40, 0, 0});
  MovesAnotherOnItsFirstEvent handler;
  handler.world = &world;
  handler.mover = a;
  handler.other = b;
  handler.otherMotion = {0, 0, 4};
  world.SetListener(&handler);

  world.Move(a, {4, 0, 4});  // the walls' hits, the second move's own in between
  using Pair = std::pair<ColliderId, ColliderId>;
  ASSERT_EQ(handler.hits.size(), 3u);
  EXPECT_EQ(handler.hits[1], Pair(b, farWall));
  EXPECT_EQ(handler.hits[0].first, a);
  EXPECT_EQ(handler.hits[2].first, a);
  EXPECT_NE(handler.hits[0].second, handler.hits[2].second);
  for (size_t i : {0u, 2u}) EXPECT_TRUE(handler.hits[i].second == ahead || handler.hits[i].second == right);
  EXPECT_EQ(handler.triggers, std::vector<Pair>{Pair(b, farTrigger)});

  // The same for trigger entries: two at once, the second move's own in between.
  ColliderId t1 = Sphere({-10, 1, 3}, 1, 0, true), t2 = Sphere({-10, 1, 3.5f}, 1, 0, true);
  ColliderId t3 = Sphere({40, 1, -2}, 1, 0, true);
  world.SetColliderPose(a, {{-10, 0, 0}});
  handler.moved = false;
  handler.otherMotion = {0, 0, -3};
  handler.hits.clear();
  handler.triggers.clear();
  world.Move(a, {0, 0, 3});
  ASSERT_EQ(handler.triggers.size(), 3u);
  EXPECT_EQ(handler.triggers[1], Pair(b, t3));
  EXPECT_EQ(handler.triggers[0].first, a);
  EXPECT_EQ(handler.triggers[2].first, a);
  EXPECT_TRUE((handler.triggers[0].second == t1 && handler.triggers[2].second == t2) ||
              (handler.triggers[0].second == t2 && handler.triggers[2].second == t1));
}

}  // namespace
}  // namespace sp::test
