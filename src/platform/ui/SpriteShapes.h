#pragma once
// The sprites drawn by code: simple shapes (here) and the game's icons (registered by the game) with
// anti-aliased edges into the sprite atlas, so no image file is needed. Shapes meant to be
// tinted are white; the coin carries its own colours.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"

namespace sp {

// A sprite's pixels while it is painted: RGBA8 with straight alpha, row 0 at the top, and
// coordinates in pixels from the sprite's bottom-left (y up) like the UI's.
class SpriteCanvas {
 public:
  SpriteCanvas(uint8_t* pixels, int width, int height, int stride)
      : p_(pixels), w_(width), h_(height), stride_(stride) {}
  int width() const { return w_; }
  int height() const { return h_; }
  // Paints `color` over the canvas where the signed distance `sdf` (pixels, negative inside)
  // says the shape is, with a one-pixel soft edge.
  void Fill(const std::function<float(Vector2)>& sdf, Color color);
  // Paints with an alpha of `alpha(p)` (0 to 1) instead of a hard shape (glows).
  void Shade(const std::function<float(Vector2)>& alpha, Color color);

 private:
  void Blend(int x, int y, Color c, float coverage);
  uint8_t* p_;
  int w_, h_, stride_;
};

struct SpriteRecipe {
  std::string_view name;
  int width, height;
  Vector4 border;  // left, bottom, right, top in pixels, for nine-slicing
  void (*paint)(SpriteCanvas&);
};

// Every sprite the atlas holds, in atlas order: the engine's own shapes ("White" first, then
// "Circle", "Ring", "Dot", "Glow", "RoundedRect", "RoundedFrame"), then those the game registers.
const std::vector<SpriteRecipe>& SpriteRecipes();
// Adds sprites after those there already. The atlas is painted once, when it is first needed,
// so the game registers its icons as the program starts.
void RegisterSprites(std::initializer_list<SpriteRecipe> recipes);

// The shapes' arithmetic, for painting: signed distances in pixels, negative inside.
namespace SpriteSdf {

inline constexpr float kPi = 3.14159265f;

inline float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// ---- signed distances, in pixels, negative inside ----
inline float Circle(Vector2 p, Vector2 c, float r) { return Length(p - c) - r; }
inline float Ring(Vector2 p, Vector2 c, float r, float thickness) {
  return std::fabs(Circle(p, c, r)) - thickness * 0.5f;
}
inline float RoundedBox(Vector2 p, Vector2 c, Vector2 half, float r) {
  Vector2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
  Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
inline float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
  Vector2 pa = p - a, ba = b - a;
  float t = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Length(pa - ba * t) - r;
}
// A convex polygon with its corners anticlockwise: the largest distance to an edge's line
// (exact inside and along the edges, which is all a soft edge needs).
inline float Convex(Vector2 p, const std::vector<Vector2>& pts) {
  float d = -1e30f;
  for (size_t i = 0; i < pts.size(); ++i) {
    Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
    Vector2 e = b - a;
    Vector2 n{e.y, -e.x};  // outward for anticlockwise corners
    d = std::max(d, Dot(p - a, n) / Length(n));
  }
  return d;
}
// The part of a ring between two angles (radians, anticlockwise from +x).
inline float Arc(Vector2 p, Vector2 c, float r, float thickness, float from, float to) {
  float a = std::atan2(p.y - c.y, p.x - c.x);
  if (a >= from && a <= to) return Ring(p, c, r, thickness);
  Vector2 e1 = c + Vector2{std::cos(from), std::sin(from)} * r,
          e2 = c + Vector2{std::cos(to), std::sin(to)} * r;
  return std::min(Length(p - e1), Length(p - e2)) - thickness * 0.5f;
}

inline std::vector<Vector2> Star(Vector2 c, float outer, float inner, int points) {
  std::vector<Vector2> v;
  for (int i = 0; i < points * 2; ++i) {
    float a = kPi / 2 + i * kPi / points;
    float r = i % 2 ? inner : outer;
    v.push_back(c + Vector2{std::cos(a), std::sin(a)} * r);
  }
  return v;
}

inline Vector2 Mid(const SpriteCanvas& c) { return {c.width() * 0.5f, c.height() * 0.5f}; }

}  // namespace SpriteSdf

}  // namespace sp
