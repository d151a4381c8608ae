// A stage of many colliders: the world files them in a grid so that a move reads only what is
// near it. A move there must come out exactly as on a stage holding only the colliders near it:
// the same path to the bit, the same hits and trigger entries in the same order (a move's outcome
// hangs on the order in which it meets equally near shapes).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsTestWorld.h"
#include "platform/core/Quaternion.h"

namespace sp::test {
namespace {

struct Step {
  Vector3 position;
  int flags;
  std::vector<int> hits;  // which near collider, in order
  std::vector<Vector3> normals;
  std::vector<int> triggers;  // which near trigger was entered, in order
  bool operator==(const Step&) const = default;
};

struct Stage {
  PhysicsWorld world;
  EventLog log;
  std::vector<ColliderId> near, filler;
  ColliderId controller;

  ColliderId Add(ColliderShape shape, Vector3 at, Vector3 size, float yaw, bool trigger) {
    ColliderDef d;
    d.shape = shape;
    d.size = size;
    d.radius = size.x * 0.5f;
    d.isTrigger = trigger;
    d.pose.position = at;
    d.pose.rotation = Quaternion::Euler(0, yaw, 0);
    return world.CreateCollider(d);
  }

  // The near colliders, the same in both stages; with `filled`, 40 more after each of them, far
  // off and half of them triggers, so that both of the world's indexes are large.
  explicit Stage(bool filled) {
    world.SetListener(&log);
    int k = 0;
    auto fill = [&] {
      for (int i = 0; filled && i < 40; ++i, ++k) {
        Vector3 at{150.0f + static_cast<float>(k % 30) * 3, 0.5f, static_cast<float>(k / 30) * 3 - 40};
        filler.push_back(Add(ColliderShape::Box, at, {1, 1, 1}, 0, k % 2 == 0));
      }
    };
    // The floor and the walls twice over, each pair in one place: a move meets both of a pair at
    // once and reports the one that comes first.
    for (int twice = 0; twice < 2; ++twice) {
      near.push_back(Add(ColliderShape::Box, {0, -0.5f, 0}, {40, 1, 40}, 0, false));
      fill();
    }
    for (float side : {-1.0f, 1.0f})
      for (int twice = 0; twice < 2; ++twice) {
        near.push_back(Add(ColliderShape::Box, {side * 10, 1, 0}, {1, 2, 20}, 0, false));
        near.push_back(Add(ColliderShape::Box, {0, 1, side * 10}, {20, 2, 1}, 0, false));
        fill();
      }
    for (int x = -3; x <= 3; ++x)
      for (int z = -3; z <= 3; ++z) {
        if ((x + z) % 2 == 0) continue;
        bool trigger = (x * z) % 3 == 0;
        ColliderShape shape = (x + 7 * z) % 4 == 1 ? ColliderShape::Sphere : ColliderShape::Box;
        near.push_back(Add(shape, {x * 2.5f, 0.5f, z * 2.5f}, {0.8f, 0.8f, 0.8f}, 15.0f * x, trigger));
        fill();
      }
    ControllerDef c;
    c.center = {0, 1, 0};
    c.radius = 0.4f;
    c.height = 1.8f;
    c.pose.position = {0.3f, 0, 1.2f};
    controller = world.CreateController(c);
  }

  int NearIndex(ColliderId id) const {
    for (size_t i = 0; i < near.size(); ++i)
      if (near[i] == id) return static_cast<int>(i);
    return -1;
  }

  // Moves the controller straight on, turned as a mirror would off each wall or crate it hits.
  std::vector<Step> Run(int moves, Vector3& heading) {
    std::vector<Step> steps;
    for (int i = 0; i < moves; ++i) {
      log.Clear();
      MoveResult r = world.Move(controller, heading * 0.45f + Vector3{0, -0.33f, 0});
      world.Step(1.0f / 30);
      Step s{r.position, r.flags, {}, {}, {}};
      for (const ControllerHit& h : log.hits) {
        s.hits.push_back(NearIndex(h.collider));
        s.normals.push_back(h.normal);
        if (std::fabs(h.normal.y) < 0.5f) {
          heading = heading - h.normal * (2 * Vector3::Dot(heading, h.normal));
          heading.y = 0;
          heading = heading.Normalized();
        }
      }
      for (const auto& [trigger, other] : log.triggers) s.triggers.push_back(NearIndex(trigger));
      steps.push_back(s);
    }
    return steps;
  }
};

TEST(LargeStageTest, AMoveAmongManyCollidersComesOutAsAmongOnlyThoseNearIt) {
  Stage small(false), large(true);
  ASSERT_GE(large.filler.size(), 1000u);
  Vector3 a = Vector3{1, 0, 0.37f}.Normalized(), b = a;
  std::vector<Step> expected = small.Run(150, a), got = large.Run(150, b);
  ASSERT_EQ(got, expected);
  size_t hits = 0, triggers = 0;
  for (const Step& s : expected) {
    hits += s.hits.size();
    triggers += s.triggers.size();
  }
  EXPECT_GT(hits, 150u);  // the floor under every move and the crates and walls it meets
  EXPECT_GT(triggers, 3u);

  // Colliders taken out from the middle of the index leave its grid in order.
  for (size_t i = 0; i < large.filler.size(); i += 3) large.world.DestroyCollider(large.filler[i]);
  expected = small.Run(150, a);
  got = large.Run(150, b);
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace sp::test
