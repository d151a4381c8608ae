// Labels as components: when the mesh is rebuilt, and what mesh effects do to it.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/core/Time.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/MeshEffect.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

namespace sp {
namespace {

// Paints every vertex green and counts its calls, as a text effect would.
class PaintGreen : public MeshEffect {
  SP_COMPONENT(PaintGreen)
 public:
  int calls = 0;
  void ModifyMesh(std::vector<UIVertex>& vertices) override {
    ++calls;
    // The call is counted before this check, so a call that reaches a disabled effect would raise
    // the count but leave the vertices as they are.
    if (!IsActive()) return;
    for (UIVertex& v : vertices) v.color = {0, 255, 0, 255};
  }
};

class TextComponentTest : public testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    FontLibrary::Instance().SetLanguage(FontLanguage::Japanese);
    // Skipping here ends SetUp with canvas, label and text still null. The test framework then
    // leaves the test body out, so nothing dereferences them.
    if (!FontLibrary::Instance().PrimaryFace(false))
      GTEST_SKIP() << "the Noto Sans CJK fonts are not installed";
    canvas = uitest::MakeCanvas(scene);
    label = uitest::MakeElement(scene, canvas, "Label", {0, 0}, {600, 100});
    text = label->AddComponent<Text>();
    text->SetText("Score");
  }
  Scene scene;
  SceneObject* canvas = nullptr;
  SceneObject* label = nullptr;
  Text* text = nullptr;
};

TEST_F(TextComponentTest, RebuildsOnlyWhenSomethingChanged) {
  // The count must be exactly 1 after this call, so the SetText in SetUp may not have built a mesh
  // of its own as well.
  text->mesh();
  ASSERT_EQ(text->rebuildCount(), 1u);
  text->mesh();
  EXPECT_EQ(text->rebuildCount(), 1u) << "an unchanged label reuses its mesh";

  // The steps run in order on one label and build on each other: "same text" has to come while the
  // label still reads "Score", and the red set by the third step lasts until the check after the
  // loop.
  struct Step {
    const char* what;
    std::function<void()> change;
    bool rebuilds;
  };
  auto* rt = label->GetComponent<RectTransform>();
  const Step steps[] = {
      {"same text", [&] { text->SetText("Score"); }, false},
      {"new text", [&] { text->SetText("Score 10"); }, true},
      {"colour", [&] { text->SetColor(Color::Red()); }, true},
      {"font size", [&] { text->SetFontSize(30); }, true},
      {"marked dirty", [&] { text->SetVerticesDirty(); }, true},
      {"rectangle size",
       [&] {
         // The size is assigned directly, with no call on the label to mark it dirty, so mesh()
         // has to notice the new rectangle by itself.
         rt->sizeDelta = {500, 100};
       },
       true},
      {"moved only",
       [&] {
         // Vertices are in the label's local space, so moving the label leaves them valid and no
         // rebuild is due.
         label->transform().SetLocalPosition({50, 20, 0});
       },
       false},
      {"language", [&] { FontLibrary::Instance().SetLanguage(FontLanguage::ChineseSimplified); }, true},
  };
  for (const Step& s : steps) {
    // Taking the difference from here charges a step with its own rebuilds, whether they happen in
    // the change or in mesh(), and a double rebuild fails as well.
    uint64_t before = text->rebuildCount();
    s.change();
    text->mesh();
    EXPECT_EQ(text->rebuildCount() - before, s.rebuilds ? 1u : 0u) << s.what;
  }
  EXPECT_EQ(text->mesh()[0].color, (Color32{255, 0, 0, 255}));
  // The font library is shared by the whole process, so the language switched by the last step is
  // put back before other tests run.
  FontLibrary::Instance().SetLanguage(FontLanguage::Japanese);
}

TEST_F(TextComponentTest, MeshEffectsRewriteEachRebuildAndLetGoWhenDisabled) {
  // The effect is added before the first mesh(), so a single build covers both the text and the
  // effect, which is why one call is expected below.
  auto* effect = label->AddComponent<PaintGreen>();
  const auto& mesh = text->mesh();
  ASSERT_EQ(mesh.size(), 30u);  // five glyphs
  EXPECT_EQ(mesh[0].color, (Color32{0, 255, 0, 255}));
  EXPECT_EQ(effect->calls, 1);

  text->mesh();
  EXPECT_EQ(effect->calls, 1) << "no rebuild, no call";

  effect->SetEnabled(false);
  // The effect painted over the vertex colours in place, so white can come back only if the
  // vertices are generated again from the label's own colour.
  EXPECT_EQ(text->mesh()[0].color, (Color32{255, 255, 255, 255}))
      << "disabling the effect rebuilds without it";
  effect->SetEnabled(true);
  EXPECT_EQ(text->mesh()[0].color, (Color32{0, 255, 0, 255}));
}

