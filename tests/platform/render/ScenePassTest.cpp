/*
 * Fills a Scene with mesh renderers, lights and particle systems, has ScenePass turn it into a
 * DrawList, and checks that list without drawing it. The fixture keeps one scene, camera, pass and
 * list; Add puts in a mesh and Build refills the list. Batches point by first and count into the
 * shared instance array, so the tests read instances through their batches when order matters.
 * Particles for the canvas take a separate path, through BuildScreenParticles into screen
 * vertices.
 */
#include <gtest/gtest.h>

#include "platform/content/Resources.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScenePass.h"
#include "platform/render/Shader.h"
#include "platform/scene/Scene.h"

namespace sp {
namespace {

class ScenePassTest : public testing::Test {
 protected:
  void SetUp() override {
    Resources::SetSearchPath({});
    // The camera looks along +z, so an object at z 0 is 10 units in front of it and a larger z is
    // farther away.
    camera.position = {0, 0, -10};
    camera.width = 540;
    camera.height = 960;
  }
  // The place is local: with a parent, its scale and position are applied on top.
  MeshRenderer* Add(Vector3 at, MeshShape shape = MeshShape::Box, const char* shader = "Shader/Lit",
                    SceneObject* parent = nullptr) {
    SceneObject* o = scene.CreateObject("Mesh", parent);
    o->transform().SetLocalPosition(at);
    o->AddComponent<MeshFilter>()->shape = shape;
    auto* r = o->AddComponent<MeshRenderer>();
    r->material().shader = shader;
    return r;
  }
  // Refills the same list on each call, so a reference from an earlier Build shows the newest
  // result. Read what you need before building again.
  const DrawList& Build(float time = 0) {
    pass.Build(scene, camera, Color::Black(), time, list);
    return list;
  }
  // Adds up instances rather than batches, because draws that share their state are merged into
  // one batch.
  static uint32_t Count(const std::vector<MeshBatch>& batches) {
    uint32_t n = 0;
    for (const MeshBatch& b : batches) n += b.count;
    return n;
  }

