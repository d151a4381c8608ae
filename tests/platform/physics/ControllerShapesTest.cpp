// The controller's sweeps, its push out of overlaps and the trigger checks against every kind of
// shape, upright or turned. Those work in closed form where one exists and through Bullet's GJK
// where not; each is held here against Bullet's own overlap test of the same shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "PhysicsTestWorld.h"
#include "platform/core/Quaternion.h"

namespace sp::test {
namespace {

constexpr int kShapeLayer = 6;  // the shape under test; the queries look at this layer only
constexpr uint32_t kShapeMask = 1u << kShapeLayer;
constexpr float kSkin = 1e-3f;  // the thinnest skin, so the swept capsule is nearly the capsule

ColliderDef Shape(ColliderShape kind, Vector3 size, float radius, float height, CapsuleAxis axis, Vector3 at,
                  Vector3 euler) {
  ColliderDef d;
  d.shape = kind;
  d.size = size;
  d.radius = radius;
  d.height = height;
  d.axis = axis;
  d.layer = kShapeLayer;
  d.pose.position = at;
  d.pose.rotation = Quaternion::Euler(euler);
  return d;
}

struct ShapeCase {
  const char* label;
  ColliderDef def;
};
void PrintTo(const ShapeCase& k, std::ostream* os) { *os << k.label; }

// Shapes around (0, 1, 5): those a standing capsule meets in closed form, and turned ones that
// go through GJK.
const ShapeCase kShapes[] = {
    {"wall turned about the vertical",
     Shape(ColliderShape::Box, {3, 2, 1}, 0, 0, CapsuleAxis::Y, {0, 1, 5}, {0, 35, 0})},
    {"tilted box", Shape(ColliderShape::Box, {2, 1, 1.5f}, 0, 0, CapsuleAxis::Y, {0, 1, 5}, {10, 35, -20})},
    {"sphere", Shape(ColliderShape::Sphere, {}, 0.8f, 0, CapsuleAxis::Y, {0, 1, 5}, {})},
    {"standing capsule", Shape(ColliderShape::Capsule, {}, 0.5f, 2, CapsuleAxis::Y, {0, 1, 5}, {})},
    {"lying capsule", Shape(ColliderShape::Capsule, {}, 0.4f, 2.5f, CapsuleAxis::X, {0, 1, 5}, {0, 20, 0})},
    {"leaning capsule", Shape(ColliderShape::Capsule, {}, 0.3f, 3, CapsuleAxis::Z, {0, 1, 5}, {0, -40, 25})},
};

class ControllerShapeTest : public PhysicsWorldTest, public testing::WithParamInterface<ShapeCase> {
 protected:
  // Whether Bullet finds the shape overlapping the controller's capsule (grown by `grow`) with
  // its owner at `feet`.
  bool Touches(Vector3 feet, float grow) {
    world.OverlapCapsule(feet + Vector3(0, 0.5f, 0), feet + Vector3(0, 1.5f, 0), 0.5f + grow, kShapeMask,
                         found);
    return !found.empty();
  }
  std::vector<ColliderId> found;
};

// Moving a controller straight at a shape: it hits it when the move goes past where its
// capsule first overlaps the shape, and not when the move stops short of that.
TEST_P(ControllerShapeTest, SweepMeetsTheShapeWhereItsCapsuleFirstOverlaps) {
  ColliderId shape = world.CreateCollider(GetParam().def);
  ColliderId c = Controller({0, 0, 0}, kSkin);
  uint32_t seed = 11;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
  };
  const Vector3 target{0, 0, 5};  // feet level of the shapes' middles
  int tried = 0;
  for (int i = 0; i < 40; ++i) {
    Vector3 from = target + Vector3(next(), next() * 0.5f, next()).Normalized() * 5;
    Vector3 dir = (target + Vector3(next(), next() * 0.5f, next()) * 0.8f - from).Normalized();
    if (Touches(from, kSkin + 0.01f)) continue;
    // The first overlap along the way: march, then halve the step.
    float t = -1;
    for (float s = 0; s < 10; s += 0.05f)
      if (Touches(from + dir * s, kSkin)) {
        float lo = s - 0.05f, hi = s;
        for (int k = 0; k < 20; ++k) (Touches(from + dir * ((lo + hi) / 2), kSkin) ? hi : lo) = (lo + hi) / 2;
        t = hi;
        break;
      }
    // Only clear approaches: a grazing one is no hit by design (the slide moves along it).
    if (t < 0 || !Touches(from + dir * (t + 0.03f), kSkin - 0.01f)) continue;
    ++tried;

    world.SetColliderPose(c, {from});
    log.Clear();
    MoveResult r = world.Move(c, dir * (t - 0.02f));
    EXPECT_TRUE(log.hits.empty()) << "ray " << i;
    EXPECT_NEAR(Vector3::Distance(r.position, from + dir * (t - 0.02f)), 0, 1e-3f) << "ray " << i;

    world.SetColliderPose(c, {from});
    log.Clear();
    world.Move(c, dir * (t + 0.02f));
    ASSERT_FALSE(log.hits.empty()) << "ray " << i;
    const ControllerHit& h = log.hits[0];
    EXPECT_EQ(h.collider, shape) << "ray " << i;
    EXPECT_LT(Vector3::Dot(h.normal, dir), 0) << "ray " << i;
    // The contact lies on the shape's surface, which faces along the normal.
    world.OverlapSphere(h.point - h.normal * 0.01f, 0.005f, kShapeMask, found);
    EXPECT_EQ(found.size(), 1u) << "ray " << i << ": just inside the contact";
    world.OverlapSphere(h.point + h.normal * 0.01f, 0.005f, kShapeMask, found);
    EXPECT_TRUE(found.empty()) << "ray " << i << ": just outside the contact";
  }
  EXPECT_GT(tried, 15);  // most were aimed at it
}

// A trigger of each shape against a sphere, a turned box and a controller placed on spots
// around it: an enter exactly where Bullet finds the same probe overlapping a solid copy of the
// trigger.
TEST_P(ControllerShapeTest, TriggerEntersWhereBulletFindsTheOverlap) {
  constexpr int kTwinLayer = kShapeLayer + 1;
  ColliderDef def = GetParam().def;
  ColliderDef twin = def;
  twin.layer = kTwinLayer;
  world.SetLayersCollide(0, kTwinLayer, false);  // the probes pass through the copy
  world.CreateCollider(twin);
  def.isTrigger = true;
  ColliderId trigger = world.CreateCollider(def);
  // Where the probes wait, apart from each other and from the shape.
  const Vector3 parking[3] = {{0, 50, 0}, {5, 50, 0}, {-5, 50, 0}};
  ColliderId sphere = Sphere(parking[0], 0.5f);
  const Vector3 half{0.3f, 0.6f, 0.45f};
  const Quaternion turn = Quaternion::Euler(15, 40, -30);
  ColliderDef boxDef;
  boxDef.size = half * 2;
  boxDef.pose = {parking[1], turn};
  ColliderId box = world.CreateCollider(boxDef);
  ColliderId controller = Controller(parking[2]);

  uint32_t seed = 5;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
  };
  std::vector<ColliderId> near;
  // Whether Bullet finds probe `kind` at `at`, grown by `grow`, overlapping the copy.
  auto overlapsTwin = [&](int kind, Vector3 at, float grow) {
    if (kind == 0) world.OverlapSphere(at, 0.5f + grow, 1u << kTwinLayer, near);
    if (kind == 1) world.OverlapBox(at, half + Vector3(grow, grow, grow), turn, 1u << kTwinLayer, near);
    if (kind == 2)
      world.OverlapCapsule(at - Vector3(0, 0.5f, 0), at + Vector3(0, 0.5f, 0), 0.5f + grow, 1u << kTwinLayer,
                           near);
    return !near.empty();
  };
  // Places probe `kind` at `at`; its trigger checks run as they do in the game.
  auto place = [&](int kind, Vector3 at) {
    if (kind == 0) world.SetColliderPose(sphere, {at});
    if (kind == 1) world.SetColliderPose(box, {at, turn});
    if (kind < 2) world.CheckTriggers(kind == 0 ? sphere : box);
    if (kind == 2) {
      world.SetColliderPose(controller, {at - Vector3(0, 1, 0)});
      world.Move(controller, {0, 0, 0});
    }
  };
  int inside[3] = {}, outside[3] = {};
  for (int i = 0; i < 450; ++i) {
    int kind = i % 3;
    Vector3 at = def.pose.position + Vector3(next(), next(), next()) * 4;
    bool in = overlapsTwin(kind, at, 0);
    if (in != overlapsTwin(kind, at, 0.01f) || in != overlapsTwin(kind, at, -0.01f))
      continue;  // on the surface
    log.Clear();
    place(kind, at);
    ASSERT_EQ(log.triggers.size(), in ? 1u : 0u) << "probe " << kind << ", spot " << i;
    if (in) {
      EXPECT_EQ(log.triggers[0].first, trigger);
    }
    (in ? inside : outside)[kind] += 1;
    place(kind, parking[kind]);  // out of the others' way; the pair, if any, ends
  }
  for (int kind = 0; kind < 3; ++kind) {
    EXPECT_GT(inside[kind], 10) << "probe " << kind;
    EXPECT_GT(outside[kind], 10) << "probe " << kind;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ControllerShapeTest, testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::to_string(info.index); });

