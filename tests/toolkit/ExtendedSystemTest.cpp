// Display fitting and the measuring of objects with their children.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ToolkitTestScene.h"
#include "platform/app/Screen.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "toolkit/ExtendedSystem.h"

namespace sp::testing_toolkit {
namespace {

// Runs the display fitting and two ways of measuring an object with its children over tables of
// small scenes. A row builds its objects through the fixture, the measuring function gets the
// topmost one, and the result is compared axis by axis under the row's label. Mesh gives an object
// a size, and Rendered builds on it by adding a renderer and a place, since one measure reads
// meshes alone and the other asks for renderers. The screen is state outside the scene, so the
// fixture resets its size after each test.
void ExpectVectorNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& label) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << label;
}

// Hands back the object it was given, so that a row can go on to place, turn or hide it in the
// same expression.
SceneObject* Mesh(SceneObject* o, Vector3 size, Vector3 center = {}) {
  auto* m = o->AddComponent<MeshFilter>();
  m->size = size;
  m->center = center;
  return o;
}

class ExtendedSystemTest : public ToolkitTest {
 protected:
  void TearDown() override {
    // Without this a later test would start with the last size set here, such as 1280 by 2080.
    Screen::SetSize(1080, 1920);
    ToolkitTest::TearDown();
  }
};

// ---------------------------------------------------------------------------------------------
// AdjustDisplay

TEST_F(ExtendedSystemTest, AdjustDisplayFitsTheWidthOnlyForARelativelyTallerScreen) {
  // The screen and the reference are compared as height over width, each rounded to two decimals.
  // A larger value for the screen gives 0, which matches the width; an equal or smaller one gives
  // 1, which matches the height. 1536 by 2048 is 1.33 against 1.78, hence 1.
  struct Case {
    int width, height;
    Vector2 reference;
    float match;
  } cases[] = {
      {1080, 2340, {1080, 1920}, 0},                                 // 2.17 against 1.78
      {1080, 1920, {1080, 1920}, 1},                                 // equal
      {1080, 1921, {1080, 1920}, 1},                                 // 1.7787 rounds to 1.78 too
      {1080, 1928, {1080, 1920}, 0},                                 // 1.7852 rounds up to 1.79, not down
      {1440, 2560, {1080, 1920}, 1}, {1536, 2048, {1080, 1920}, 1},  // wider
      {1280, 2080, {1000, 1620}, 0},  // exactly 1.625: half away from zero gives 1.63 over 1.62
  };
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height);
    Screen::SetSize(c.width, c.height);
    // No row expects landscape or the match of 0.5 set below, so the checks pass only if the call
    // itself wrote both values.
    Screen::SetOrientation(Screen::Orientation::LandscapeLeft);
    SceneObject* canvas = Make("Canvas");
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = c.reference;
    scaler->matchWidthOrHeight = 0.5f;
    // Emptied after the setup, so that comparing the whole log proves the call wrote exactly one
    // line.
    log.Clear();
    ExtendedSystem::AdjustDisplay(*scaler);
    EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << label;
    EXPECT_EQ(Screen::orientation(), Screen::Orientation::Portrait) << label;
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"AdjustDisplay(Canvas)"}) << label;
    scene.DestroyImmediate(canvas);
  }
}

// ---------------------------------------------------------------------------------------------
// MeshBounds

