// The UI drawn offscreen through the GL backend's screen pass, as a windowed frame draws it:
// properties of the picture, with a tolerance.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/content/Resources.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBatcher.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UIPass.h"

namespace sp {
namespace {

constexpr int kW = 320, kH = 160;

class UIRenderTest : public testing::Test {
 protected:
  // The order matters: the backend makes GL calls in Init, so the context has to exist first. The
  // canvas gets the size of the framebuffer, so one canvas unit is one pixel.
  void SetUp() override {
    gl = std::make_unique<uitest::GlTestContext>(kW, kH);
    if (!gl->ok()) GTEST_SKIP() << "no offscreen GL ES 3.0 context: " << gl->why();
    Resources::SetSearchPath({});
    backend = std::make_unique<GlBackend>();
    std::string error;
    ASSERT_TRUE(backend->Init(error)) << error;
    canvas = uitest::MakeCanvas(scene, kW, kH);
  }
  // This runs after a skipped SetUp too, when the backend is still null. Resetting an empty
  // pointer does nothing.
  void TearDown() override {
    UIPass::Uninstall();  // forgets the textures of this backend
    backend.reset();      // while the context is current
    gl.reset();
    FontLibrary::Instance().SetLanguage(FontLanguage::Japanese);
  }
  // Draws the scene's UI over black and reads it back.
  std::vector<uint8_t> Draw() {
    backend->BeginFrame(kW, kH, Color::Black());
    // The list is a member used again by the next Draw, so it is emptied before the scene is
    // batched into it.
    list.Clear();
    UIBatcher::Build(scene, list);
    UIPass::Draw(*backend, list);
    int w = 0, h = 0;
    EXPECT_TRUE(backend->ReadPixels(picture, w, h));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    // The caller gets a copy, while the member keeps the latest picture for Save. A test can
    // therefore hold an earlier result across another Draw.
    return picture;
  }
  // Writes the last picture as a PNG (for looking at a failure); returns the path.
  std::string Save(const std::string& name) const {
    std::string path = testing::TempDir() + name + ".png";
    Screenshot::WritePng(path, kW, kH, picture);
    return path;
  }
  // Four bytes per pixel, rows of kW pixels, with y counted upwards as on the canvas. Pixel (160,
  // 80) starts at (80 * 320 + 160) * 4 = 103040. The pointer is into px and is lost when px is
  // assigned again.
  static const uint8_t* At(const std::vector<uint8_t>& px, int x, int y) { return &px[(y * kW + x) * 4]; }
  // Pixels inside a screen rectangle for which `test` holds.
  template <typename F>
  static int Count(const std::vector<uint8_t>& px, const Rect& r, F test) {
    int n = 0;
    // Edges are cut to whole pixels and clipped to the picture, and the far edge is left out. A
    // rectangle from 10.6 with width 5 covers columns 10 to 14, and two rectangles that meet at an
    // edge do not count a pixel twice.
    for (int y = std::max(0, int(r.y)); y < std::min(kH, int(r.y + r.height)); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(kW, int(r.x + r.width)); ++x) n += test(At(px, x, y));
    return n;
  }
  // A glyph's quad moved to the screen (the label sits unscaled at the canvas centre).
  Rect OnScreen(const PlacedGlyph& g, SceneObject* label) const {
    Vector3 p = label->transform().TransformPoint({g.quad.x, g.quad.y, 0});
    return {p.x, p.y, g.quad.width, g.quad.height};
  }

