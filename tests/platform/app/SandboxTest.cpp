// A sandbox runs a world of its own and puts the game's clock, random sequence, log, current
// scene and physics world back exactly as they were.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/shell/Sandbox.h"

namespace sp {
namespace {

// A box that falls under gravity, with its centre at `y`.
SceneObject* FallingBox(Scene& scene, float y) {
  SceneObject* o = scene.CreateObject("Box");
  o->transform().SetPosition({0, y, 0});
  // The collider is what raycasts and the collider count see; the rigidbody is what makes the box
  // fall.
  o->AddComponent<BoxCollider>();
  o->AddComponent<Rigidbody>();
  return o;
}

// Records the live state, lets a sandbox disturb its own copy of each part inside the inner block,
// then compares after the block has destroyed it.
TEST(Sandbox, PutsTheGameBackAsItWas) {
  Time::Reset();
  Log::SetEnabled(true);
  // Stays open across the sandbox, so a line that leaked out would be caught here.
  Log::Capture log;
  Scene game;
  SceneObject* live = FallingBox(game, 10);
  PhysicsSystem::Get().Step(0.1f);  // the live box is in the live world
  const Vector3 livePosition = live->transform().position();
  const size_t liveColliders = PhysicsSystem::Get().world().colliderCount();
  Time::BeginFrame(0.25f);
  Random::Seed(42);
  // One draw past the seed, so that merely seeding with 42 again would not pass for restoring the
  // sequence.
  Random::Value();
  const std::string randomBefore = Random::SaveState();
  const Time::Saved clock = Time::Save();

  {
    // The second argument is the time at which the sandbox's clock starts.
    Sandbox box(5, 100);
    EXPECT_EQ(&Scene::Current(), &box.scene());
    EXPECT_EQ(Time::GetTime(), 100);
    EXPECT_EQ(PhysicsSystem::Get().world().colliderCount(), 0u) << "the live world's colliders leaked in";
    RaycastHit hit;
    // The ray drops from y = 20 through x = z = 0, the column the live box falls in.
    EXPECT_FALSE(Physics::Raycast({{0, 20, 0}, {0, -1, 0}}, hit)) << "the live box is seen from the sandbox";
    FallingBox(box.scene(), 3);
    for (int i = 0; i < 30; ++i) box.Step(1.0f / 30);
    // Thirty steps of 1/30 s add one second to 100; the tolerance covers rounding in the float
    // step.
    EXPECT_NEAR(Time::GetTime(), 101, 1e-6);
    Random::Value();
    Log::Write("a line from inside");
    RaycastHit inside;
    EXPECT_TRUE(Physics::Raycast({{0, 20, 0}, {0, -1, 0}}, inside)) << "the sandbox's own box";
  }

  EXPECT_EQ(&Scene::Current(), &game);
  EXPECT_EQ(Random::SaveState(), randomBefore);
  EXPECT_EQ(Time::GetTime(), clock.time);
  EXPECT_EQ(Time::FrameCount(), clock.frames);
  EXPECT_EQ(Time::DeltaTime(), clock.delta);
  EXPECT_FALSE(log.Contains("a line from inside"));
  Log::Write("a line after");
  EXPECT_TRUE(log.Contains("a line after")) << "the log stays muted";
  EXPECT_EQ(PhysicsSystem::Get().world().colliderCount(), liveColliders);
  EXPECT_EQ(live->transform().position(), livePosition) << "the sandbox's steps moved the live box";
  // Matching positions alone would not show that the live world still simulates, so it takes one
  // more step.
  PhysicsSystem::Get().Step(0.1f);
  EXPECT_LT(live->transform().position().y, livePosition.y) << "the live box no longer falls";
  Log::SetEnabled(false);
}

TEST(Sandbox, TheSameSeedRunsTheSameWorld) {
  auto run = [] {
    Sandbox box(9);
    SceneObject* b = FallingBox(box.scene(), 3);
    // The sideways push is drawn inside the sandbox, so the final position depends on the
    // sandbox's seed.
    b->GetComponent<Rigidbody>()->AddForce({Random::Range(-1.0f, 1.0f), 0, 1}, Rigidbody::ForceMode::Impulse);
    for (int i = 0; i < 20; ++i) box.Step(1.0f / 30);
    // Returned by value, since the box goes away with its sandbox.
    return b->transform().position();
  };
  Random::Seed(1);
  const Vector3 first = run();
  Random::Value();  // the game's sequence moves on between the two
  EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace sp
