// Ray casts, sphere casts and overlap queries of the collision world.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "PhysicsTestWorld.h"

namespace sp::test {
namespace {

// The reported distance is how far the sphere's centre travels, not how far away the contact point
// lies: the face at 2.8 less the radius 0.5 gives 2.3, while the point itself stays on the face.
// The last cast, 2.2 long, ends 0.1 short of touching.
TEST_F(PhysicsWorldTest, SphereCastReportsTravelContactPointAndNormal) {
  ColliderId wall = Box({0, 0, 3.3f}, {10, 10, 1});  // face at z = 2.8
  PhysicsHit hit;
  ASSERT_TRUE(world.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.collider, wall);
  EXPECT_NEAR(hit.distance, 2.3f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 2.8f, 1e-4f);
  EXPECT_NEAR(hit.point.x, 0, 1e-4f);
  EXPECT_NEAR(hit.normal.x, 0, 1e-5f);
  EXPECT_NEAR(hit.normal.y, 0, 1e-5f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
  // Too short to arrive.
  EXPECT_FALSE(world.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 2.2f, PhysicsWorld::kAllLayers, hit));
}

// At z = 2.3 a sphere of radius 0.5 just reaches the face at 2.8, so the last two casts start
// exactly in contact. Only motion into a surface may count as a hit; otherwise a caller that has
// moved up to a contact would be stopped again at distance zero when it turns away or slides.
TEST_F(PhysicsWorldTest, SphereCastSkipsWhatItStartsInAndWhatItLeaves) {
  Box({0, 0, 3.3f}, {10, 10, 1});
  PhysicsHit hit;
  // Starting half inside the wall, going on through: the wall is not reported.
  EXPECT_FALSE(world.SphereCast({0, 0, 2.6f}, 0.5f, {0, 0, 1}, 5, PhysicsWorld::kAllLayers, hit));
  // Touching the wall and leaving it (a bounce's next leg).
  EXPECT_FALSE(world.SphereCast({0, 0, 2.3f}, 0.5f, {0, 0, -1}, 5, PhysicsWorld::kAllLayers, hit));
  // Sliding along it.
  EXPECT_FALSE(world.SphereCast({0, 0, 2.3f}, 0.5f, {1, 0, 0}, 3, PhysicsWorld::kAllLayers, hit));
}

struct CastShapeCase {
  const char* label;
  ColliderDef def;
};
// GoogleTest finds this overload through the namespace of its argument and prints the label for
// the parameter; without it a failure would show the struct's raw bytes.
void PrintTo(const CastShapeCase& k, std::ostream* os) { *os << k.label; }

// Arguments that a shape has no use for are passed as zero or empty. The collider's own centre is
// offset from its pose on every axis, so a cast that ignored the offset, or failed to rotate it
// with the pose, would disagree with the overlap test.
ColliderDef Def(ColliderShape shape, Vector3 size, float radius, float height, CapsuleAxis axis,
                Vector3 euler, Vector3 scale = Vector3::One()) {
  ColliderDef d;
  d.shape = shape;
  d.size = size;
  d.radius = radius;
  d.height = height;
  d.axis = axis;
  d.center = {0.2f, -0.1f, 0.3f};
  d.pose.position = {1, 2, 3};
  d.pose.rotation = Quaternion::Euler(euler);
  d.pose.scale = scale;
  return d;
}

class SphereCastShapeTest : public PhysicsWorldTest, public testing::WithParamInterface<CastShapeCase> {};

// The sphere cast's travel must be where an overlap test first finds the shape: the two are
// worked out in different ways (closed form against Bullet's GJK).
TEST_P(SphereCastShapeTest, TravelIsWhereTheSphereFirstOverlaps) {
  // Each test gets a new fixture and so a new world, which makes this the only collider in it: a
  // non-empty overlap result can only mean this shape.
  ColliderId id = world.CreateCollider(GetParam().def);
  // The fixed seed makes each run cast the same sequence of rays, so the ray number in a failure
  // message can be found again.
  uint32_t seed = 7;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result lies in [-0.5,
    // 0.5) and never rounds up to 0.5. The unsigned multiplication above wraps by design.
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
  };
  std::vector<ColliderId> found;
  // The query replaces the contents of the list it is given, so the shared vector can be reused
  // without clearing it between probes.
  auto touches = [&](Vector3 at, float r) {
    world.OverlapSphere(at, r, PhysicsWorld::kAllLayers, found);
    return !found.empty();
  };
  // The pose position (1, 2, 3) plus the centre offset (0.2, -0.1, 0.3). Rotation moves the real
  // centre a little away from here, which is close enough for aiming.
  const Vector3 target{1.2f, 1.9f, 3.3f};
  int hits = 0;
  for (int i = 0; i < 60; ++i) {
    // Rays start 6 units from the target in varying directions and aim up to 1.25 off it on each
    // axis, so some can miss and the no-hit case is compared as well.
    Vector3 from = target + Vector3(next(), next(), next()).Normalized() * 6;
    Vector3 aim = target + Vector3(next(), next(), next()) * 2.5f;
    Vector3 dir = (aim - from).Normalized();
    float radius = 0.2f + (next() + 0.5f) * 0.5f;
    // A sphere cast does not report what it starts inside, while the march would find an overlap
    // at once, so such a start has no common answer to compare.
    if (touches(from, radius)) continue;
    // First overlap along the ray: march, then halve the step.
    float t = -1;
    for (float s = 0; s < 12; s += 0.05f)
      if (touches(from + dir * s, radius)) {
        // The start is known to be clear, so the first overlap comes after s = 0 and the previous
        // step was clear: lo is outside the shape and hi touches it.
        float lo = s - 0.05f, hi = s;
        // The conditional picks which end moves to the midpoint, keeping lo clear and hi touching.
        // Twenty halvings shrink the 0.05 bracket to about 5e-8, far below the 2e-3 tolerance used
        // later.
        for (int k = 0; k < 20; ++k)
          (touches(from + dir * ((lo + hi) / 2), radius) ? hi : lo) = (lo + hi) / 2;
        t = hi;
        break;
      }
    PhysicsHit hit;
    bool cast = world.SphereCast(from, radius, dir, 12, PhysicsWorld::kAllLayers, hit);
    if (t < 0) {
      EXPECT_FALSE(cast) << "ray " << i;
      continue;
    }
    ++hits;
    ASSERT_TRUE(cast) << "ray " << i;
    EXPECT_EQ(hit.collider, id);
    EXPECT_NEAR(hit.distance, t, 2e-3f) << "ray " << i;
    // The contact lies on the surface, radius away from the centre, along the normal.
    Vector3 centre = from + dir * hit.distance;
    EXPECT_NEAR(Vector3::Distance(centre, hit.point), radius, 2e-3f) << "ray " << i;
    // The distance check before this would also accept a normal pointing into the shape; stepping
    // back from the contact along the normal must land on the sphere's centre, which fixes its
    // direction.
    EXPECT_NEAR(Vector3::Distance(hit.point + hit.normal * radius, centre), 0, 2e-3f) << "ray " << i;
    EXPECT_LT(Vector3::Dot(hit.normal, dir), 0) << "ray " << i;
  }
  // Guards against a test that passes because nearly every ray missed or was skipped.
  EXPECT_GT(hits, 20);  // most rays were aimed at it
}

// Tests are named by index because the labels contain spaces, which GoogleTest does not allow in
// test names.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SphereCastShapeTest,
    testing::Values(
        CastShapeCase{"box", Def(ColliderShape::Box, {2, 1, 1.5f}, 0, 0, CapsuleAxis::Y, {10, 35, -20})},
        CastShapeCase{"thin scaled box",
                      Def(ColliderShape::Box, {1, 1, 1}, 0, 0, CapsuleAxis::Y, {0, 60, 0}, {3, 0.1f, 2})},
        CastShapeCase{"sphere", Def(ColliderShape::Sphere, {}, 0.8f, 0, CapsuleAxis::Y, {0, 0, 0})},
        CastShapeCase{"capsule x", Def(ColliderShape::Capsule, {}, 0.4f, 2.5f, CapsuleAxis::X, {0, 20, 30})},
        CastShapeCase{"capsule y", Def(ColliderShape::Capsule, {}, 0.5f, 2, CapsuleAxis::Y, {15, 0, 0})},
        CastShapeCase{"capsule z", Def(ColliderShape::Capsule, {}, 0.3f, 3, CapsuleAxis::Z, {0, -40, 0})}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(PhysicsWorldTest, RaycastFindsTheNearestHitWithinItsMask) {
  ColliderId nearWall = Box({0, 0, 5}, {4, 4, 1}, /*layer=*/6);
  ColliderId farWall = Box({0, 0, 9}, {4, 4, 1}, /*layer=*/7);
  PhysicsHit hit;
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 1e6f, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.collider, nearWall);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
  // Layer n is bit n of the mask, so 1u << 7 lets the ray pass through the near wall on layer 6
  // and reach the far one, whose face is at 9 - 0.5 = 8.5.
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 1e6f, 1u << 7, hit));
  EXPECT_EQ(hit.collider, farWall);
  EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 4, PhysicsWorld::kAllLayers, hit));
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 1e6f, 1u << 3, hit));
}

