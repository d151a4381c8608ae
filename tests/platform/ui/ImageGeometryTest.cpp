// Image meshes: plain, sliced and filled quads.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageGeometry.h"
#include "platform/ui/SpriteAtlas.h"

namespace sp {
namespace {

// The area the triangles cover (they never overlap in these meshes).
float Area(const std::vector<UIVertex>& v) {
  float a = 0;
  // Written as i + 2 < size because size() - 2 would wrap around on an empty list. One or two
  // leftover vertices are ignored.
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vector3 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
    // Half the cross product of two edges. The absolute value makes the sum independent of
    // winding, so these tests do not notice a triangle facing the other way.
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

Rect Bounds(const std::vector<UIVertex>& v) {
  // Starts inside out so that the first vertex sets all four limits. An empty list would return a
  // negative width, so callers pass lists that have vertices.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& p : v) {
    x0 = std::min(x0, p.position.x);
    y0 = std::min(y0, p.position.y);
    x1 = std::max(x1, p.position.x);
    y1 = std::max(y1, p.position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Centred on the origin, so the pivot of a radial fill is (0, 0) and the sign of x tells left from
// right. Its area is 20000.
const Rect kRect{-100, -50, 200, 100};
const Color32 kWhite{255, 255, 255, 255};

// Origin 0 starts at the left or the bottom, origin 1 at the opposite side: Vertical 0.3 from
// origin 1 covers the top 30 units, from y 20 to 50. A radial amount is a share of the area, not a
// true angle. At 0.125 the fill is the triangle (0, 0), (0, -50), (-100, -50), whose area is 2500
// or an eighth of 20000, although that corner lies about 63 degrees from the downward direction,
// not 45.
TEST(ImageGeometryTest, FillAmountCoversItsShare) {
  struct Case {
    FillMethod method;
    float amount;
    int origin;
    Rect expectedBounds;  // width 0: do not check
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0.5f, 0, {-100, -50, 100, 100}},
      {FillMethod::Horizontal, 0.25f, 1, {50, -50, 50, 100}},
      {FillMethod::Vertical, 0.5f, 0, {-100, -50, 200, 50}},
      {FillMethod::Vertical, 0.3f, 1, {-100, 20, 200, 30}},
      {FillMethod::Radial360, 0.125f, 0, {-100, -50, 100, 50}},  // bottom centre to the bottom-left corner
      {FillMethod::Radial360, 0.25f, 0, {-100, -50, 100, 50}},   // on to the middle of the left edge
      {FillMethod::Radial360, 0.5f, 0, {-100, -50, 100, 100}},
      {FillMethod::Radial360, 0.75f, 0, {}},
      {FillMethod::Horizontal, 1.0f, 0, {-100, -50, 200, 100}},
  };
  SpriteFrame frame;
  for (const Case& c : cases) {
    std::vector<UIVertex> v;
    ImageGeometry::Filled(kRect, kWhite, frame, c.method, c.amount, c.origin, true, v);
    SCOPED_TRACE(ToText(c.method) + " " + ToText(c.amount));
    // Area and Bounds read the list as whole triangles, so this must hold before they are used.
    ASSERT_EQ(v.size() % 3, 0u);
    EXPECT_NEAR(Area(v), c.amount * kRect.width * kRect.height, 1.0f);
    if (c.expectedBounds.width > 0) {
      Rect b = Bounds(v);
      EXPECT_NEAR(b.x, c.expectedBounds.x, 1e-3f);
      EXPECT_NEAR(b.y, c.expectedBounds.y, 1e-3f);
      EXPECT_NEAR(b.width, c.expectedBounds.width, 1e-3f);
      EXPECT_NEAR(b.height, c.expectedBounds.height, 1e-3f);
    }
  }
  // An amount of zero must add no vertices at all, not triangles without area.
  std::vector<UIVertex> none;
  ImageGeometry::Filled(kRect, kWhite, frame, FillMethod::Radial360, 0, 0, true, none);
  EXPECT_TRUE(none.empty());
}

TEST(ImageGeometryTest, RadialFillTurnsTheWayItIsTold) {
  SpriteFrame frame;
  std::vector<UIVertex> cw, ccw;
  ImageGeometry::Filled(kRect, kWhite, frame, FillMethod::Radial360, 0.25f, 0, true, cw);
  ImageGeometry::Filled(kRect, kWhite, frame, FillMethod::Radial360, 0.25f, 0, false, ccw);
  // The clockwise quarter spans x from -100 to 0 and the other one 0 to 100, so the left limit
  // alone tells them apart.
  EXPECT_LT(Bounds(cw).x, 0 - 1) << "clockwise from the bottom goes left first";
  EXPECT_NEAR(Bounds(ccw).x, 0, 1e-3f) << "anticlockwise goes right";
}

TEST(ImageGeometryTest, SlicedKeepsTheCornersUnstretched) {
  const Sprite* s = SpriteAtlas::Instance().Find("RoundedRect");
  ASSERT_TRUE(s);
  std::vector<UIVertex> v;
  ImageGeometry::Sliced({0, 0, 600, 150}, kWhite, s->frame, v);
  // Three columns by three rows of quads, each made of two triangles with six vertices.
  ASSERT_EQ(v.size(), 9u * 6);
  // The bottom-left quad is the border's size, and samples exactly the sprite's corner.
  Rect corner = Bounds({v.begin(), v.begin() + 6});
  EXPECT_FLOAT_EQ(corner.width, s->frame.border.x);
  EXPECT_FLOAT_EQ(corner.height, s->frame.border.y);
  // Relies on the vertex order within a quad, where index 4 is the bottom-left corner. It takes
  // uvMax.y because v grows downwards in the atlas while the mesh's y grows upwards.
  const UIVertex& bl = v[4];
  EXPECT_FLOAT_EQ(bl.uv.x, s->frame.uvMin.x);
  EXPECT_FLOAT_EQ(bl.uv.y, s->frame.uvMax.y);
  EXPECT_NEAR(Area(v), 600 * 150, 0.5f);
  // Smaller than its borders, the image squeezes them.
  v.clear();
  ImageGeometry::Sliced({0, 0, 40, 40}, kWhite, s->frame, v);
  // Corners kept at full size would overlap here and push the sum above 1600, since Area counts
  // overlaps twice.
  EXPECT_NEAR(Area(v), 40 * 40, 0.01f);
}

TEST(ImageGeometryTest, ImageComponentDrawsItsSpriteOrPlainWhite) {
  Scene scene;
  SceneObject* canvas = uitest::MakeCanvas(scene);
  SceneObject* o = uitest::MakeElement(scene, canvas, "Gauge", {0, 0}, {200, 100});
  auto* image = o->AddComponent<Image>();
  image->SetColor(Color(1, 0, 0, 1));
  ASSERT_EQ(image->mesh().size(), 6u);
  EXPECT_EQ(image->mesh()[0].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(image->mesh()[0].uv, SpriteAtlas::Instance().white().frame.uvMin);

  image->filled = true;
  image->SetFillAmount(0.5f);
  EXPECT_NEAR(Area(image->mesh()), 100 * 100, 0.5f);
  // Amounts above 1 are clamped, so the getter returns 1 and not the value passed in.
  image->SetFillAmount(1.7f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);

  image->filled = false;
  image->SetSprite("Coin");
  const Sprite* coin = SpriteAtlas::Instance().Find("Coin");
  ASSERT_TRUE(coin);
  EXPECT_EQ(image->mesh()[0].uv, coin->frame.uvMin);

  // Opened before the sprite is set and still open when the mesh is read, so the message is caught
  // whichever of the two calls logs it.
  Log::Capture log;
  image->SetSprite("NoSuchSprite");
  EXPECT_EQ(image->mesh().size(), 6u) << "an unknown sprite draws plain white";
  EXPECT_TRUE(log.Contains("UI sprite not found: \"NoSuchSprite\""));
}

TEST(SpriteAtlasTest, EverySpriteIsPaintedInsideItsOwnPlace) {
  const SpriteAtlas& atlas = SpriteAtlas::Instance();
  for (const char* name :
       {"Circle",   "RoundedRect", "Coin", "Vibration", "VibrationOff", "Sound", "SoundOff", "Music",
        "MusicOff", "Ad",          "Play", "Arrow",     "Star",         "Heart", "Check",    "Cross",
        "Ring",     "Glow",        "Dot",  "Triangle",  "RoundedFrame", "Hand"}) {
    const Sprite* s = atlas.Find(name);
    ASSERT_TRUE(s) << name;
    int opaque = 0;
    for (int y = s->y; y < s->y + s->height; ++y)
      for (int x = s->x; x < s->x + s->width; ++x)
        opaque += atlas.pixels()[(y * SpriteAtlas::kWidth + x) * 4 + 3] > 128;
    // More than a twentieth of the sprite's pixels must be over half opaque: a 100 by 100 sprite
    // needs at least 501.
    EXPECT_GT(opaque, s->width * s->height / 20) << name << " is nearly empty";
    // The gap around it stays clear, so neighbours never bleed into each other.
    for (int x = s->x - 1; x <= s->x + s->width; ++x) {
      // Covers the rows just above and below the sprite, one pixel wider on both sides so that the
      // gap's corners are included. A sprite must therefore start at row 1 or later, or this index
      // would fall before the buffer.
      EXPECT_EQ(atlas.pixels()[((s->y - 1) * SpriteAtlas::kWidth + x) * 4 + 3], 0) << name;
      EXPECT_EQ(atlas.pixels()[((s->y + s->height) * SpriteAtlas::kWidth + x) * 4 + 3], 0) << name;
    }
  }
  // The circle is round: its corners are clear and its middle solid.
  const Sprite* c = atlas.Find("Circle");
  // Takes coordinates relative to the sprite's top-left pixel. Each pixel has four bytes, with
  // alpha last.
  auto alpha = [&](int x, int y) {
    return atlas.pixels()[((c->y + y) * SpriteAtlas::kWidth + c->x + x) * 4 + 3];
  };
  EXPECT_EQ(alpha(2, 2), 0);
  EXPECT_EQ(alpha(64, 64), 255);
}

}  // namespace
}  // namespace sp
