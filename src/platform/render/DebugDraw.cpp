/*
 * Breaks boxes, spheres and capsules into line segments and collects them in one list of vertex
 * pairs. Each shape ends in Line, where the on/off switch is tested, so the shapes need no check
 * of their own. Lines hands out the list itself, which grows until Clear is called.
 */
#include "platform/render/DebugDraw.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace sp::DebugDraw {

namespace {
constexpr int kCircleSegments = 24;

std::vector<LineVertex>& L() {
  static std::vector<LineVertex> lines;
  return lines;
}
bool gEnabled = false;

// u and v must be unit length and at right angles, or the circle comes out as an ellipse. A part
// arc still uses all 24 segments.
void Circle(Vector3 c, Vector3 u, Vector3 v, float r, Color color, float from = 0, float to = 2 * Mathf::PI) {
  Vector3 prev = c + (u * std::cos(from) + v * std::sin(from)) * r;
  for (int i = 1; i <= kCircleSegments; ++i) {
    float a = from + (to - from) * static_cast<float>(i) / kCircleSegments;
    Vector3 p = c + (u * std::cos(a) + v * std::sin(a)) * r;
    Line(prev, p, color);
    prev = p;
  }
}
}  // namespace

void SetEnabled(bool on) {
  gEnabled = on;
  if (!on) Clear();
}
bool Enabled() { return gEnabled; }

void Line(Vector3 a, Vector3 b, Color c) {
  if (!gEnabled) return;
  L().push_back({{a.x, a.y, a.z}, {c.r, c.g, c.b, c.a}});
  L().push_back({{b.x, b.y, b.z}, {c.r, c.g, c.b, c.a}});
}

void WireBox(Vector3 center, Vector3 h, Quaternion rot, Color color) {
  auto corner = [&](int i) {
    return center + rot * Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  };
  // The bits of a corner pick the sign per axis. Joining it to those with one more bit set gives
  // each edge once: 0 goes to 1, 2 and 4, but 3 just to 7.
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if (!(i & bit)) Line(corner(i), corner(i | bit), color);
}

void WireBounds(const Bounds& b, Color color) {
  WireBox(b.center, b.Extents(), Quaternion::Identity(), color);
}

void WireSphere(Vector3 c, float r, Color color) {
  Circle(c, Vector3::Right(), Vector3::Up(), r, color);
  Circle(c, Vector3::Up(), Vector3::Forward(), r, color);
  Circle(c, Vector3::Forward(), Vector3::Right(), r, color);
}

void WireCapsule(Vector3 a, Vector3 b, float r, Color color) {
  Vector3 axis = (b - a).Normalized();
  if (axis.SqrMagnitude() == 0) return WireSphere(a, r, color);
  // A near-vertical axis is crossed with right, since its cross with up would shrink towards zero.
  Vector3 u = Vector3::Cross(axis, std::fabs(axis.y) < 0.9f ? Vector3::Up() : Vector3::Right()).Normalized();
  Vector3 v = Vector3::Cross(axis, u);
  Circle(a, u, v, r, color);
  Circle(b, u, v, r, color);
  for (Vector3 side : {u, -u, v, -v}) Line(a + side * r, b + side * r, color);
  // Half circles over each end.
  Circle(b, u, axis, r, color, 0, Mathf::PI);
  Circle(b, v, axis, r, color, 0, Mathf::PI);
  Circle(a, u, -axis, r, color, 0, Mathf::PI);
  Circle(a, v, -axis, r, color, 0, Mathf::PI);
}

const std::vector<LineVertex>& Lines() { return L(); }
void Clear() { L().clear(); }

}  // namespace sp::DebugDraw