// The first queries run before the setting is touched, so they also pin its default: triggers are
// counted. Switching it off must affect rays, sphere casts and overlaps alike.
TEST_F(PhysicsWorldTest, QueriesCountTriggersOnlyWhenTheSettingSaysSo) {
  ColliderId trigger = Box({0, 0, 5}, {4, 4, 1}, 0, Quaternion::Identity(), /*trigger=*/true);
  PhysicsHit hit;
  std::vector<ColliderId> found;
  EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, PhysicsWorld::kAllLayers, hit));
  world.OverlapSphere({0, 0, 5}, 1, PhysicsWorld::kAllLayers, found);
  EXPECT_EQ(found, std::vector<ColliderId>{trigger});
  world.SetQueriesHitTriggers(false);
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, PhysicsWorld::kAllLayers, hit));
  EXPECT_FALSE(world.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, PhysicsWorld::kAllLayers, hit));
  world.OverlapSphere({0, 0, 5}, 1, PhysicsWorld::kAllLayers, found);
  EXPECT_TRUE(found.empty());
}

struct OverlapCase {
  const char* label;
  int shape;  // 0 sphere, 1 capsule, 2 box
  uint32_t mask;
  // Must be in ascending order, since the test sorts only what the query found.
  std::vector<int> expected;  // indices of the colliders below
};
void PrintTo(const OverlapCase& k, std::ostream* os) { *os << k.label; }

