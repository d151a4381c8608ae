// The game's icons, painted by code into the sprite atlas beside the engine's shapes: the coin
// (in its own colours), the switches of the settings screen, the buttons' glyphs and the hand
// of the pull hint. Tinted icons are white.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/SpriteShapes.h"

namespace sp {

namespace {

using namespace SpriteSdf;

const Color kWhite = Color::White();

void PaintCoin(SpriteCanvas& c) {
  Vector2 m = Mid(c);
  c.Fill([m](Vector2 p) { return Circle(p, m, 62); }, Color(0.72f, 0.45f, 0.05f));  // rim shadow
  c.Fill([m](Vector2 p) { return Circle(p, m + Vector2{0, 2}, 58); }, Color(1.0f, 0.78f, 0.16f));  // face
  c.Fill([m](Vector2 p) { return Ring(p, m + Vector2{0, 2}, 46, 5); }, Color(0.90f, 0.60f, 0.08f));
  c.Fill(
      [m](Vector2 p) {
        return Segment(p, m + Vector2{0, -22}, m + Vector2{0, 26}, 9);
      },
      Color(0.90f, 0.60f, 0.08f));
  c.Fill(
      [m](Vector2 p) {
        return Arc(p, m + Vector2{0, 2}, 52, 4, kPi * 0.55f, kPi * 0.95f);
      },
      Color(1.0f, 0.95f, 0.70f));  // a glint at the top left
}
void PaintPhone(SpriteCanvas& c, bool crossed) {
  Vector2 m = Mid(c);
  c.Fill([m](Vector2 p) { return std::fabs(RoundedBox(p, m, {22, 40}, 8)) - 3.5f; }, kWhite);
  c.Fill([m](Vector2 p) { return Segment(p, m + Vector2{-6, -30}, m + Vector2{6, -30}, 2.5f); }, kWhite);
  for (float side : {-1.0f, 1.0f})
    for (float r : {34.0f, 48.0f}) {
      float from = side > 0 ? -kPi / 5 : kPi - kPi / 5, to = from + 2 * kPi / 5;
      c.Fill([m, r, from, to](Vector2 p) { return Arc(p, m, r, 5, from, to); }, kWhite);
    }
  if (crossed)
    c.Fill([m](Vector2 p) { return Segment(p, m + Vector2{-46, -46}, m + Vector2{46, 46}, 5); }, kWhite);
}
void PaintVibration(SpriteCanvas& c) { PaintPhone(c, false); }
void PaintVibrationOff(SpriteCanvas& c) { PaintPhone(c, true); }
// A speaker and its sound waves, drawn with the phone's strokes so the two switches match.
void PaintSpeaker(SpriteCanvas& c, bool crossed) {
  Vector2 m = Mid(c) + Vector2{-10, 0};
  std::vector<Vector2> cone{m + Vector2{-14, -14}, m + Vector2{10, -36}, m + Vector2{10, 36},
                            m + Vector2{-14, 14}};
  c.Fill(
      [m, cone](Vector2 p) {
        return std::min(RoundedBox(p, m + Vector2{-22, 0}, {12, 15}, 3), Convex(p, cone));
      },
      kWhite);
  for (float r : {26.0f, 40.0f})
    c.Fill([m, r](Vector2 p) { return Arc(p, m + Vector2{8, 0}, r, 5, -kPi / 4, kPi / 4); }, kWhite);
  if (crossed)
    c.Fill([m](Vector2 p) { return Segment(p, m + Vector2{-36, -46}, m + Vector2{56, 46}, 5); }, kWhite);
}
void PaintSound(SpriteCanvas& c) { PaintSpeaker(c, false); }
void PaintSoundOff(SpriteCanvas& c) { PaintSpeaker(c, true); }
// Two beamed eighth notes in the same strokes as the speaker.
void PaintNotes(SpriteCanvas& c, bool crossed) {
  Vector2 m = Mid(c);
  const Vector2 left = m + Vector2{-26, -30}, right = m + Vector2{26, -22};
  c.Fill(
      [left, right](Vector2 p) {
        float d = std::min(Circle(p, left, 15), Circle(p, right, 15));
        d = std::min(d, Segment(p, left + Vector2{12, 0}, left + Vector2{12, 62}, 4));
        d = std::min(d, Segment(p, right + Vector2{12, 0}, right + Vector2{12, 62}, 4));
        return std::min(d, Convex(p, {left + Vector2{9, 50}, right + Vector2{15, 58}, right + Vector2{15, 72},
                                      left + Vector2{9, 64}}));
      },
      kWhite);
  if (crossed)
    c.Fill([m](Vector2 p) { return Segment(p, m + Vector2{-46, -46}, m + Vector2{46, 46}, 5); }, kWhite);
}
void PaintMusic(SpriteCanvas& c) { PaintNotes(c, false); }
void PaintMusicOff(SpriteCanvas& c) { PaintNotes(c, true); }
std::vector<Vector2> PlayTriangle(Vector2 m, float r) {
  return {m + Vector2{-r * 0.5f, -r * 0.866f}, m + Vector2{r, 0}, m + Vector2{-r * 0.5f, r * 0.866f}};
}
void PaintPlay(SpriteCanvas& c) {
  auto tri = PlayTriangle(Mid(c) + Vector2{-4, 0}, 52);
  c.Fill([tri](Vector2 p) { return Convex(p, tri) - 2; }, kWhite);
}
void PaintAd(SpriteCanvas& c) {
  Vector2 m = Mid(c);
  c.Fill([m](Vector2 p) { return std::fabs(RoundedBox(p, m, {58, 42}, 12)) - 4; }, kWhite);
  auto tri = PlayTriangle(m + Vector2{-2, 0}, 22);
  c.Fill([tri](Vector2 p) { return Convex(p, tri) - 1; }, kWhite);
}
void PaintArrow(SpriteCanvas& c) {
  Vector2 m = Mid(c);
  std::vector<Vector2> head{m + Vector2{-44, 6}, m + Vector2{44, 6}, m + Vector2{0, 60}};
  c.Fill(
      [m, head](Vector2 p) {
        return std::min(Convex(p, head), RoundedBox(p, m + Vector2{0, -24}, {16, 34}, 4));
      },
      kWhite);
}
void PaintTriangle(SpriteCanvas& c) {
  Vector2 m = Mid(c);
  std::vector<Vector2> tri{m + Vector2{-60, -52}, m + Vector2{60, -52}, m + Vector2{0, 58}};
  c.Fill([tri](Vector2 p) { return Convex(p, tri); }, kWhite);
}
void PaintStar(SpriteCanvas& c) {
  // A star is not convex: it is the union of its five points, each a convex triangle, and its core.
  auto pts = Star(Mid(c) + Vector2{0, -4}, 62, 25, 5);
  c.Fill(
      [pts](Vector2 p) {
        std::vector<Vector2> core;
        for (size_t i = 1; i < pts.size(); i += 2) core.push_back(pts[i]);
        float d = Convex(p, core);
        for (size_t i = 0; i < pts.size(); i += 2)
          d = std::min(d, Convex(p, {pts[(i + pts.size() - 1) % pts.size()], pts[i], pts[i + 1]}));
        return d;
      },
      kWhite);
}
void PaintCheck(SpriteCanvas& c) {
  Vector2 m = Mid(c);
  c.Fill(
      [m](Vector2 p) {
        return std::min(Segment(p, m + Vector2{-42, 2}, m + Vector2{-12, -30}, 9),
                        Segment(p, m + Vector2{-12, -30}, m + Vector2{46, 36}, 9));
      },
      kWhite);
}
void PaintCross(SpriteCanvas& c) {
  Vector2 m = Mid(c);
  c.Fill(
      [m](Vector2 p) {
        return std::min(Segment(p, m + Vector2{-40, -40}, m + Vector2{40, 40}, 9),
                        Segment(p, m + Vector2{-40, 40}, m + Vector2{40, -40}, 9));
      },
      kWhite);
}
void PaintHeart(SpriteCanvas& c) {
  Vector2 m = Mid(c);
  std::vector<Vector2> tip{m + Vector2{0, -58}, m + Vector2{55, 8}, m + Vector2{0, 30}, m + Vector2{-55, 8}};
  c.Fill(
      [m, tip](Vector2 p) {
        float lobes = std::min(Circle(p, m + Vector2{-29, 22}, 32), Circle(p, m + Vector2{29, 22}, 32));
        return std::min(lobes, Convex(p, tip));
      },
      kWhite);
}

// A hand pointing up with its index finger, the fingertip at (50, 122): the start screen shows
// it pressing and pulling. It carries its own colours (skin, a dark rim, a blue cuff).
float HandShape(Vector2 p) {
  float d = Segment(p, {50, 70}, {50, 111}, 11);           // the index finger
  d = std::min(d, RoundedBox(p, {66, 50}, {27, 24}, 13));  // the palm
  d = std::min(d, Segment(p, {66, 66}, {67, 74}, 10));     // the folded fingers' knuckles
  d = std::min(d, Segment(p, {82, 64}, {83, 70}, 9.5f));
  d = std::min(d, Segment(p, {95, 58}, {95, 62}, 8.5f));
  d = std::min(d, Segment(p, {42, 44}, {26, 62}, 9));  // the thumb
  return d;
}
void PaintHand(SpriteCanvas& c) {
  const Color rim(0.16f, 0.2f, 0.32f), skin(1.0f, 0.86f, 0.72f), shade(0.93f, 0.74f, 0.6f),
      cuff(0.2f, 0.5f, 1.0f);
  auto cuffShape = [](Vector2 p) { return RoundedBox(p, {68, 16}, {26, 12}, 6); };
  c.Fill([&](Vector2 p) { return std::min(HandShape(p), cuffShape(p)) - 4; }, rim);
  c.Fill(HandShape, skin);
  // The creases between the folded fingers, and the nail of the pointing one.
  for (float x : {74.5f, 89.5f})
    c.Fill([x](Vector2 p) { return Segment(p, {x, 56}, {x + 1, 68}, 1.6f); }, shade);
  c.Fill([](Vector2 p) { return RoundedBox(p, {50, 110}, {5.5f, 6}, 4); }, Color(1.0f, 0.95f, 0.9f));
  c.Fill(cuffShape, cuff);
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterSprites({
      {"Coin", 128, 128, {}, PaintCoin},
      {"Vibration", 128, 128, {}, PaintVibration},
      {"VibrationOff", 128, 128, {}, PaintVibrationOff},
      {"Sound", 128, 128, {}, PaintSound},
      {"SoundOff", 128, 128, {}, PaintSoundOff},
      {"Music", 128, 128, {}, PaintMusic},
      {"MusicOff", 128, 128, {}, PaintMusicOff},
      {"Play", 128, 128, {}, PaintPlay},
      {"Ad", 128, 128, {}, PaintAd},
      {"Arrow", 128, 128, {}, PaintArrow},
      {"Triangle", 128, 128, {}, PaintTriangle},
      {"Star", 128, 128, {}, PaintStar},
      {"Check", 128, 128, {}, PaintCheck},
      {"Cross", 128, 128, {}, PaintCross},
      {"Heart", 128, 128, {}, PaintHeart},
      {"Hand", 128, 128, {}, PaintHand},
  });
  return true;
}();

}  // namespace
}  // namespace sp