  Scene scene;
  CameraView camera;
  ScenePass pass;
  DrawList list;
};

TEST_F(ScenePassTest, DrawsOnlyWhatTheCameraSeesOfActiveEnabledRenderers) {
  Add({0, 0, 0});                     // seen
  Add({0, 0, -20});                   // behind the camera
  Add({200, 0, 0});                   // far off to the side
  Add({0, 0, 2000});                  // beyond the far plane
  Add({1, 0, 0})->SetEnabled(false);  // switched off
  Add({-1, 0, 0})->gameObject().SetActive(false);
  SceneObject* hidden = scene.CreateObject("Hidden");
  Add({0, 1, 0}, MeshShape::Box, "Shader/Lit", hidden);
  hidden->SetActive(false);  // the child is inactive in the hierarchy
  // A renderer without a MeshFilter has no shape to draw and must be passed over.
  scene.CreateObject("NoFilter")->AddComponent<MeshRenderer>();
  const DrawList& l = Build();
  EXPECT_EQ(Count(l.opaque), 1u);
  // Only the first four objects count as renderers; the disabled one, the two inactive ones and
  // the one without a filter are dropped before culling. Three of the four are out of view, which
  // leaves the single instance above.
  EXPECT_EQ(pass.stats().renderers, 4);
  EXPECT_EQ(pass.stats().culled, 3);
}

TEST_F(ScenePassTest, BatchesBySharedShaderMeshAndShadowCasting) {
  for (int i = 0; i < 10; ++i) Add({i * 0.1f, 0, 0});
  for (int i = 0; i < 5; ++i) Add({0, i * 0.1f, 0}, MeshShape::Sphere);
  for (int i = 0; i < 3; ++i) Add({0, 0, i * 0.1f}, MeshShape::Box, "Shader/Unlit");
  Add({0, -1, 0})->castShadows = false;
  const DrawList& l = Build();
  ASSERT_EQ(l.opaque.size(), 4u) << "lit boxes, lit boxes that cast no shadow, lit spheres, unlit boxes";
  // 10 lit boxes, 5 spheres, 3 unlit boxes and the one box without a shadow.
  EXPECT_EQ(l.instances.size(), 19u);
  // Each batch must begin where the one before it ended, starting at 0, so that a batch can be
  // drawn as one run of the instance array.
  uint32_t next = 0;
  for (const MeshBatch& b : l.opaque) {
    EXPECT_EQ(b.first, next) << "batches hold consecutive instances";
    next += b.count;
    // Comparing addresses works because Load hands back the same Shader for the same path.
    if (b.shader == &Shader::Load("Shader/Unlit")) {
      EXPECT_FALSE(b.castShadows) << "the unlit shader casts none";
    }
  }
}

TEST_F(ScenePassTest, TransparentDrawsComeFarToNearAfterTheOpaqueOnes) {
  // Added at depths 5, 1 and 9, so neither the scene's order nor its reverse would pass as sorted.
  Add({0, 0, 5}, MeshShape::Box, "Shader/Transparent")->material().color = Color(1, 0, 0, 0.5f);
  Add({0, 0, 1}, MeshShape::Box, "Shader/Transparent")->material().color = Color(0, 1, 0, 0.5f);
  Add({0, 0, 9}, MeshShape::Box, "Shader/Transparent")->material().color = Color(0, 0, 1, 0.5f);
  Add({0, 0, 3});
  const DrawList& l = Build();
  EXPECT_EQ(Count(l.opaque), 1u);
  ASSERT_EQ(Count(l.transparent), 3u);
  std::vector<float> depths;
  // Element 14 of the matrix is the z of its translation. Going through the batches gives the
  // order of drawing, however the three are grouped.
  for (const MeshBatch& b : l.transparent)
    for (uint32_t i = 0; i < b.count; ++i) depths.push_back(l.instances[b.first + i].model[14]);
  EXPECT_EQ(depths, (std::vector<float>{9, 5, 1}));
}

// Draws that sort alike keep the scene's order, so the picture does not hang on how a standard
// library's sort treats equals (the browser's and the desktop's differ).
TEST_F(ScenePassTest, DrawsThatSortAlikeKeepTheSceneOrder) {
  constexpr int kEach = 40;  // enough that a sort does not fall back to insertion sort
  // x rises with the order of creation while y and z stay the same, so x shows afterwards whether
  // equal draws kept their order.
  for (int i = 0; i < kEach; ++i) Add({-2 + i * 0.1f, 0, 0});
  for (int i = 0; i < kEach; ++i) Add({-2 + i * 0.1f, 1, 2}, MeshShape::Box, "Shader/Transparent");
  const DrawList& l = Build();
  for (const auto* batches : {&l.opaque, &l.transparent}) {
    // All forty share shader, mesh and state, so they must land in one batch; the comparison below
    // would miss a break between two batches.
    ASSERT_EQ(batches->size(), 1u);
    const MeshBatch& b = batches->front();
    ASSERT_EQ(b.count, static_cast<uint32_t>(kEach));
    for (uint32_t i = 1; i < b.count; ++i)
      EXPECT_LT(l.instances[b.first + i - 1].model[12], l.instances[b.first + i].model[12])
          << "instance " << i;
  }
}

TEST_F(ScenePassTest, InstancesCarryTheObjectMatrixSizedMeshAndMaterial) {
  SceneObject* parent = scene.CreateObject("Parent");
  parent->transform().SetPosition({1, 0, 0});
  // The parent's scale doubles the child's size, its offset and the mesh centre alike.
  parent->transform().SetLocalScale({2, 2, 2});
  MeshRenderer* r = Add({0, 1, 0}, MeshShape::Box, "Shader/Lit", parent);
  auto* f = r->gameObject().GetComponent<MeshFilter>();
  f->size = {1, 3, 1};
  f->center = {0, 0.5f, 0};
  r->material().color = Color(0.2f, 0.4f, 0.6f, 1);
  const DrawList& l = Build();
  ASSERT_EQ(l.instances.size(), 1u);
  const MeshInstance& m = l.instances[0];
  // Element 5 is the scale along y, elements 12 and 13 the x and y of the translation.
  EXPECT_FLOAT_EQ(m.model[5], 6) << "height 3 under a scale of 2";
  EXPECT_FLOAT_EQ(m.model[12], 1);
  EXPECT_FLOAT_EQ(m.model[13], 2 + 1) << "local y 1 and centre 0.5, both scaled by 2";
  EXPECT_FLOAT_EQ(m.color[1], 0.4f);
  // The bounds hold the same sized mesh in world space: (1, 3, 1) times 2.
  EXPECT_TRUE(r->bounds().size == Vector3(2, 6, 2)) << ToText(r->bounds().size);
}

TEST_F(ScenePassTest, AShaderChangeStartsTheDissolveClock) {
  MeshRenderer* r = Add({0, 0, 0});
  Build(1);
  r->material().shader = "Shader/Dissolve";
  Build(2.5f);
  // A later build must keep 2.5; taking the current time anew would give 3 and the dissolve would
  // never advance.
  Build(3);
  EXPECT_FLOAT_EQ(list.instances[0].params[0], 2.5f) << "the time the dissolve was first drawn";
  r->material().shader = "Shader/NoSuchShader";
  // Build must not throw over an unknown shader name, so one bad material cannot stop the whole
  // picture.
  Build(4);
  EXPECT_EQ(list.opaque[0].shader, &Shader::Load("Shader/Lit")) << "a missing shader draws with the default";
}

TEST_F(ScenePassTest, TheSceneLightAndItsShadowBoxGoWithTheList) {
  Add({0, 0, 0});
  // Checked before the next Build, because noLight refers to the shared list and would then show
  // the sun.
  const DrawList& noLight = Build();
  EXPECT_LT(noLight.light.direction.y, -0.5f) << "without a light the scene is lit from above";
  SceneObject* sun = scene.CreateObject("Sun");
  // A quarter turn about x tips the light's forward direction from +z to straight down.
  sun->transform().SetRotation(Quaternion::Euler(90, 0, 0));
  auto* light = sun->AddComponent<Light>();
  light->intensity = 2;
  const DrawList& l = Build();
  EXPECT_TRUE(l.light.direction == Vector3(0, -1, 0)) << ToText(l.light.direction);
  // The intensity is already multiplied into the colour, so a shader needs no separate factor.
  EXPECT_FLOAT_EQ(l.light.color.r, 2);
  ASSERT_TRUE(l.light.shadows);
  // The middle of the top face of the unit box at the origin; inside the map means each coordinate
  // lies between -1 and 1.
  Vector3 inMap = l.light.shadowViewProjection.MultiplyPoint({0, 0.5f, 0});
  EXPECT_LE(std::fabs(inMap.x), 1);
  EXPECT_LE(std::fabs(inMap.y), 1);
  EXPECT_LE(std::fabs(inMap.z), 1) << "the box's top is inside the shadow map";
  light->shadows = false;
  EXPECT_FALSE(Build().light.shadows);
}

TEST_F(ScenePassTest, UiParticlesGoToTheScreenPassOnly) {
  SceneObject* fx = scene.CreateObject("Fx");
  auto* world = fx->AddComponent<ParticleSystem>();
  world->burst = 4;
  // Clear drops what was played on awake, so the count below comes from this burst alone.
  world->Clear();
  world->Play();
  SceneObject* smoke = scene.CreateObject("Smoke");
  // For a ui system the position is taken as canvas coordinates, not as a place in the world.
  smoke->transform().SetPosition({300, 400, 0});
  auto* ui = smoke->AddComponent<ParticleSystem>();
  ui->ui = true;
  ui->burst = 3;
  ui->startSpeed = 0;
  ui->startSize = 10;
  ui->Clear();
  ui->Play();
  const DrawList& l = Build();
  EXPECT_EQ(l.particles.size(), 4u);
  ASSERT_EQ(l.particleBatches.size(), 1u);
  std::vector<ScreenVertex> screen;
  pass.BuildScreenParticles(scene, screen);
  ASSERT_EQ(screen.size(), 3u * 6);
  for (const ScreenVertex& v : screen) {
    // The particles do not move and are 10 wide. A turned quad reaches half its diagonal, about
    // 7.07, from the centre, which fits within 7.5.
    EXPECT_NEAR(v.x, 300, 5 * 1.5f);
    EXPECT_NEAR(v.y, 400, 5 * 1.5f);
  }
}

}  // namespace
}  // namespace sp
