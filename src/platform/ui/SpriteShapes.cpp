/*
 * Paints the built-in shapes and keeps the one list of recipes. A recipe's paint function hands a
 * distance or alpha function to Fill or Shade, which sample it at each pixel centre and pass the
 * coverage to Blend, where the bytes are written.
 */
#include "platform/ui/SpriteShapes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sp {

namespace {

using namespace SpriteSdf;

const Color kWhite = Color::White();

// ---- the sprites ----
void PaintWhite(SpriteCanvas& c) {
  // Far enough inside that Fill's clamp gives every pixel full coverage.
  c.Fill([](Vector2) { return -10.0f; }, kWhite);
}
void PaintCircle(SpriteCanvas& c) {
  c.Fill([m = Mid(c)](Vector2 p) { return Circle(p, m, m.x - 1); }, kWhite);
}
void PaintRing(SpriteCanvas& c) {
  c.Fill([m = Mid(c)](Vector2 p) { return Ring(p, m, m.x - 8, 12); }, kWhite);
}
void PaintDot(SpriteCanvas& c) {
  c.Fill([m = Mid(c)](Vector2 p) { return Circle(p, m, m.x - 1); }, kWhite);
}
void PaintGlow(SpriteCanvas& c) {
  c.Shade(
      [m = Mid(c)](Vector2 p) {
        float t = std::clamp(1 - Length(p - m) / (m.x - 1), 0.0f, 1.0f);
        return t * t;
      },
      kWhite);
}
void PaintRoundedRect(SpriteCanvas& c) {
  // The corners end 31 pixels in (1 + 30), within the recipe's 40-pixel borders, so slicing never
  // stretches them.
  c.Fill([m = Mid(c)](Vector2 p) { return RoundedBox(p, m, m - Vector2{1, 1}, 30); }, kWhite);
}
void PaintRoundedFrame(SpriteCanvas& c) {
  // A band 4 pixels either side of the outline: its outer edge has half-size 63 and radius 30,
  // matching PaintRoundedRect.
  c.Fill([m = Mid(c)](Vector2 p) { return std::fabs(RoundedBox(p, m, m - Vector2{5, 5}, 26)) - 4; }, kWhite);
}
}  // namespace

void SpriteCanvas::Blend(int x, int y, Color c, float coverage) {
  if (coverage <= 0) return;
  uint8_t* px = p_ + static_cast<ptrdiff_t>(h_ - 1 - y) * stride_ + x * 4;  // row 0 is the top
  float sa = c.a * coverage, da = px[3] / 255.0f;
  float oa = sa + da * (1 - sa);
  auto ch = [&](int i, float s) {
    float d = px[i] / 255.0f;
    // Dividing by the resulting alpha keeps colour straight: white at half coverage over a clear
    // pixel stores 255 with alpha 128, not grey.
    float o = oa > 0 ? (s * sa + d * da * (1 - sa)) / oa : 0;
    px[i] = static_cast<uint8_t>(std::lround(std::clamp(o, 0.0f, 1.0f) * 255));
  };
  ch(0, c.r);
  ch(1, c.g);
  ch(2, c.b);
  px[3] = static_cast<uint8_t>(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255));
}

void SpriteCanvas::Fill(const std::function<float(Vector2)>& sdf, Color color) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) Blend(x, y, color, std::clamp(0.5f - sdf({x + 0.5f, y + 0.5f}), 0.0f, 1.0f));
}

void SpriteCanvas::Shade(const std::function<float(Vector2)>& alpha, Color color) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) Blend(x, y, color, std::clamp(alpha({x + 0.5f, y + 0.5f}), 0.0f, 1.0f));
}

namespace {
std::vector<SpriteRecipe>& Recipes() {
  // Built on the first call, so registering during static initialisation works too.
  static std::vector<SpriteRecipe> recipes{
      {"White", 8, 8, {}, PaintWhite},
      {"Circle", 128, 128, {}, PaintCircle},
      {"Ring", 128, 128, {}, PaintRing},
      {"Dot", 32, 32, {}, PaintDot},
      {"Glow", 128, 128, {}, PaintGlow},
      {"RoundedRect", 128, 128, {40, 40, 40, 40}, PaintRoundedRect},
      {"RoundedFrame", 128, 128, {40, 40, 40, 40}, PaintRoundedFrame},
  };
  return recipes;
}
}  // namespace

const std::vector<SpriteRecipe>& SpriteRecipes() { return Recipes(); }

void RegisterSprites(std::initializer_list<SpriteRecipe> recipes) {
  // Names are views, so their characters must outlive the list; growth may move recipes, so hold
  // no pointers to them across this call.
  Recipes().insert(Recipes().end(), recipes.begin(), recipes.end());
}

}  // namespace sp