TEST_F(ExtendedSystemTest, MeshBoundsMeasuresTurnedScaledSizesCentredAtTheOrigin) {
  // Rows leave their objects in the scene. They do not disturb each other, because the measure
  // covers only the returned object and what hangs below it.
  struct Case {
    const char* label;
    std::function<SceneObject*(ToolkitTest&)> build;
    Vector3 size;
    float tolerance;
  } cases[] = {
      {"no mesh", [](ToolkitTest& t) { return t.Make("Empty"); }, {0, 0, 0}, 0},
      {"2 × 1 × 1 turned 90 degrees about up",
       [](ToolkitTest& t) {
         SceneObject* o = Mesh(t.Make("Bar"), {2, 1, 1});
         // A quarter turn about up takes (2, 1, 1) to (1, 1, -2), and the measure drops the sign.
         o->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
         return o;
       },
       {1, 1, 2},
       1e-5f},
      {"2 × 1 × 1 turned 45 degrees: the turned size vector, not the room the box takes",
       [](ToolkitTest& t) {
         SceneObject* o = Mesh(t.Make("Bar"), {2, 1, 1});
         // The turned vector is (2 + 1, 1 - 2) × 0.7071 on x and z, so 2.1213 and, without its
         // sign, 0.7071. The room taken by the box would be 2.1213 on both axes.
         o->transform().SetLocalRotation(Quaternion::Euler(0, 45, 0));
         return o;
       },
       {2.1213203f, 1, 0.70710677f},
       1e-5f},
      {"a negative scale",
       [](ToolkitTest& t) {
         SceneObject* o = Mesh(t.Make("Flipped"), {1, 1, 1});
         o->transform().SetLocalScale({-2, 1, -3});
         return o;
       },
       {2, 1, 3},
       0},
      {"two meshes far apart: the largest size on each axis",
       [](ToolkitTest& t) {
         SceneObject* o = t.Make("Pair");
         Mesh(t.Make("Tall", o), {1, 3, 1})->transform().SetPosition({100, 0, 0});
         // Neither the distance between the two meshes nor this mesh's own centre may show in the
         // result: x comes from Wide, y from Tall, and z is 1 in both.
         Mesh(t.Make("Wide", o), {2, 1, 1}, {7, 7, 7})->transform().SetPosition({-50, 20, 0});
         return o;
       },
       {2, 3, 1},
       0},
      {"an inactive child is skipped",
       [](ToolkitTest& t) {
         SceneObject* o = Mesh(t.Make("Body"), {1, 2, 1});
         // Its 9 would win on every axis if it were counted.
         Mesh(t.Make("Hidden", o), {9, 9, 9})->SetActive(false);
         return o;
       },
       {1, 2, 1},
       0},
      {"the world scale of a scaled parent",
       [](ToolkitTest& t) {
         SceneObject* o = t.Make("Scaled");
         o->transform().SetLocalScale({2, 2, 2});
         // The child's own scale stays 1, so only the parent's 2 can turn (1, 2, 1) into (2, 4,
         // 2).
         Mesh(t.Make("Child", o), {1, 2, 1});
         return o;
       },
       {2, 4, 2},
       0},
  };
  for (const Case& c : cases) {
    const Bounds b = ExtendedSystem::MeshBounds(*c.build(*this));
    ExpectVectorNear(b.size, c.size, c.tolerance, c.label);
    ExpectVectorNear(b.center, Vector3::Zero(), 0, c.label);
  }
}

// The rig sizes capsule colliders by the measured size with strict comparisons in a fixed order
// (x > y makes X; then y > z makes Y; then z > x makes Z; else Y). The measures it is fed must
// come out exact, or equal sides would tip the choice.
TEST_F(ExtendedSystemTest, MeshBoundsGivesTheCapsuleAxisRuleExactSizes) {
  // Later checks overwrite earlier ones, so the last that holds decides. For (3, 2, 1), x > y sets
  // X, then y > z sets Y, and z > x fails: the answer is Y although x is the longest side.
  auto axis = [](Vector3 m) {
    char a = 'Y';
    if (m.x > m.y) a = 'X';
    if (m.y > m.z) a = 'Y';
    if (m.z > m.x) a = 'Z';
    return a;
  };
  struct Case {
    Vector3 parts[2];
    Vector3 parentScale;
    Vector3 size;
    char axis;
  } cases[] = {
      {{{1, 3, 1}, {1, 1, 2}}, {1, 1, 1}, {1, 3, 2}, 'Z'},
      {{{3, 2, 1}, {1, 1, 1}}, {1, 1, 1}, {3, 2, 1}, 'Y'},
      {{{2, 1, 3}, {2, 1, 1}}, {1, 1, 1}, {2, 1, 3}, 'Z'},
      {{{1, 1, 1}, {1, 1, 1}}, {1, 1, 1}, {1, 1, 1}, 'Y'},
      {{{0.5f, 0.5f, 0.5f}, {0.25f, 0.5f, 0.1f}}, {3, 3, 3}, {1.5f, 1.5f, 1.5f}, 'Y'},
      {{{0.5f, 1.5f, 1}, {0.1f, 0.1f, 0.1f}}, {2, 2, 2}, {1, 3, 2}, 'Z'},
  };
  for (const Case& c : cases) {
    SceneObject* o = Make("Character");
    o->transform().SetLocalScale(c.parentScale);
    Mesh(Make("Body", o), c.parts[0]);
    // The hat sits higher than the body, but only its size may count: (1, 3, 1) and (1, 1, 2) give
    // (1, 3, 2), with nothing added to y.
    Mesh(Make("Hat", o), c.parts[1])->transform().SetLocalPosition({0, 1, 0});
    const Vector3 m = ExtendedSystem::MeshBounds(*o).size;
    const std::string label = ToText(c.size);
    // Compared without a tolerance. With 1.5 on all sides the rule gives Y, but an x larger by one
    // rounding step would make it X, and such a z would make it Z.
    EXPECT_EQ(m.x, c.size.x) << label;
    EXPECT_EQ(m.y, c.size.y) << label;
    EXPECT_EQ(m.z, c.size.z) << label;
    EXPECT_EQ(axis(m), c.axis) << label;
    scene.DestroyImmediate(o);
  }
}