  std::unique_ptr<uitest::GlTestContext> gl;
  std::unique_ptr<GlBackend> backend;
  Scene scene;
  SceneObject* canvas = nullptr;
  UIDrawList list;
  std::vector<uint8_t> picture;
};

TEST_F(UIRenderTest, JapaneseAndSimplifiedChineseDrawRealGlyphs) {
  struct Case {
    FontLanguage language;
    const char* text;
    const char* family;
  };
  const Case cases[] = {
      {FontLanguage::Japanese, "日本語", "Noto Sans CJK JP"},
      {FontLanguage::ChineseSimplified, "简体字", "Noto Sans CJK SC"},
  };
  SceneObject* label = uitest::MakeElement(scene, canvas, "Label", {0, 0}, {300, 120});
  auto* text = label->AddComponent<Text>();
  text->SetFontSize(64);
  for (const Case& c : cases) {
    // The language is switched before the check below, so the font looked for is the one for this
    // case.
    FontLibrary::Instance().SetLanguage(c.language);
    if (!FontLibrary::Instance().PrimaryFace(false))
      GTEST_SKIP() << "the Noto Sans CJK fonts are not installed";
    text->SetText(c.text);
    auto px = Draw();
    // Read after Draw(), because the new text is laid out as part of drawing and the test does not
    // call mesh() itself.
    const auto& glyphs = text->generator().glyphs();
    ASSERT_EQ(glyphs.size(), 3u) << c.text;
    for (const PlacedGlyph& g : glyphs) {
      SCOPED_TRACE(std::string(c.text) + " glyph " + ToText(static_cast<unsigned>(g.codePoint)));
      EXPECT_NE(g.glyphIndex, 0) << "a missing-glyph box";
      // Ink alone would not tell the regional fonts apart, since they share many characters, so
      // the face's family is compared as well.
      EXPECT_EQ(g.face->familyName(), c.family);
      Rect r = OnScreen(g, label);
      int ink = Count(px, r, [](const uint8_t* p) { return p[0] > 128; });
      // The bounds are loose on purpose. For a quad of 60 by 60, area 3600, the ink has to be
      // above 360 and below 3240 pixels.
      int area = static_cast<int>(r.width * r.height);
      EXPECT_GT(ink, area / 10) << "the glyph drew next to nothing; see " << Save("cjk");
      EXPECT_LT(ink, area * 9 / 10) << "a solid block, not a glyph; see " << Save("cjk");
    }
    // Nothing is drawn outside the text's own quads.
    int total = Count(px, {0, 0, kW, kH}, [](const uint8_t* p) { return p[0] > 128; });
    int inside = 0;
    // A pixel lying in two quads would be counted twice, so the equality below also needs the
    // quads not to share any ink.
    for (const PlacedGlyph& g : glyphs)
      inside += Count(px, OnScreen(g, label), [](const uint8_t* p) { return p[0] > 128; });
    EXPECT_EQ(total, inside);
  }
}

TEST_F(UIRenderTest, HalfFilledImageCoversHalfItsRectangle) {
  SceneObject* o = uitest::MakeElement(scene, canvas, "Gauge", {0, 0}, {100, 100});
  auto* image = o->AddComponent<Image>();
  image->SetColor(Color::Red());
  image->filled = true;
  image->SetFillAmount(0.5f);
  auto px = Draw();
  auto red = [](const uint8_t* p) { return p[0] > 200 && p[1] < 50; };
  // A square of 100 centred on a picture of 320 by 160 starts at 160 - 50 = 110 and 80 - 50 = 30.
  Rect box{110, 30, 100, 100};
  // Half of 100 by 100 is 5000 pixels. The tolerance of 150 is one and a half columns, enough for
  // a soft edge at the fill line.
  EXPECT_NEAR(Count(px, box, red), 5000, 150) << Save("fill");
  EXPECT_NEAR(Count(px, {110, 30, 50, 100}, red), 5000, 150) << "the left half";
  EXPECT_EQ(Count(px, {0, 0, kW, kH}, red), Count(px, box, red));
}

TEST_F(UIRenderTest, LaterSiblingsDrawOnTop) {
  SceneObject* a = uitest::MakeElement(scene, canvas, "Red", {-20, 0}, {100, 100});
  a->AddComponent<Image>()->SetColor(Color::Red());
  SceneObject* b = uitest::MakeElement(scene, canvas, "Blue", {20, 0}, {100, 100});
  b->AddComponent<Image>()->SetColor(Color::Blue());
  auto px = Draw();
  // Red covers columns 90 to 190 and blue 130 to 230, so the centre at 160 lies in both and shows
  // whichever was drawn last.
  const uint8_t* mid = At(px, kW / 2, kH / 2);
  EXPECT_GT(mid[2], 200);
  EXPECT_LT(mid[0], 50);
  b->SetAsFirstSibling();
  px = Draw();
  // The pointer is taken again because assigning px replaced the buffer it pointed into.
  mid = At(px, kW / 2, kH / 2);
  EXPECT_GT(mid[0], 200);
  EXPECT_LT(mid[2], 50);
  b->SetActive(false);
  px = Draw();
  // The whole picture is searched, since blue reaches past red on the right and would show there
  // even when drawn underneath.
  EXPECT_EQ(Count(px, {0, 0, kW, kH}, [](const uint8_t* p) { return p[2] > 200; }), 0)
      << "inactive: not drawn";
}

TEST_F(UIRenderTest, ColourTagsAndNewGlyphsShowOnScreen) {
  if (!FontLibrary::Instance().PrimaryFace(false))
    GTEST_SKIP() << "the Noto Sans CJK fonts are not installed";
  SceneObject* label = uitest::MakeElement(scene, canvas, "Label", {0, 0}, {300, 120});
  auto* text = label->AddComponent<Text>();
  text->SetFontSize(64);
  text->SetText("<color=#FF0000>H</color>W");
  auto px = Draw();
  const auto& g = text->generator().glyphs();
  ASSERT_EQ(g.size(), 2u);
  // The two tests leave a gap between them: a dim pixel at the edge of a glyph is neither red nor
  // white, so soft edges cannot upset the zero counts below.
  auto red = [](const uint8_t* p) { return p[0] > 150 && p[1] < 60 && p[2] < 60; };
  auto white = [](const uint8_t* p) { return p[0] > 150 && p[1] > 150 && p[2] > 150; };
  EXPECT_GT(Count(px, OnScreen(g[0], label), red), 50) << Save("tags");
  // No white in the quad of H and no red in that of W shows that the tag's colour ends exactly
  // where the tag does.
  EXPECT_EQ(Count(px, OnScreen(g[0], label), white), 0);
  EXPECT_GT(Count(px, OnScreen(g[1], label), white), 50);
  EXPECT_EQ(Count(px, OnScreen(g[1], label), red), 0);

  // Glyphs first seen now go into the atlas page already on the GPU: only their rows upload.
  text->SetText("ж∑");
  px = Draw();
  // If the new rows did not reach the texture, the quads would still be placed but would sample no
  // ink. Without a tag the glyphs are white again.
  for (const PlacedGlyph& q : text->generator().glyphs())
    EXPECT_GT(Count(px, OnScreen(q, label), white), 30) << Save("upload");
}

// A browser may take the GL context away and give it back with every object gone: after the
// backend's Restore the glyph pages and the sprite atlas are made again, and the same UI draws
// the same picture (not white blocks where the old textures were).
TEST_F(UIRenderTest, ARestoredContextDrawsTheSamePicture) {
  if (!FontLibrary::Instance().PrimaryFace(false))
    GTEST_SKIP() << "the Noto Sans CJK fonts are not installed";
  SceneObject* label = uitest::MakeElement(scene, canvas, "Label", {-40, 0}, {200, 120});
  auto* text = label->AddComponent<Text>();
  text->SetFontSize(56);
  text->SetText("Aa≥");
  SceneObject* badge = uitest::MakeElement(scene, canvas, "Badge", {110, 0}, {60, 60});
  badge->AddComponent<Image>()->SetColor(Color::Red());
  const std::vector<uint8_t> before = Draw();
  const uint64_t generation = backend->textureGeneration();
  std::string error;
  ASSERT_TRUE(backend->Restore(error)) << error;
  EXPECT_EQ(backend->textureGeneration(), generation + 1);
  const std::vector<uint8_t> after = Draw();
  int differ = 0;
  for (size_t i = 0; i < before.size(); ++i) differ += before[i] != after[i];
  EXPECT_EQ(differ, 0) << "see " << Save("restored");
}

}  // namespace
}  // namespace sp
