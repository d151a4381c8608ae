/*
 * Builds a stage once in a sandbox, flattens what stands in it to coloured boxes and circles on
 * the x-z plane, and later paints these together with solved launches into a PNG. The constructor
 * gathers the shapes, the walkers' lines, the player's position and the bounds as plain values, so
 * nothing refers to the sandbox once it ends. Write reads that state without changing it and can
 * be called again with other launches. Picture does the pixel work: it maps world units to pixels
 * and blends each drawing over the ones before, so the order of calls decides what lies on top.
 */
#include "StageMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/physics/Collider.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Scene.h"
#include "platform/shell/Sandbox.h"
#include "play/FollowerController.h"
#include "stage/PathMover.h"
#include "stage/TurnMover.h"

namespace sp::tool {

namespace {

// Sets both the picture's size and its detail: a body of radius 0.4 becomes a disc of 12 pixels
// radius.
constexpr float kPixelsPerUnit = 30;
constexpr float kMargin = 1;  // world units around the walls

const Color kBackground{0.16f, 0.2f, 0.18f};
const Color kWall{0.92f, 0.9f, 0.84f};
const Color kMovingWall{0.45f, 0.78f, 0.98f};  // slides, turns or opens: drawn where it starts
const Color kPost{0.98f, 0.72f, 0.3f};
const Color kObstacle{0.86f, 0.55f, 0.28f};
const Color kAlly{0.86f, 0.83f, 0.76f};
const Color kEnemy{0.92f, 0.22f, 0.2f};
const Color kBoss{0.6f, 0.05f, 0.12f};
const Color kCrown{1, 0.78f, 0.18f};
const Color kPlayer{0.16f, 0.48f, 1};
const Color kWin{0.25f, 0.9f, 0.35f};
const Color kLose{1, 0.3f, 0.25f};
const Color kMiss{0.6f, 0.6f, 0.6f};

Vector2 VMin(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
Vector2 VMax(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

Color ColorOf(StageSolver::Outcome o) {
  return o == StageSolver::Outcome::Win ? kWin : o == StageSolver::Outcome::Lose ? kLose : kMiss;
}

// RGBA pixels, rows bottom-up, drawn in world x and z through a fixed scale.
class Picture {
 public:
  // Rounding up keeps a last, partly covered pixel: a span of 10.01 units gives 301 columns, not
  // 300. Four bytes a pixel, starting as opaque white.
  Picture(Vector2 min, Vector2 max) : min_(min) {
    width_ = static_cast<int>(std::ceil((max.x - min.x) * kPixelsPerUnit));
    height_ = static_cast<int>(std::ceil((max.y - min.y) * kPixelsPerUnit));
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
  }

  void Clear(Color c) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) Blend(x, y, c, 1);
  }
  // A convex polygon (world points in order around it).
  void FillConvex(const Vector2* points, int count, Color c, float alpha = 1) {
    // The loops visit just the polygon's bounding box, cut to the picture, because Blend writes
    // without checking its coordinates.
    Vector2 lo = Px(points[0]), hi = lo;
    for (int i = 1; i < count; ++i) {
      lo = VMin(lo, Px(points[i]));
      hi = VMax(hi, Px(points[i]));
    }
    for (int y = std::max(0, static_cast<int>(lo.y)); y <= std::min(height_ - 1, static_cast<int>(hi.y)); ++y)
      for (int x = std::max(0, static_cast<int>(lo.x)); x <= std::min(width_ - 1, static_cast<int>(hi.x));
           ++x) {
        const Vector2 p{x + 0.5f, y + 0.5f};
        bool inside = true, positive = false, negative = false;
        // A pixel's centre is inside when it lies on the same side of every edge. Accepting either
        // sign lets the points run clockwise or anticlockwise, and a cross of zero, on an edge,
        // counts as inside. The loop stops as soon as both signs have been seen.
        for (int i = 0; i < count && inside; ++i) {
          const Vector2 a = Px(points[i]), b = Px(points[(i + 1) % count]);
          const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
          positive |= cross > 0;
          negative |= cross < 0;
          inside = !(positive && negative);
        }
        if (inside) Blend(x, y, c, alpha);
      }
  }
  // A disc of `radius` world units, or a ring `ring` pixels wide when ring > 0.
  void Circle(Vector2 centre, float radius, Color c, float alpha = 1, float ring = 0) {
    const Vector2 m = Px(centre);
    const float r = radius * kPixelsPerUnit;
    for (int y = std::max(0, static_cast<int>(m.y - r - 1));
         y <= std::min(height_ - 1, static_cast<int>(m.y + r + 1)); ++y)
      for (int x = std::max(0, static_cast<int>(m.x - r - 1));
           x <= std::min(width_ - 1, static_cast<int>(m.x + r + 1)); ++x) {
        // Coverage fades over one pixel across the rim. For a radius of 1.5 units and a ring of 2,
        // r is 45: the outer factor falls from 1 at 44.5 pixels to 0 at 45.5, and the inner one
        // rises from 0 at 42.5 to 1 at 43.5.
        const float d = std::hypot(x + 0.5f - m.x, y + 0.5f - m.y);
        const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f) *
                            (ring > 0 ? std::clamp(d - (r - ring) + 0.5f, 0.0f, 1.0f) : 1);
        if (cover > 0) Blend(x, y, c, alpha * cover);
      }
  }
  // A line `width` pixels wide with soft edges.
  void Line(Vector2 a, Vector2 b, float width, Color c, float alpha = 1) {
    const Vector2 pa = Px(a), pb = Px(b);
    const float half = width / 2;
    const Vector2 lo = VMin(pa, pb), hi = VMax(pa, pb);
    const Vector2 ab = pb - pa;
    // The lower bound keeps a line whose ends coincide from dividing zero by zero; t is then 0 and
    // a round dot is drawn.
    const float len2 = std::max(ab.SqrMagnitude(), 1e-6f);
    for (int y = std::max(0, static_cast<int>(lo.y - half - 1));
         y <= std::min(height_ - 1, static_cast<int>(hi.y + half + 1)); ++y)
      for (int x = std::max(0, static_cast<int>(lo.x - half - 1));
           x <= std::min(width_ - 1, static_cast<int>(hi.x + half + 1)); ++x) {
        const Vector2 p{x + 0.5f, y + 0.5f};
        // The nearest point of the segment to the pixel: t is the projection onto it, and clamping
        // to 0..1 gives the line round ends.
        const float t = std::clamp(((p.x - pa.x) * ab.x + (p.y - pa.y) * ab.y) / len2, 0.0f, 1.0f);
        const Vector2 q{pa.x + ab.x * t - p.x, pa.y + ab.y * t - p.y};
        const float cover = std::clamp(half - q.Magnitude() + 0.5f, 0.0f, 1.0f);
        if (cover > 0) Blend(x, y, c, alpha * cover);
      }
  }
  bool Save(const std::string& file) const { return Screenshot::WritePng(file, width_, height_, pixels_); }

