// The shop's pictures, painted by code into the sprite atlas: the button's bag, and on each
// skin's card the party's figure (white, tinted with the skin's colour) with the skin's
// accessory over it. Figure and accessories share one 128 × 176 frame, the head's middle at
// (64, 100), so an accessory laid over the figure sits on its head.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/SpriteShapes.h"

namespace sp {

namespace {

using namespace SpriteSdf;

// Defined above kRegistered, so it is initialised before the registration at the end runs.
const Color kWhite = Color::White();

// An ellipse's rough signed distance, good enough for a soft edge.
float Ellipse(Vector2 p, Vector2 c, Vector2 radii) {
  // Scales the ellipse to a unit circle, so neither radius may be zero.
  const Vector2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
  // Exact along the shorter axis but too small along the longer: with radii {30, 9}, a point 15
  // beyond the side end gives 4.5.
  return (Length(q) - 1) * std::min(radii.x, radii.y);
}

void PaintBag(SpriteCanvas& c) {
  Vector2 m = Mid(c);
  c.Fill([m](Vector2 p) { return RoundedBox(p, m + Vector2{0, -12}, {46, 38}, 10); }, kWhite);
  // The half ring is centred on the top edge of the bag's body (-12 + 38 = 26), so the handle's
  // ends meet it.
  c.Fill([m](Vector2 p) { return Arc(p, m + Vector2{0, 26}, 22, 7, 0, kPi); }, kWhite);
}

void PaintFigure(SpriteCanvas& c) {
  c.Fill(
      [](Vector2 p) {
        // The minimum of two distances is their union. The head's top lies at y = 127, so
        // accessories that touch it start below that height.
        return std::min(RoundedBox(p, {64, 44}, {30, 36}, 24), Circle(p, {64, 100}, 27));
      },
      kWhite);
}

void PaintCap(SpriteCanvas& c) {
  // The maximum is an intersection: 112 - p.y is negative above y = 112, which leaves the upper
  // half of the disc.
  c.Fill([](Vector2 p) { return std::max(Circle(p, {64, 112}, 29), 112 - p.y); }, Color(0.97f, 0.97f, 0.97f));
  c.Fill([](Vector2 p) { return RoundedBox(p, {88, 114}, {24, 5}, 4); }, Color(0.2f, 0.3f, 0.62f));
}
void PaintCone(SpriteCanvas& c) {
  std::vector<Vector2> cone{{42, 120}, {86, 120}, {64, 166}};
  c.Fill([cone](Vector2 p) { return Convex(p, cone); }, Color(1.0f, 0.86f, 0.22f));
  c.Fill([](Vector2 p) { return RoundedBox(p, {64, 124}, {21, 4}, 3); }, Color(0.95f, 0.3f, 0.5f));
  c.Fill([](Vector2 p) { return Circle(p, {64, 166}, 8); }, Color(0.95f, 0.3f, 0.5f));
}
void PaintEars(SpriteCanvas& c) {
  for (float side : {-1.0f, 1.0f})
    c.Fill(
        [side](Vector2 p) {
          // The ears lean outwards as they rise; their round tips end at y = 173, just inside the
          // 176 high frame.
          return Segment(p, {64 + side * 11, 120}, {64 + side * 18, 164}, 9);
        },
        Color(1.0f, 0.84f, 0.9f));
}
void PaintTopHat(SpriteCanvas& c) {
  const Color black(0.12f, 0.12f, 0.14f);
  c.Fill([](Vector2 p) { return RoundedBox(p, {64, 124}, {38, 4}, 3); }, black);
  c.Fill([](Vector2 p) { return RoundedBox(p, {64, 148}, {24, 24}, 3); }, black);
  // Painted after the crown of the hat and as wide as it, so the band covers it without sticking
  // out.
  c.Fill([](Vector2 p) { return RoundedBox(p, {64, 131}, {24, 5}, 1); }, Color(0.88f, 0.2f, 0.25f));
}
void PaintHalo(SpriteCanvas& c) {
  c.Fill(
      [](Vector2 p) {
        // The absolute value turns the filled ellipse into an outline. As the distance is
        // understated sideways, the line is 3.5 to either side at top and bottom but about 11.7 at
        // the left and right ends.
        return std::fabs(Ellipse(p, {64, 150}, {30, 9})) - 3.5f;
      },
      Color(1.0f, 0.9f, 0.35f));
}
void PaintBow(SpriteCanvas& c) {
  const Color red(0.92f, 0.18f, 0.3f);
  // The knot at (44, 117) is about 26 from the head's middle, so the bow sits on the head's upper
  // left rim. The right wing's corners are listed so that they too run counter-clockwise.
  std::vector<Vector2> left{{20, 104}, {44, 117}, {20, 132}}, right{{68, 104}, {68, 132}, {44, 117}};
  c.Fill([left](Vector2 p) { return Convex(p, left) - 2; }, red);
  c.Fill([right](Vector2 p) { return Convex(p, right) - 2; }, red);
  c.Fill([](Vector2 p) { return Circle(p, {44, 117}, 7); }, Color(0.8f, 0.12f, 0.24f));
}
void PaintAntenna(SpriteCanvas& c) {
  c.Fill([](Vector2 p) { return Segment(p, {64, 124}, {64, 154}, 3); }, Color(0.25f, 0.25f, 0.3f));
  c.Fill([](Vector2 p) { return Circle(p, {64, 160}, 10); }, Color(1.0f, 0.35f, 0.4f));
}
void PaintCrown(SpriteCanvas& c) {
  const Color gold(1.0f, 0.78f, 0.18f);
  c.Fill([](Vector2 p) { return RoundedBox(p, {64, 130}, {27, 8}, 2); }, gold);
  for (float x : {42.0f, 64.0f, 86.0f}) {
    // The points start at y = 136, below the band's top edge at 138, so no gap shows between them.
    std::vector<Vector2> point{{x - 8, 136}, {x + 8, 136}, {x, 158}};
    c.Fill([point](Vector2 p) { return Convex(p, point); }, gold);
  }
}

// The constant exists so that its initialiser registers the sprites at start-up. The figure and
// accessories are drawn at fixed coordinates, so changing a size here would not move or scale
// them; the bag is placed from its canvas's middle.
[[maybe_unused]] const bool kRegistered = [] {
  RegisterSprites({
      {"Bag", 128, 128, {}, PaintBag},
      {"Figure", 128, 176, {}, PaintFigure},
      {"AccessoryCap", 128, 176, {}, PaintCap},
      {"AccessoryCone", 128, 176, {}, PaintCone},
      {"AccessoryEars", 128, 176, {}, PaintEars},
      {"AccessoryTopHat", 128, 176, {}, PaintTopHat},
      {"AccessoryHalo", 128, 176, {}, PaintHalo},
      {"AccessoryBow", 128, 176, {}, PaintBow},
      {"AccessoryAntenna", 128, 176, {}, PaintAntenna},
      {"AccessoryCrown", 128, 176, {}, PaintCrown},
  });
  return true;
}();

}  // namespace
}  // namespace sp