struct PushCase {
  const char* label;
  ColliderDef def;  // overlapping the capsule of a controller standing at the origin
  Vector3 push;     // how far its owner is pushed; zero: only that it ends clear
};
void PrintTo(const PushCase& k, std::ostream* os) { *os << k.label; }

class ControllerPushTest : public PhysicsWorldTest, public testing::WithParamInterface<PushCase> {};

TEST_P(ControllerPushTest, ControllerIsPushedClearOfAShapeThatCameToOverlapIt) {
  const PushCase& k = GetParam();
  ColliderId c = Controller({0, 0, 0});
  world.CreateCollider(k.def);
  MoveResult r = world.Move(c, {0, 0, 0});
  std::vector<ColliderId> found;
  world.OverlapCapsule(r.position + Vector3(0, 0.5f, 0), r.position + Vector3(0, 1.5f, 0), 0.497f, kShapeMask,
                       found);
  EXPECT_TRUE(found.empty()) << k.label << ": still overlapping at " << r.position.x << ", " << r.position.y
                             << ", " << r.position.z;
  if (k.push.SqrMagnitude() > 0) {
    EXPECT_NEAR(Vector3::Distance(r.position, k.push), 0, 0.01f) << k.label;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ControllerPushTest,
    testing::Values(
        PushCase{"sphere beside it",
                 Shape(ColliderShape::Sphere, {}, 0.5f, 0, CapsuleAxis::Y, {0.7f, 1, 0}, {}),
                 {-0.3f, 0, 0}},
        PushCase{"standing capsule beside it",
                 Shape(ColliderShape::Capsule, {}, 0.5f, 2, CapsuleAxis::Y, {0, 1, 0.8f}, {}),
                 {0, 0, -0.2f}},
        PushCase{"lying capsule across it",
                 Shape(ColliderShape::Capsule, {}, 0.3f, 3, CapsuleAxis::X, {0, 1.2f, 0.6f}, {}),
                 {0, 0, -0.2f}},
        PushCase{"wall face into it",
                 Shape(ColliderShape::Box, {1, 4, 1}, 0, 0, CapsuleAxis::Y, {0.9f, 1, 0}, {}),
                 {-0.1f, 0, 0}},
        PushCase{"wall turned a quarter",
                 Shape(ColliderShape::Box, {1, 4, 1}, 0, 0, CapsuleAxis::Y, {0.9f, 1, 0}, {0, 90, 0}),
                 {-0.1f, 0, 0}},
        PushCase{"box edge into it",  // the edge is rounded by the box's margin, 0.04
                 Shape(ColliderShape::Box, {1, 4, 1}, 0, 0, CapsuleAxis::Y, {1, 1, 0}, {0, 45, 0}),
                 {-(0.5f - 1 + 0.46f * 1.41421f + 0.04f), 0, 0}},
        PushCase{"wall past its middle",  // out through the nearer face of the box
                 Shape(ColliderShape::Box, {1, 4, 1}, 0, 0, CapsuleAxis::Y, {0.3f, 1, 0}, {}),
                 {-0.7f, 0, 0}},
        PushCase{"tilted box past its middle",
                 Shape(ColliderShape::Box, {1, 1, 1}, 0, 0, CapsuleAxis::Y, {0.3f, 1, 0.2f}, {30, 20, 10}),
                 {}},
        PushCase{"sphere on its axis",
                 Shape(ColliderShape::Sphere, {}, 0.6f, 0, CapsuleAxis::Y, {0, 1.2f, 0}, {}),
                 {}}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace sp::test
