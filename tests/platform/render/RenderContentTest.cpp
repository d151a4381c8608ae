// The render components as content files author them.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/content/Content.h"
#include "platform/content/Resources.h"
#include "platform/core/ContentError.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

TEST(RenderContent, EveryRenderComponentCanBeAuthored) {
  Resources::SetSearchPath({SP_TEST_ASSETS});
  // Templates parsed under another search path must not answer for this one.
  Content::ClearCache();
  Scene scene;
  SceneObject* root = scene.Instantiate("Render/Character");
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr) << "found by its tag";
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50);
  EXPECT_FLOAT_EQ(root->Child("Sun").Require<Light>().shadowStrength, 0.5f);
  EXPECT_NE(root->Child("Model").GetComponent<Animator>(), nullptr);
  auto& filter = root->Child("Model/Body").Require<MeshFilter>();
  EXPECT_EQ(filter.shape, MeshShape::Capsule);
  EXPECT_TRUE(filter.localBounds().center == Vector3(0, 0.1f, 0));
  // Renderer and filter sit on the same object: the filter holds the shape, the renderer the
  // material.
  auto& renderer = root->Child("Model/Body").Require<MeshRenderer>();
  EXPECT_FLOAT_EQ(renderer.material().color.b, 0.9f);
  auto& confetti = root->Child("Confetti").Require<ParticleSystem>();
  EXPECT_TRUE(confetti.ui);
  EXPECT_EQ(confetti.palette.size(), 2u);
  EXPECT_FALSE(confetti.IsAlive()) << "not played on awake";
  confetti.Play();
  // Play emits the burst itself, so the 40 particles are there before any frame has run.
  EXPECT_EQ(confetti.particles().size(), 40u);
}

// Two kinds of mistake are covered: a value that is not one of the shape names, and a field name
// that differs only in case from lifetime. Both must throw while parsing, since a silently ignored
// field would leave the default in place and hide the slip.
TEST(RenderContent, AMisspelledFieldIsAContentError) {
  EXPECT_THROW(Content::ParseText(R"({"object": {"name": "X", "components": [
      {"type": "MeshFilter", "shape": "Cube"}]}})",
                                  "Bad.json"),
               ContentError);
  EXPECT_THROW(Content::ParseText(R"({"object": {"name": "X", "components": [
      {"type": "ParticleSystem", "lifeTime": 2}]}})",
                                  "Bad.json"),
               ContentError);
}

// Starting without a window must succeed and the event pump must still answer true, so a main loop
// can run unchanged; only the calls that need pixels report false.
TEST(RenderContent, HeadlessDrawsNothingAndNeedsNoGl) {
  std::string error;
  Graphics::Options o;
  o.headless = true;
  ASSERT_TRUE(Graphics::Start(o, error)) << error;
  EXPECT_FALSE(Graphics::drawing());
  EXPECT_FALSE(Graphics::backend().drawsPixels());
  EXPECT_TRUE(Graphics::PumpEvents());
  EXPECT_FALSE(Graphics::SaveScreenshot(testing::TempDir() + "headless.png"));
  // Graphics is used through static calls, so its state would otherwise stay started for the tests
  // that follow.
  Graphics::Stop();
}

}  // namespace
}  // namespace sp
