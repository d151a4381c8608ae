// The overlap queries of the remote controller against a real collision world: small probe
// spheres just inside and just outside each queried shape.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "rig/RemoteController.h"

namespace sp {
namespace {

using Rc = RemoteController;

// A point to test against a query, with the verdict expected there. The name ties it to its scene
// object and labels failures, so names must differ within one test.
struct Probe {
  const char* name;
  Vector3 position;
  bool inside;
};

// gtest builds a new fixture for each test, so every query runs in its own scene with only that
// test's character and probes.
class RemoteControllerHitTest : public testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    // Two of the query tests look for the call's name in the log, so logging has to be on before
    // they run.
    Log::SetEnabled(true);
  }
  void TearDown() override { Log::SetEnabled(false); }

  // Adds no collider: each test attaches the shape it queries, and must do so before calling
  // Frame().
  Rc* Character(Vector3 position, Vector3 scale = Vector3::One()) {
    SceneObject* o = scene.CreateObject("Character");
    o->transform().SetPosition(position);
    o->transform().SetLocalScale(scale);
    return o->AddComponent<Rc>();
  }
  void AddProbes(const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
      SceneObject* o = scene.CreateObject(p.name);
      o->transform().SetPosition(p.position);
      // The probes sit 0.05 from the queried surface, so a radius of 0.01 leaves a 0.04 margin on
      // either side: a probe centred at 2.55 reaches down to 2.54, still clear of a top at 2.5.
      o->AddComponent<SphereCollider>()->radius = 0.01f;
    }
  }
  // A whole frame, so the collision world has every placement.
  void Frame() { FrameLoop::RunFrame(scene, 1.0f / 30); }
  // Collapses colliders that share an object name, so a collider reported twice looks the same as
  // one reported once.
  static std::set<std::string> Names(const std::vector<Collider*>& hits) {
    std::set<std::string> names;
    for (Collider* c : hits) names.insert(c->gameObject().name());
    return names;
  }
  // Checks the listed probes only; other hits, such as the character's own collider, are ignored.
  static void ExpectProbes(const std::vector<Collider*>& hits, const std::vector<Probe>& probes) {
    const std::set<std::string> names = Names(hits);
    for (const Probe& p : probes) EXPECT_EQ(names.count(p.name), p.inside ? 1u : 0u) << p.name;
  }

  Scene scene;
  Log::Capture log;
};

// The ends lie half the height from the centre (1 ± 2 / 2), and the radius is added beyond them,
// so the query spans 3 units for a height of 2.
TEST_F(RemoteControllerHitTest, ControllerQueryReachesOneRadiusBeyondEachEnd) {
  Rc* rc = Character({0, 0, 0});
  auto* controller = rc->gameObject().AddComponent<CharacterController>();
  controller->height = 2;
  controller->radius = 0.5f;
  controller->center = {0, 1, 0};
  // End spheres at (0, 0, 0) and (0, 2, 0) with radius 0.5: from −0.5 to 2.5 in height.
  const std::vector<Probe> probes = {
      {"Top in", {0, 2.45f, 0}, true},     {"Top out", {0, 2.55f, 0}, false},
      {"Bottom in", {0, -0.45f, 0}, true}, {"Bottom out", {0, -0.55f, 0}, false},
      {"Side in", {0.45f, 1, 0}, true},    {"Side out", {0.55f, 1, 0}, false},
  };
  AddProbes(probes);
  Frame();
  const std::vector<Collider*> hits = rc->HitCharacterController();
  EXPECT_TRUE(log.Contains("HitCharacterController"));
  ExpectProbes(hits, probes);
  EXPECT_EQ(Names(hits).count("Character"), 1u);  // its own controller is among them
}

TEST_F(RemoteControllerHitTest, BoxQueryScalesTheSizeButNotTheCentreAndIgnoresRotation) {
  Rc* rc = Character({10, 0, 0}, {2, 2, 1});
  // Turned by 45 degrees, the box would have "Corner in" about 0.99 along its depth axis, (0.95 +
  // 0.45) × 0.707, past the half depth of 0.5. A hit there shows that the rotation is left out.
  rc->transform().SetRotation(Quaternion::Euler(0, 45, 0));
  auto* box = rc->gameObject().AddComponent<BoxCollider>();
  box->size = {1, 1, 1};
  box->center = {0, 1, 0};
  // Centre (10, 1, 0), half size (1, 1, 0.5), axis-aligned.
  const std::vector<Probe> probes = {
      {"Corner in", {10.95f, 1, 0.45f}, true},  // outside the turned box, inside the query
      {"Side out", {11.05f, 1, 0}, false},
      {"Low in", {10, 0.05f, 0}, true},  // a scaled centre would put the bottom at 1
      {"Low out", {10, -0.05f, 0}, false},
  };
  AddProbes(probes);
  Frame();
  std::optional<std::vector<Collider*>> hits = rc->HitCollider(Rc::ColliderType::Box);
  EXPECT_TRUE(log.Contains("HitCollider(Box)"));
  // Stops the test on an empty optional, before the dereference below.
  ASSERT_TRUE(hits);
  ExpectProbes(*hits, probes);
}

TEST_F(RemoteControllerHitTest, SphereQueryTakesTheLargestScaleComponent) {
  // The largest component counts by magnitude: 3 from −3 gives radius 1.5 and a top at 2.5. A
  // signed maximum of 2 would stop at 2 and miss "Up in".
  Rc* rc = Character({0, 0, 10}, {1, -3, 2});
  auto* sphere = rc->gameObject().AddComponent<SphereCollider>();
  sphere->radius = 0.5f;
  sphere->center = {0, 1, 0};
  // Centre (0, 1, 10), radius 3 × 0.5.
  const std::vector<Probe> probes = {
      {"Up in", {0, 2.45f, 10}, true},
      {"Up out", {0, 2.55f, 10}, false},
      {"Side in", {1.45f, 1, 10}, true},
      {"Side out", {1.55f, 1, 10}, false},
  };
  AddProbes(probes);
  Frame();
  std::optional<std::vector<Collider*>> hits = rc->HitCollider(Rc::ColliderType::Sphere);
  ASSERT_TRUE(hits);
  ExpectProbes(*hits, probes);
}

TEST_F(RemoteControllerHitTest, CapsuleQueryUsesItsAxisUnscaled) {
  // With the scale applied, the radius would be 1.5 and both "out" probes would be hit.
  Rc* rc = Character({0, 0, 20}, {3, 3, 3});
  auto* capsule = rc->gameObject().AddComponent<CapsuleCollider>();
  capsule->direction = CapsuleCollider::Axis::X;
  capsule->height = 4;
  capsule->radius = 0.5f;
  // End spheres at (±2, 0, 20), radius 0.5.
  const std::vector<Probe> probes = {
      {"End in", {2.45f, 0, 20}, true},        {"End out", {2.55f, 0, 20}, false},
      {"Other end in", {-2.45f, 0, 20}, true}, {"Side in", {0, 0.45f, 20}, true},
      {"Side out", {0, 0.55f, 20}, false},
  };
  AddProbes(probes);
  Frame();
  std::optional<std::vector<Collider*>> hits = rc->HitCollider(Rc::ColliderType::Capsule);
  EXPECT_TRUE(log.Contains("HitCollider(Capsule)"));
  ASSERT_TRUE(hits);
  ExpectProbes(*hits, probes);
}

}  // namespace
}  // namespace sp