 private:
  // World x grows to the right and world z upwards, with the area's lowest corner at pixel (0, 0).
  Vector2 Px(Vector2 world) const { return (world - min_) * kPixelsPerUnit; }
  // Mixes the colour over what the pixel holds; x and y must be within the picture and alpha
  // within 0..1. Colour channels are clamped first so that a value above 1 cannot wrap round in
  // the byte.
  void Blend(int x, int y, Color c, float alpha) {
    uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    const float in[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
      p[i] =
          static_cast<uint8_t>(std::lround(p[i] * (1 - alpha) + std::clamp(in[i], 0.0f, 1.0f) * 255 * alpha));
    p[3] = 255;
  }
  Vector2 min_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

// From here on a Vector2's y holds the world's z; height is dropped.
Vector2 Flat(Vector3 v) { return {v.x, v.z}; }

}  // namespace

StageMap::StageMap(std::string_view stagePath) {
  Sandbox box;
  StageSolver::SetUp(box, stagePath, 1.0f / 30);
  bool any = false;
  // The first point sets both bounds, so a stage lying away from the origin does not have its
  // picture stretched to reach it.
  auto extend = [&](Vector2 p) {
    min_ = any ? VMin(min_, p) : p;
    max_ = any ? VMax(max_, p) : p;
    any = true;
  };
  box.scene().Visit([&](SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    const Transform& t = o.transform();
    if (o.CompareTag("Wall") || o.CompareTag("Obstacle")) {
      // Looks for movers on the object itself. Only things tagged Wall take the moving colour; an
      // obstacle keeps its own colour even when it moves.
      const bool moves = o.GetComponent<PathMover>() || o.GetComponent<TurnMover>();
      const Color color = !o.CompareTag("Wall") ? kObstacle : moves ? kMovingWall : kWall;
      if (auto* box = o.GetComponent<BoxCollider>()) {
        Shape s;
        const Vector3 c = box->center, h = box->size / 2;
        // The corners go around the rectangle, as FillConvex needs; listed crosswise they would
        // form a bow tie. TransformPoint then carries the object's position, turn and scale into
        // them.
        const Vector3 local[4] = {{c.x - h.x, c.y, c.z - h.z},
                                  {c.x + h.x, c.y, c.z - h.z},
                                  {c.x + h.x, c.y, c.z + h.z},
                                  {c.x - h.x, c.y, c.z + h.z}};
        for (int i = 0; i < 4; ++i) {
          s.corners[i] = Flat(t.TransformPoint(local[i]));
          extend(s.corners[i]);
        }
        s.color = color;
        shapes_.push_back(s);
      } else if (auto* capsule = o.GetComponent<CapsuleCollider>()) {
        Shape s;
        s.kind = Shape::Kind::Circle;
        s.centre = Flat(t.TransformPoint(capsule->center));
        // A circle cannot show uneven scaling, so the larger side is taken: radius 0.5 at scales 2
        // and 1 is drawn as 1.
        s.radius = capsule->radius * std::max(t.lossyScale().x, t.lossyScale().z);
        s.color = o.CompareTag("Wall") ? kPost : kObstacle;
        shapes_.push_back(s);
      }
      return;
    }
    // Characters are drawn at fixed sizes, not at the size of their colliders, and do not widen
    // the bounds; box corners alone do that.
    auto body = [&](float radius, Color c) {
      Shape s;
      s.kind = Shape::Kind::Circle;
      s.centre = Flat(t.position());
      s.radius = radius;
      s.color = c;
      shapes_.push_back(s);
    };
    if (o.CompareTag("Ally")) {
      body(0.4f, kAlly);
      if (auto* f = o.GetComponent<FollowerController>()) {
        using MoveType = FollowerController::MoveType;
        Walker w;
        // Starts as a walker that stays put, which Write draws nothing extra for. A Vertical range
        // of 2 from (1, 3) then ends at (1, 5), along world z.
        w.from = w.to = Flat(t.position());
        if (f->Setting.moveType == MoveType::Vertical) w.to = w.from + Vector2(0, f->Setting.moveRange);
        if (f->Setting.moveType == MoveType::Horizontal) w.to = w.from + Vector2(f->Setting.moveRange, 0);
        if (f->Setting.moveType == MoveType::Random) w.area = 1.5f;
        walkers_.push_back(w);
      }
    } else if (o.CompareTag("Enemy")) {
      body(0.4f, kEnemy);
    } else if (o.CompareTag("Boss")) {
      body(0.7f, kBoss);
      // Added after the boss's body, since shapes are drawn in the order they were gathered and
      // the crown would otherwise be hidden.
      Shape crown;
      crown.kind = Shape::Kind::Circle;
      crown.centre = Flat(t.position());
      crown.radius = 0.3f;
      crown.color = kCrown;
      shapes_.push_back(crown);
    } else if (o.CompareTag("Player")) {
      player_ = Flat(t.position());
      body(0.4f, kPlayer);
    }
  });
  // With no box corner to go by, the bounds shrink to the player's point, and the margin makes
  // that an area of 2 by 2 units, or 60 by 60 pixels.
  if (!any) min_ = max_ = player_;
  min_ = min_ - Vector2(kMargin, kMargin);
  max_ = max_ + Vector2(kMargin, kMargin);
}

bool StageMap::Write(const std::string& file, const std::vector<StageSolver::Launch>& launches) const {
  Picture pic(min_, max_);
  pic.Clear(kBackground);
  // The rays first, so that the stage stands over them: each as far as the launch ran straight,
  // at most 3.5 units, so the fan shows at a glance which way wins.
  constexpr float kRay = 3.5f;
  for (const StageSolver::Launch& l : launches) {
    float reach = kRay;
    // A launch with no path kept, or one of two points or fewer, gets the full ray.
    if (l.path.size() > 2) {
      // Up to where the path leaves the aimed line, or turns back along it.
      const Vector2 start = Flat(l.path.front());
      float furthest = 0;
      for (size_t i = 1; i < l.path.size(); ++i) {
        const Vector2 step = Flat(l.path[i]) - start;
        const float along = step.x * l.direction.x + step.y * l.direction.z;
        // The first term is the sideways offset from the aimed line, the second catches a bounce
        // straight back. Distances along the line of 0.5, 1.0 and 0.8 stop at 1.0, the furthest
        // point before the turn.
        if (std::abs(step.x * l.direction.z - step.y * l.direction.x) > 0.05f || along < furthest) break;
        furthest = along;
      }
      reach = std::min(reach, furthest);
    }
    // At least half a unit, because the player's disc of radius 0.4 is painted over the start and
    // would cover the ray of a launch that bounces at once.
    pic.Line(player_, player_ + Vector2(l.direction.x, l.direction.z) * std::max(reach, 0.5f), 2,
             ColorOf(l.outcome));
  }
  // The whole path of the middle launch of the widest winning runs.
  const std::vector<StageSolver::Run> runs = StageSolver::WinningRuns(launches);
  for (size_t r = 0; r < runs.size() && r < 3; ++r) {
    // Middle is given the number of launches because a run can continue from the last aim to the
    // first. The result indexes the same list the runs were made from.
    const StageSolver::Launch& l =
        launches[static_cast<size_t>(runs[r].Middle(static_cast<int>(launches.size())))];
    for (size_t i = 1; i < l.path.size(); ++i) pic.Line(Flat(l.path[i - 1]), Flat(l.path[i]), 3, kWin, 0.55f);
  }
  for (const Shape& s : shapes_) {
    if (s.kind == Shape::Kind::Box)
      pic.FillConvex(s.corners, 4, s.color);
    else
      pic.Circle(s.centre, s.radius, s.color);
  }
  for (const Walker& w : walkers_) {
    // A drifting walker gets a ring for its area; one on a line gets the line and a dot at the far
    // end, its own disc marking the near end.
    if (w.area > 0) pic.Circle(w.from, w.area, kAlly, 0.7f, 2);
    if (w.to.x != w.from.x || w.to.y != w.from.y) {
      pic.Line(w.from, w.to, 3, kAlly, 0.8f);
      pic.Circle(w.to, 0.15f, kAlly);
    }
  }
  return pic.Save(file);
}

}  // namespace sp::tool
