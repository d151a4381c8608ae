/*
 * Checks particle effects at three levels: a bare ParticleSim stepped by hand, ParticleSystem
 * components on scene objects, and the screen quads that ScenePass builds from them. The bare
 * tests call Play first and then hand the same settings to each Step, so time moves only as far as
 * the test steps it. The component tests set their fields before Play, because a burst is born
 * with the settings of that moment.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSim.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ScenePass.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

constexpr float kDt = 1.0f / 30;

TEST(ParticleSim, StaysAliveUntilItsLastParticleDies) {
  // The lifetimes are random, so a fixed seed gives the same particles on every run.
  Random::Seed(7);
  ParticleSettings s;
  s.duration = 0.1f;  // emission over long before the particles are
  s.burst = 12;
  s.lifetime = 1.5f;
  s.lifetimeRandom = 0.6f;
  ParticleSim sim;
  sim.Play(s, {});
  // Read between Play and the first Step: the burst is already born when Play returns, and the
  // longest drawn lifetime decides when the sim must end.
  float longest = 0;
  for (const auto& p : sim.particles()) longest = std::max(longest, p.lifetime);
  ASSERT_GT(longest, 0.6f);

  float t = 0;
  // The limit of 5 seconds ends the loop if the sim never dies; the check after it then fails
  // instead of the test hanging.
  while (sim.alive() && t < 5) {
    EXPECT_TRUE(!sim.particles().empty() || sim.emitting());
    sim.Step(s, kDt, {});
    t += kDt;
  }
  EXPECT_FALSE(sim.alive());
  // Time moves in whole steps, so the end shows at the first step at or past the longest life: a
  // life of 1.21 s ends at step 37, t = 1.233. The 1e-4 takes up the rounding of the summed steps.
  EXPECT_GE(t, longest - 1e-4f) << "not before the longest-lived particle is gone";
  EXPECT_LT(t, longest + kDt + 1e-4f) << "and not after";
}

TEST(ParticleSim, EmitsByBurstAndRateWithinTheDuration) {
  struct Case {
    const char* label;
    int burst;
    float rate, duration;
    bool loop;
    float runFor;
    size_t born;  // particles born in that time (they live longer than the run)
  };
  // Burst and rate add up: 5 + 20 * 0.5 = 15. The loop bursts at 0, 0.5 and 1.0 within its 1.2
  // seconds, so 3 * 4 = 12.
  const Case cases[] = {
      {"a burst only", 8, 0, 1, false, 2, 8},
      {"a rate only, stops with the duration", 0, 10, 1, false, 2, 10},
      {"burst and rate", 5, 20, 0.5f, false, 1, 15},
      {"a loop bursts again every duration", 4, 0, 0.5f, true, 1.2f, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ParticleSettings s;
    s.burst = c.burst;
    s.rate = c.rate;
    s.duration = c.duration;
    s.loop = c.loop;
    s.lifetime = 100;
    ParticleSim sim;
    sim.Play(s, {});
    // The margin keeps rounding in the summed t from adding a step: a run of 1.2 is 12 steps.
    for (float t = 0; t < c.runFor - 1e-4f; t += 0.1f) sim.Step(s, 0.1f, {});
    EXPECT_EQ(sim.particles().size(), c.born);
    // Each run is longer than its duration, so only a loop can still be emitting.
    EXPECT_EQ(sim.emitting(), c.loop);
  }
}

TEST(ParticleSim, ColourSizeAndMotionFollowTheSettings) {
  ParticleSettings s;
  s.burst = 1;
  s.spread = 0;  // straight along the axis
  s.axis = {0, 0, 1};
  s.startSpeed = 4;
  s.gravity = 10;
  s.lifetime = 2;
  s.startSize = 1;
  s.endSize = 0.5f;
  s.startColor = Color(1, 0, 0, 1);
  s.endColor = Color(0, 0, 1, 0);
  ParticleSim sim;
  Emitter at{{1, 2, 3}, Quaternion::Euler(0, 90, 0), 1};  // the axis turns to world +x
  sim.Play(s, at);
  // Ten steps make one second, half of the lifetime of 2: the size is midway between 1 and 0.5,
  // and the red, blue and alpha channels are midway between 0 and 1.
  for (int i = 0; i < 10; ++i) sim.Step(s, 0.1f, at);
  ASSERT_EQ(sim.particles().size(), 1u);
  const auto& p = sim.particles()[0];
  EXPECT_NEAR(p.position.x, 1 + 4, 1e-3f);
  EXPECT_NEAR(p.velocity.y, -10, 1e-3f) << "a second of gravity";
  // Only the direction is checked, since the exact drop depends on whether a step moves the
  // particle before or after it changes the velocity.
  EXPECT_LT(p.position.y, 2) << "falling";
  EXPECT_NEAR(ParticleSim::SizeOf(s, p), 0.75f, 1e-4f) << "half way through its life";
  Color c = ParticleSim::ColorOf(s, p);
  EXPECT_NEAR(c.r, 0.5f, 1e-4f);
  EXPECT_NEAR(c.b, 0.5f, 1e-4f);
  EXPECT_NEAR(c.a, 0.5f, 1e-4f);
}

class ParticleSystemTest : public testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void Frame() { FrameLoop::RunFrame(scene, kDt); }
  // Returns a system that holds no particles yet. The caller changes what it needs and then calls
  // Play.
  ParticleSystem* Add(const char* name, SceneObject* parent) {
    auto* ps = scene.CreateObject(name, parent)->AddComponent<ParticleSystem>();
    ps->Clear();  // played on awake; each test plays what it needs
    ps->duration = 0.1f;
    ps->lifetime = 0.5f;
    ps->burst = 3;
    return ps;
  }
  Scene scene;
};

TEST_F(ParticleSystemTest, StopLetsTheLivingParticlesRunOutAndChildrenCount) {
  ParticleSystem* parent = Add("Effect", nullptr);
  ParticleSystem* child = Add("Sparks", &parent->gameObject());
  // With no burst of its own the parent is kept alive only by its child, which tells
  // IsAlive(false) from IsAlive(true).
  parent->burst = 0;
  child->lifetime = 1;
  child->loop = true;
  parent->Play();  // plays the child too
  EXPECT_TRUE(child->isPlaying());
  Frame();
  parent->Stop();  // stops the child's loop too; its particles live on
  EXPECT_FALSE(child->isPlaying());
  EXPECT_FALSE(parent->IsAlive(false)) << "the parent alone has nothing left";
  EXPECT_TRUE(parent->IsAlive(true));
  int frames = 0;
  while (parent->IsAlive(true) && frames < 100) {
    EXPECT_FALSE(child->particles().empty());
    Frame();
    ++frames;
  }
  // One frame of the child's one second is spent before Stop, so about 29 frames are left, give or
  // take two.
  EXPECT_NEAR(frames * kDt, 1 - kDt, 2 * kDt) << "alive for the rest of the child's particles' life";
}

TEST_F(ParticleSystemTest, LocalEffectsMoveWithTheirObjectWorldEffectsStay) {
  ParticleSystem* local = Add("Local", nullptr);
  ParticleSystem* world = Add("World", nullptr);
  for (ParticleSystem* ps : {local, world}) {
    // Without a start speed the particle does not fly off by itself, so its place shows which
    // space it is kept in.
    ps->startSpeed = 0;
    ps->burst = 1;
    ps->lifetime = 10;
    ps->Play();
  }
  // The first Play ran before this switch, so the system is cleared and played again to get a
  // particle born in local space.
  local->worldSpace = false;
  local->Clear();
  local->Play();
  local->transform().SetPosition({5, 0, 0});
  world->transform().SetPosition({5, 0, 0});
  Frame();
  EXPECT_TRUE(local->WorldPosition(local->particles()[0]) == Vector3(5, 0, 0));
  EXPECT_TRUE(world->WorldPosition(world->particles()[0]) == Vector3(0, 0, 0));
  EXPECT_TRUE(local->bounds().Contains({5, 0, 0}));
}

// On the canvas a spot is a square quad over the whole soft texture; a flake (confetti) is a
// narrower strip of one flat colour whose height swings as it turns.
TEST_F(ParticleSystemTest, SpotsAndFlakesOnTheCanvas) {
  struct Case {
    ParticleShape shape;
    float minAspect, maxAspect;
    bool solid;
  };
  for (const Case& c :
       {Case{ParticleShape::Spot, 1, 1, false}, Case{ParticleShape::Flake, 0.1f, 0.56f, true}}) {
    ParticleSystem* ps = Add("Effect", nullptr);
    ps->ui = true;
    ps->shape = c.shape;
    ps->startSize = ps->endSize = 20;
    ps->spin = 720;
    ps->Play();
    float lowest = 1e9f, highest = 0;
    for (int f = 0; f < 10; ++f) {
      std::vector<ScreenVertex> quads;
      ScenePass::AppendScreenParticles(*ps, quads);
      // Three particles of two triangles each make 18 vertices. The indexing below relies on this,
      // hence the assert.
      ASSERT_EQ(quads.size(), 3u * 6);
      for (size_t q = 0; q < quads.size(); q += 6) {
        // Corners 0, 1 and 2 of a quad: the bottom edge is the width, the right edge the height.
        auto edge = [&](size_t a, size_t b) {
          // Lengths rather than coordinates, so that the turning of a quad does not matter.
          return std::hypot(quads[q + a].x - quads[q + b].x, quads[q + a].y - quads[q + b].y);
        };
        // The width stays at 20, so the ratio follows the height alone: 0.56 is a height of 11.2.
        float aspect = edge(1, 2) / edge(0, 1);
        lowest = std::min(lowest, aspect);
        highest = std::max(highest, aspect);
        EXPECT_NEAR(edge(0, 1), 20, 1e-3f);
        for (size_t k = q; k < q + 6; ++k) {
          if (c.solid) {
            // All the corners read the middle of the texture, so its soft edge cannot show on a
            // flake.
            EXPECT_TRUE(quads[k].u == 0.5f && quads[k].v == 0.5f);
          }
        }
        if (!c.solid) {
          EXPECT_TRUE(quads[q].u == 0 && quads[q + 2].u == 1);
        }
      }
      // Steps this system alone, without a scene frame. Ten steps take a third of a second, within
      // the lifetime of 0.5, so the three particles are there each time.
      ps->Simulate(kDt);
    }
    EXPECT_GE(lowest, c.minAspect - 1e-4f);
    EXPECT_LE(highest, c.maxAspect + 1e-4f);
    if (c.solid) {
      EXPECT_GT(highest - lowest, 0.1f) << "a flake tumbles";
    }
    scene.DestroyImmediate(&ps->gameObject());
  }
}

}  // namespace
}  // namespace sp