TEST_F(TextComponentTest, OutlinePutsFourOffsetCopiesUnderTheText) {
  text->SetColor(Color(1, 1, 1, 0.5f));
  // This is a copy, not a reference, because the positions without an outline are still compared
  // after later calls to mesh() have rebuilt it.
  const std::vector<UIVertex> plain = text->mesh();
  auto* outline = label->AddComponent<Outline>();
  outline->effectColor = Color(0, 0, 0, 1);
  outline->effectDistance = {5, 5};
  const auto& mesh = text->mesh();
  size_t n = plain.size();
  // Four copies plus the text make five blocks of n vertices. "Score" gives n = 30, so the mesh
  // has 150, with copy k starting at k * 30 and the text itself at 120.
  ASSERT_EQ(mesh.size(), 5 * n);
  const Vector2 offsets[4] = {{5, 5}, {5, -5}, {-5, 5}, {-5, -5}};
  for (int k = 0; k < 4; ++k)
    for (size_t i = 0; i < n; ++i) {
      const UIVertex& v = mesh[k * n + i];
      EXPECT_FLOAT_EQ(v.position.x, plain[i].position.x + offsets[k].x);
      EXPECT_FLOAT_EQ(v.position.y, plain[i].position.y + offsets[k].y);
      // The outline's own alpha is full, and the label's 0.5 brings it down to 127.
      EXPECT_EQ(v.color, (Color32{0, 0, 0, 127})) << "the outline fades with the label";
    }
  for (size_t i = 0; i < n; ++i)
    EXPECT_EQ(mesh[4 * n + i].position, plain[i].position) << "the text itself is last";

  // Its settings are plain fields; changing them still rebuilds.
  outline->effectDistance = {2, 2};
  // Vertex 0 belongs to the first copy, whose offset is plus the distance on both axes, hence x +
  // 2.
  EXPECT_FLOAT_EQ(text->mesh()[0].position.x, plain[0].position.x + 2);
  scene.DestroyImmediate(outline);
  EXPECT_EQ(text->mesh().size(), n);
}

TEST_F(TextComponentTest, RastersSharpUnderACanvasScale) {
  // The same label on a screen twice the reference size keeps its local layout.
  const auto& mesh = text->mesh();
  // Vertices 0 and 1 are the top left and top right corners of the first glyph, so this is its
  // width. It is stored as a number because the rebuild below replaces the vertices.
  float w1 = mesh[1].position.x - mesh[0].position.x;
  canvas->transform().SetLocalScale({2, 2, 1});
  uint64_t before = text->rebuildCount();
  const auto& again = text->mesh();
  EXPECT_EQ(text->rebuildCount(), before + 1) << "a new raster size";
  // Doubling the canvas scale must not double the local width. The 8 percent leaves room for small
  // differences between glyphs rastered at two sizes.
  EXPECT_NEAR(again[1].position.x - again[0].position.x, w1, w1 * 0.08f);
}

// Best fit lays a label out at the largest size from its maximum down that fits its box, never
// breaking a word; what fits at the maximum keeps it, what fits nowhere gets the minimum.
TEST_F(TextComponentTest, BestFitShrinksTheTextIntoItsBoxInsteadOfWrapping) {
  label->GetComponent<RectTransform>()->sizeDelta = {200, 84};
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 12;
  text->resizeTextMaxSize = 56;
  struct Case {
    const char* text;
    int smallest, largest;  // the size it may be laid out at
  } cases[] = {
      {"0", 56, 56},
      {"1,000,250", 20, 55},
      {"2,147,483,647", 14, 40},
      {"one-single-word-far-too-long-for-any-size-of-the-box", 12, 12},
  };
  for (const Case& c : cases) {
    text->SetText(c.text);
    text->mesh();
    EXPECT_GE(text->laidOutFontSize(), c.smallest) << c.text;
    EXPECT_LE(text->laidOutFontSize(), c.largest) << c.text;
    // At the minimum size the text may still be too big for the box, so one line and staying
    // inside the box are not required of it.
    if (text->laidOutFontSize() == 12) continue;
    EXPECT_EQ(text->generator().lineCount(), 1) << c.text;
    const Rect box = text->meshRect();
    for (const PlacedGlyph& g : text->generator().glyphs()) {
      EXPECT_GE(g.quad.x, box.x - 0.5f) << c.text;
      EXPECT_LE(g.quad.x + g.quad.width, box.x + box.width + 0.5f) << c.text;
    }
  }
  text->resizeTextForBestFit = false;
  text->SetText("1,000,250");
  text->mesh();
  // Best fit may pick anything from 20 to 55 for this text, so an exact 40 shows that the label's
  // own font size is back in use.
  EXPECT_EQ(text->laidOutFontSize(), 40) << "without best fit the font size holds";
  EXPECT_EQ(text->generator().lineCount(), 1) << "a label 200 wide holds it at 40";
}

}  // namespace
}  // namespace sp
