#include "platform/ui/ImageGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/Image.h"

namespace sp::ImageGeometry {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Texture coordinates of a point of the rectangle, the sprite spread over the whole of it.
Vector2 UvAt(const Rect& r, const SpriteFrame& f, float x, float y) {
  float tx = r.width != 0 ? (x - r.x) / r.width : 0, ty = r.height != 0 ? (y - r.y) / r.height : 0;
  return {f.uvMin.x + (f.uvMax.x - f.uvMin.x) * tx, f.uvMax.y + (f.uvMin.y - f.uvMax.y) * ty};
}

UIVertex V(float x, float y, Vector2 uv, Color32 c, int page) { return {{x, y, 0}, c, uv, page}; }

// A quad from (x0, y0) to (x1, y1) with the texture coordinates of its top-left and bottom-right.
void Quad(float x0, float y0, float x1, float y1, Vector2 uvTl, Vector2 uvBr, Color32 c, int page,
          std::vector<UIVertex>& out) {
  UIVertex tl = V(x0, y1, uvTl, c, page), tr = V(x1, y1, {uvBr.x, uvTl.y}, c, page);
  UIVertex br = V(x1, y0, uvBr, c, page), bl = V(x0, y0, {uvTl.x, uvBr.y}, c, page);
  out.insert(out.end(), {tl, tr, br, br, bl, tl});
}

void QuadIn(const Rect& r, const SpriteFrame& f, float x0, float y0, float x1, float y1, Color32 c,
            std::vector<UIVertex>& out) {
  Quad(x0, y0, x1, y1, UvAt(r, f, x0, y1), UvAt(r, f, x1, y0), c, f.page, out);
}

// Where a ray from the centre at `angle` (radians, anticlockwise from +x) leaves the square
// from (-1, -1) to (1, 1).
Vector2 SquareBoundary(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  float t = 1 / std::max(std::fabs(c), std::fabs(s));
  return {c * t, s * t};
}

// The fill turns in the rectangle's own proportions (a square's angles, stretched to the
// rectangle), so the filled area is the amount's share of the whole at every eighth.
void Radial(const Rect& r, Color32 color, const SpriteFrame& f, float amount, int origin, bool clockwise,
            std::vector<UIVertex>& out) {
  static constexpr float kStart[4] = {-kTwoPi / 4, 0, kTwoPi / 4, kTwoPi / 2};  // bottom, right, top, left
  float a0 = kStart[std::clamp(origin, 0, 3)];
  float sweep = amount * kTwoPi, dir = clockwise ? -1.0f : 1.0f;

  // The fan's rim: the start point, the corners passed on the way, the end point.
  std::array<std::pair<float, Vector2>, 6> rim;
  size_t n = 0;
  rim[n++] = {0.0f, SquareBoundary(a0)};
  for (Vector2 c : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{1, 1}, Vector2{-1, 1}}) {
    float a = std::atan2(c.y, c.x);
    float along = std::fmod((a - a0) * dir + 2 * kTwoPi, kTwoPi);  // how far the sweep has turned there
    if (along > 1e-6f && along < sweep - 1e-6f) rim[n++] = {along, c};
  }
  for (size_t i = 2; i < n; ++i)  // at most four corners: an insertion sort by how far along they are
    for (size_t j = i; j > 1 && rim[j].first < rim[j - 1].first; --j) std::swap(rim[j], rim[j - 1]);
  rim[n++] = {sweep, SquareBoundary(a0 + dir * sweep)};

  Vector2 m = r.center();
  auto place = [&](Vector2 p) {
    float x = m.x + p.x * r.width * 0.5f, y = m.y + p.y * r.height * 0.5f;
    return V(x, y, UvAt(r, f, x, y), color, f.page);
  };
  UIVertex centre = place({0, 0});
  for (size_t i = 0; i + 1 < n; ++i) {
    out.push_back(centre);
    out.push_back(place(rim[i].second));
    out.push_back(place(rim[i + 1].second));
  }
}

}  // namespace

void Simple(const Rect& r, Color32 color, const SpriteFrame& f, std::vector<UIVertex>& out) {
  QuadIn(r, f, r.x, r.y, r.x + r.width, r.y + r.height, color, out);
}

void Sliced(const Rect& r, Color32 color, const SpriteFrame& f, std::vector<UIVertex>& out) {
  float left = f.border.x, bottom = f.border.y, right = f.border.z, top = f.border.w;
  if (left + right <= 0 && bottom + top <= 0) return Simple(r, color, f, out);
  // A rectangle smaller than the borders squeezes them in proportion.
  float sx = left + right > r.width && left + right > 0 ? r.width / (left + right) : 1;
  float sy = bottom + top > r.height && bottom + top > 0 ? r.height / (bottom + top) : 1;
  float xs[4] = {r.x, r.x + left * sx, r.x + r.width - right * sx, r.x + r.width};
  float ys[4] = {r.y, r.y + bottom * sy, r.y + r.height - top * sy, r.y + r.height};
  // A border edge keeps its texture column whatever the rectangle's size.
  Vector2 du = f.uvMax - f.uvMin;
  float w = std::max(1.0f, f.size.x), h = std::max(1.0f, f.size.y);
  float us[4] = {f.uvMin.x, f.uvMin.x + du.x * left / w, f.uvMax.x - du.x * right / w, f.uvMax.x};
  float vs[4] = {f.uvMax.y, f.uvMax.y - du.y * bottom / h, f.uvMin.y + du.y * top / h, f.uvMin.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, color, f.page, out);
    }
}

void Filled(const Rect& r, Color32 color, const SpriteFrame& f, FillMethod method, float amount, int origin,
            bool clockwise, std::vector<UIVertex>& out) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  if (amount >= 1) return Simple(r, color, f, out);
  switch (method) {
    case FillMethod::Horizontal: {
      float w = r.width * amount;
      if (origin == 1)
        QuadIn(r, f, r.x + r.width - w, r.y, r.x + r.width, r.y + r.height, color, out);
      else
        QuadIn(r, f, r.x, r.y, r.x + w, r.y + r.height, color, out);
      break;
    }
    case FillMethod::Vertical: {
      float h = r.height * amount;
      if (origin == 1)
        QuadIn(r, f, r.x, r.y + r.height - h, r.x + r.width, r.y + r.height, color, out);
      else
        QuadIn(r, f, r.x, r.y, r.x + r.width, r.y + h, color, out);
      break;
    }
    case FillMethod::Radial360:
      Radial(r, color, f, amount, origin, clockwise, out);
      break;
  }
}

}  // namespace sp::ImageGeometry
