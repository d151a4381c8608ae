/*
 * Checks what a modifier does to a label's mesh, painting a two-colour gradient over the glyph
 * corners and shaking them at random. The first tests pass a copy of a handmade mesh through
 * ModifyMesh and compare it with the kept original. The label tests run whole frames instead and
 * read the text's mesh and rebuild counter, because there the modifier works when the label builds
 * its mesh. Both kinds rely on six vertices per glyph in a fixed corner order, and the random
 * generator is seeded before each test so that a run can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "input_text/TextModifier.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sp {
namespace {

// `count` glyphs of one unit square each, in the label's corner order (top-left, top-right,
// bottom-right, bottom-right, bottom-left, top-left), with the label's own colour.
std::vector<UIVertex> Glyphs(int count, Color32 color) {
  std::vector<UIVertex> v;
  for (int g = 0; g < count; ++g) {
    // Glyph 1 covers x from 2 to 3 and u from 0.1 to 0.2. Different places, different uv strips
    // and a depth other than zero make a swapped vertex or a changed z show up.
    const float x = 2.0f * g;
    const Vector3 tl{x, 1, 0.25f}, tr{x + 1, 1, 0.25f}, br{x + 1, 0, 0.25f}, bl{x, 0, 0.25f};
    const Vector2 uvTl{0.1f * g, 0}, uvTr{0.1f * g + 0.1f, 0}, uvBr{0.1f * g + 0.1f, 1}, uvBl{0.1f * g, 1};
    // Two triangles share a diagonal, so vertex 3 repeats vertex 2 and vertex 5 repeats vertex 0.
    for (auto [p, uv] : {std::pair{tl, uvTl}, {tr, uvTr}, {br, uvBr}, {br, uvBr}, {bl, uvBl}, {tl, uvTl}})
      v.push_back(UIVertex{p, color, uv, 0});
  }
  return v;
}

// Exact comparison is right even for the floats, since the vertices compared are either untouched
// or copies of each other.
bool Same(const UIVertex& a, const UIVertex& b) {
  return a.position == b.position && a.color == b.color && a.uv == b.uv && a.page == b.page;
}

const Color32 kLabelColour{51, 76, 102, 127};  // the label's own colour, half transparent

class TextModifierTest : public testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Random::Seed(7);
    label = scene.CreateObject("Label");
    modifier = label->AddComponent<TextModifier>();
  }
  void Frame() {
    Time::BeginFrame(1.0f / 30);
    scene.Tick();
  }
  Scene scene;
  SceneObject* label = nullptr;
  TextModifier* modifier = nullptr;
};

TEST_F(TextModifierTest, WithBothEffectsOffTheMeshLeavesAsItCame) {
  const std::vector<UIVertex> before = Glyphs(3, kLabelColour);
  std::vector<UIVertex> v = before;
  modifier->ModifyMesh(v);
  ASSERT_EQ(v.size(), before.size());
  for (size_t i = 0; i < v.size(); ++i) EXPECT_TRUE(Same(v[i], before[i])) << i;
}

TEST_F(TextModifierTest, GradientPaintsTopAndBottomCornersOverTheLabelsColour) {
  struct Case {
    const char* label;
    Color top, bottom;
    Color32 top32, bottom32;
  };
  // A channel is clamped to 0..1, multiplied by 255 and cut to a whole number: 0.5 gives 127.5 and
  // so 127, 0.25 gives 63, and 0.999 gives 254.745 and so 254. The opacity comes from the gradient
  // as well, replacing the label's 127.
  const Case cases[] = {
      {"red over blue, fully opaque", Color::Red(), Color::Blue(), {255, 0, 0, 255}, {0, 0, 255, 255}},
      {"colours with their own opacity",
       {1, 0, 0, 0.5f},
       {0, 1, 0, 0.25f},
       {255, 0, 0, 127},
       {0, 255, 0, 63}},
      {"channels clamped, then truncated",
       {1.5f, -0.2f, 0.5f, 1},
       {0.999f, 0.001f, 2, -1},
       {255, 0, 127, 255},
       {254, 0, 255, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    modifier->Gradation = {true, c.top, c.bottom};
    const std::vector<UIVertex> before = Glyphs(2, kLabelColour);
    std::vector<UIVertex> v = before;
    modifier->ModifyMesh(v);
    for (size_t i = 0; i < v.size(); ++i) {
      // Within a glyph, vertices 0, 1 and 5 are top corners and 2, 3 and 4 are bottom ones; for
      // the second glyph the top ones are 6, 7 and 11.
      const bool top = i % 6 == 0 || i % 6 == 1 || i % 6 == 5;
      EXPECT_EQ(v[i].color, top ? c.top32 : c.bottom32) << i;
      EXPECT_EQ(v[i].position, before[i].position) << i;
    }
  }
}

TEST_F(TextModifierTest, JitterStaysWithinScaleAndKeepsBothTrianglesJoined) {
  const float scale = 2.5f;
  modifier->Gradation = {true, Color::Red(), Color::Blue()};
  modifier->Swing = {true, scale};
  const std::vector<UIVertex> before = Glyphs(40, kLabelColour);
  std::vector<UIVertex> v = before;
  modifier->ModifyMesh(v);
  ASSERT_EQ(v.size(), before.size());
  float largest = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const Vector3 d = v[i].position - before[i].position;
    // The limit holds for each axis on its own, so a corner may land anywhere in a square around
    // its place, not just in a circle.
    EXPECT_LE(std::fabs(d.x), scale) << i;
    EXPECT_LE(std::fabs(d.y), scale) << i;
    EXPECT_EQ(d.z, 0) << i;
    EXPECT_EQ(v[i].uv, before[i].uv) << i;
    largest = std::fmax(largest, std::fmax(std::fabs(d.x), std::fabs(d.y)));
    // The repeated corners must move with their originals. With offsets of their own, the two
    // triangles would come apart along the diagonal.
    if (i % 6 == 3) {
      EXPECT_TRUE(Same(v[i], v[i - 1])) << "vertex 3 of glyph " << i / 6;
    }
    if (i % 6 == 5) {
      EXPECT_TRUE(Same(v[i], v[i - 5])) << "vertex 5 of glyph " << i / 6;
    }
  }
  // 160 independent corners: they spread over most of the square.
  EXPECT_GT(largest, 0.8f * scale);
  // The copies carry the gradient's colours.
  EXPECT_EQ(v[5].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(v[3].color, (Color32{0, 0, 255, 255}));
}

TEST_F(TextModifierTest, AnInactiveModifierLeavesTheMeshUntouched) {
  modifier->Gradation = {true, Color::Red(), Color::Blue()};
  modifier->Swing = {true, 1};
  const std::vector<UIVertex> before = Glyphs(2, kLabelColour);
  // Each call starts from a fresh copy, so the second check can't inherit a change from the first.
  auto expectUntouched = [&] {
    std::vector<UIVertex> v = before;
    modifier->ModifyMesh(v);
    for (size_t i = 0; i < v.size(); ++i) EXPECT_TRUE(Same(v[i], before[i])) << i;
  };
  modifier->SetEnabled(false);
  expectUntouched();
  // The component is enabled again so that the next check depends on the inactive object alone.
  modifier->SetEnabled(true);
  label->SetActive(false);
  expectUntouched();
}

// ---- on a label ----

class TextModifierLabelTest : public TextModifierTest {
 protected:
  void SetUp() override {
    // The label pointer is null until the base SetUp has run.
    TextModifierTest::SetUp();  // the modifier comes first, as content may list it
    label->AddComponent<RectTransform>()->sizeDelta = {400, 100};
    text = label->AddComponent<Text>();
    text->SetText("SWING");
  }
  // One frame, then the mesh as the UI pass would take it.
  const std::vector<UIVertex>& FrameAndMesh() {
    Frame();
    return text->mesh();
  }
  Text* text = nullptr;
};

TEST_F(TextModifierLabelTest, SwingRebuildsEveryFrameEvenAtScaleZero) {
  modifier->Swing = {true, 0};
  // This has to be a copy, because FrameAndMesh returns a reference to the label's own mesh, which
  // later frames rebuild.
  const std::vector<UIVertex> first = FrameAndMesh();
  ASSERT_EQ(first.size(), 5u * 6);
  const uint64_t builds = text->rebuildCount();
  for (int i = 1; i <= 3; ++i) {
    const std::vector<UIVertex>& now = FrameAndMesh();
    // At scale zero the positions don't change, so the counter is what shows that a rebuild took
    // place. It was read after the first frame, which leaves the first build out.
    EXPECT_EQ(text->rebuildCount(), builds + i);
    ASSERT_EQ(now.size(), first.size());
    for (size_t k = 0; k < now.size(); ++k) EXPECT_EQ(now[k].position, first[k].position) << k;
  }
}

TEST_F(TextModifierLabelTest, GradientAloneFollowsTheLabelsOwnRebuilds) {
  modifier->Gradation = {true, Color::Red(), Color::Blue()};
  FrameAndMesh();
  const uint64_t builds = text->rebuildCount();
  FrameAndMesh();
  FrameAndMesh();
  // The first frame built the mesh, and two more frames with nothing changed add no build.
  EXPECT_EQ(text->rebuildCount(), builds);
  text->SetText("GRADIENT");
  const std::vector<UIVertex>& mesh = FrameAndMesh();
  // The new text costs one rebuild, and the gradient is painted again on all 48 vertices of its
  // eight glyphs.
  EXPECT_EQ(text->rebuildCount(), builds + 1);
  ASSERT_EQ(mesh.size(), 8u * 6);
  for (size_t i = 0; i < mesh.size(); ++i) {
    const bool top = i % 6 == 0 || i % 6 == 1 || i % 6 == 5;
    EXPECT_EQ(mesh[i].color, top ? (Color32{255, 0, 0, 255}) : (Color32{0, 0, 255, 255})) << i;
  }
}

}  // namespace
}  // namespace sp