// ---------------------------------------------------------------------------------------------
// RendererBounds

SceneObject* Rendered(SceneObject* o, Vector3 position, Vector3 size) {
  // The renderer gets its extent from this mesh; one without a mesh counts as zero size, as the
  // NoMesh row shows.
  Mesh(o, size);
  o->AddComponent<MeshRenderer>();
  o->transform().SetPosition(position);
  return o;
}

// What is found is joined in order. A box that still has zero size is replaced by the next one,
// and after that each new box widens it, even one that is a mere point.
TEST_F(ExtendedSystemTest, RendererBoundsCoversMeshRenderersThenParticleSystems) {
  struct Case {
    const char* label;
    std::function<SceneObject*(ToolkitTest&)> build;
    Vector3 min, max;
  } cases[] = {
      {"no renderer",
       [](ToolkitTest& t) {
         // A mesh alone is enough for MeshBounds, but not here: without a renderer the result
         // stays empty at the origin.
         return Mesh(t.Make("Bare"), {1, 1, 1});
       },
       {0, 0, 0},
       {0, 0, 0}},
      {"two renderers far apart",
       [](ToolkitTest& t) {
         SceneObject* o = t.Make("Pair");
         Rendered(t.Make("A", o), {10, 0, 0}, {1, 1, 1});
         // On x the box runs from -10 - 1 to 10 + 0.5, on y from -0.5 to 2 + 1, and on z the
         // larger box sets -1 to 1.
         Rendered(t.Make("B", o), {-10, 2, 0}, {2, 2, 2});
         return o;
       },
       {-11, -0.5f, -1},
       {10.5f, 3, 1}},
      {"a first renderer of zero size is replaced, its place not included",
       [](ToolkitTest& t) {
         SceneObject* o = t.Make("Group");
         t.Make("NoMesh", o)->AddComponent<MeshRenderer>();
         // Far away on purpose: if this place were included, the box would reach to 100 on each
         // axis.
         o->Child("NoMesh").transform().SetPosition({100, 100, 100});
         Rendered(t.Make("Box", o), {0, 0, 0}, {1, 1, 1});
         return o;
       },
       {-0.5f, -0.5f, -0.5f},
       {0.5f, 0.5f, 0.5f}},
      {"a renderer on an inactive child is not counted",
       [](ToolkitTest& t) {
         SceneObject* o = Rendered(t.Make("Body"), {0, 0, 0}, {1, 1, 1});
         Rendered(t.Make("Hidden", o), {50, 0, 0}, {1, 1, 1})->SetActive(false);
         return o;
       },
       {-0.5f, -0.5f, -0.5f},
       {0.5f, 0.5f, 0.5f}},
      {"an idle particle system after the meshes adds its place",
       [](ToolkitTest& t) {
         SceneObject* o = t.Make("Torch");
         // The flame is made before the stick, so in child order its empty box would come first
         // and be replaced. The top of 5 comes out only when meshes are gathered before particle
         // systems.
         SceneObject* flame = t.Make("Flame", o);
         flame->SetActive(false);  // set up before its Awake, so that it does not play
         flame->AddComponent<ParticleSystem>()->playOnAwake = false;
         flame->SetActive(true);
         flame->transform().SetPosition({0, 5, 0});
         Rendered(t.Make("Stick", o), {0, 0, 0}, {1, 1, 1});
         return o;
       },
       {-0.5f, -0.5f, -0.5f},
       {0.5f, 5, 0.5f}},
  };
  for (const Case& c : cases) {
    const Bounds b = ExtendedSystem::RendererBounds(*c.build(*this));
    ExpectVectorNear(b.Min(), c.min, 1e-5f, c.label);
    ExpectVectorNear(b.Max(), c.max, 1e-5f, c.label);
  }
}

}  // namespace
}  // namespace sp::testing_toolkit