class OverlapMaskTest : public PhysicsWorldTest, public testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapMaskTest, OverlapQueriesHonourTheirLayerMask) {
  const OverlapCase& k = GetParam();
  // Three colliders around the origin on layers 0, 6 and 7, one far away on layer 0.
  std::vector<ColliderId> ids = {Sphere({0.5f, 0, 0}, 0.5f, 0), Box({-0.5f, 0, 0}, {1, 1, 1}, 6),
                                 Controller({0, -1, 0.6f}, 0.08f, 7), Sphere({20, 0, 0}, 1, 0)};
  std::vector<ColliderId> found;
  switch (k.shape) {
    case 0:
      world.OverlapSphere({0, 0, 0}, 1, k.mask, found);
      break;
    case 1:
      world.OverlapCapsule({0, -0.5f, 0}, {0, 0.5f, 0}, 0.8f, k.mask, found);
      break;
    default:
      world.OverlapBox({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(0, 45, 0), k.mask, found);
      break;
  }
  std::vector<ColliderId> expected;
  // Index 3, the distant sphere, appears in no case; it shares layer 0 with the first one, so a
  // query that checked only the mask and not the distance would return it and fail.
  for (int i : k.expected) expected.push_back(ids[i]);
  // The order of a query's results is not part of the test. Braced initialisers run left to right,
  // so in this new world the ids are expected to have rising indices, and sorting by index lines
  // the results up with the expected list.
  auto order = [](ColliderId a, ColliderId b) { return a.index < b.index; };
  std::sort(found.begin(), found.end(), order);
  EXPECT_EQ(found, expected) << k.label;
}

INSTANTIATE_TEST_SUITE_P(Masks, OverlapMaskTest,
                         testing::Values(OverlapCase{"sphere, all", 0, ~0u, {0, 1, 2}},
                                         OverlapCase{"sphere, layer 6", 0, 1u << 6, {1}},
                                         OverlapCase{"sphere, 0 and 7", 0, 1u | (1u << 7), {0, 2}},
                                         OverlapCase{"capsule, all", 1, ~0u, {0, 1, 2}},
                                         OverlapCase{"capsule, layer 7", 1, 1u << 7, {2}},
                                         OverlapCase{"box, all", 2, ~0u, {0, 1, 2}},
                                         OverlapCase{"box, none", 2, 0, {}},
                                         OverlapCase{"box, layer 0", 2, 1u, {0}}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(PhysicsWorldTest, OverlapSkipsDisabledCollidersAndSeparatedOnes) {
  ColliderId a = Sphere({0, 0, 0}, 0.5f);
  Sphere({2.05f, 0, 0}, 0.5f);  // 0.05 clear of the query sphere
  std::vector<ColliderId> found;
  world.OverlapSphere({0.5f, 0, 0}, 0.5f, PhysicsWorld::kAllLayers, found);
  EXPECT_EQ(found, std::vector<ColliderId>{a});
  // Nothing but the enabled flag changes before the query is repeated, so the empty result also
  // shows that the earlier entry was dropped from the list.
  world.SetColliderEnabled(a, false);
  world.OverlapSphere({0.5f, 0, 0}, 0.5f, PhysicsWorld::kAllLayers, found);
  EXPECT_TRUE(found.empty());
}

TEST_F(PhysicsWorldTest, HitsOnABodyNameTheColliderTouched) {
  BodyDef bd;
  bd.useGravity = false;
  bd.pose.position = {0, 0, 5};
  BodyId body = world.CreateBody(bd);
  // The colliders are placed in world space before being attached, and the hits below expect them
  // still there: attaching must not shift them by the body's own position.
  ColliderId front = Box({0, 0, 5}, {1, 1, 1}, 6);
  ColliderId side = Box({3, 0, 5}, {1, 1, 1}, 7);
  world.AttachCollider(front, body);
  world.AttachCollider(side, body);
  PhysicsHit hit;
  ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.collider, front);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  // This path at x = 3 misses the front box, which ends at x = 0.5. The side box's face is at 4.5,
  // and the radius 0.25 leaves 4.25 of travel.
  ASSERT_TRUE(world.SphereCast({3, 0, 0}, 0.25f, {0, 0, 1}, 100, PhysicsWorld::kAllLayers, hit));
  EXPECT_EQ(hit.collider, side);
  EXPECT_NEAR(hit.distance, 4.25f, 1e-3f);
  // The mask applies to each collider of the body.
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 7, hit));
  std::vector<ColliderId> found;
  world.OverlapSphere({3, 0, 5}, 0.2f, 1u << 7, found);
  EXPECT_EQ(found, std::vector<ColliderId>{side});
}

TEST_F(PhysicsWorldTest, DebugLinesOutlineEnabledCollidersWhenSwitchedOn) {
  ColliderId box = Box({0, 0, 0}, {1, 1, 1});
  std::vector<DebugLine> lines;
  world.DebugLines(lines);
  EXPECT_TRUE(lines.empty());  // off by default
  world.SetDebugDraw(true);
  world.DebugLines(lines);
  // A box has 12 edges. Unit length rules out face diagonals, which would be about 1.41 long, and
  // a largest coordinate of 0.5 puts each starting point on the surface.
  ASSERT_EQ(lines.size(), 12u);
  for (const DebugLine& l : lines) {  // every edge runs along the surface of the unit box
    EXPECT_NEAR(Vector3::Distance(l.from, l.to), 1, 1e-4f);
    EXPECT_NEAR(std::max({std::fabs(l.from.x), std::fabs(l.from.y), std::fabs(l.from.z)}), 0.5f, 1e-4f);
  }
  world.SetColliderEnabled(box, false);
  // Emptied by hand, so the final check does not depend on whether DebugLines appends to the list
  // or replaces it.
  lines.clear();
  world.DebugLines(lines);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace sp::test
