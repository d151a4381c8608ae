/*
 * Turns a collider's shape into line segments by rotating the three unit axes into the world and
 * building edges and arcs from them. Append adds to the caller's list without clearing it, so many
 * shapes can share one: a box adds 12 lines, a sphere 48 and a capsule 68.
 */
#include "platform/physics/ColliderWireframe.h"

#include <cmath>

namespace sp {

namespace {

constexpr float kTau = 6.28318531f;

// An arc around `c` in the plane of the unit vectors u and v, from angle a0 to a1 (radians).
void Arc(Vector3 c, Vector3 u, Vector3 v, float r, float a0, float a1, int segments, Color color,
         std::vector<DebugLine>& out) {
  // Each segment starts where the last ended, so the arc has no gaps, and a full turn closes on
  // its start.
  Vector3 prev = c + (u * std::cos(a0) + v * std::sin(a0)) * r;
  for (int i = 1; i <= segments; ++i) {
    float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
    Vector3 next = c + (u * std::cos(a) + v * std::sin(a)) * r;
    out.push_back({prev, next, color});
    prev = next;
  }
}

}  // namespace

void ColliderWireframe::Append(const WireShape& s, Color color, std::vector<DebugLine>& out) {
  const Quaternion& q = s.rotation;
  Vector3 ax[3] = {q * Vector3::Right(), q * Vector3::Up(), q * Vector3::Forward()};
  switch (s.kind) {
    case WireShape::Kind::Box: {
      // Bits 0, 1 and 2 of a corner's number pick the sign along x, y and z: corner 5 is +x, -y,
      // +z. Edges start from the end whose bit is clear, so none is drawn twice.
      Vector3 e[3] = {ax[0] * s.halfExtents.x, ax[1] * s.halfExtents.y, ax[2] * s.halfExtents.z};
      auto corner = [&](int i) {
        return s.center + e[0] * ((i & 1) ? 1.0f : -1.0f) + e[1] * ((i & 2) ? 1.0f : -1.0f) +
               e[2] * ((i & 4) ? 1.0f : -1.0f);
      };
      // Corners differ by one bit along each edge.
      for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
          if (!(i & bit)) out.push_back({corner(i), corner(i | bit), color});
      break;
    }
    case WireShape::Kind::Sphere:
      for (int i = 0; i < 3; ++i)
        Arc(s.center, ax[i], ax[(i + 1) % 3], s.radius, 0, kTau, kCircleSegments, color, out);
      break;
    case WireShape::Kind::Capsule: {
      Vector3 up = ax[s.axis], u = ax[(s.axis + 1) % 3], v = ax[(s.axis + 2) % 3];
      Vector3 top = s.center + up * s.halfCylinder, bottom = s.center - up * s.halfCylinder;
      Arc(top, u, v, s.radius, 0, kTau, kCircleSegments, color, out);
      Arc(bottom, u, v, s.radius, 0, kTau, kCircleSegments, color, out);
      for (Vector3 side : {u, -u, v, -v})
        out.push_back({bottom + side * s.radius, top + side * s.radius, color});
      // Half the segments over half a turn keep the circles' step of 22.5 degrees. Passing -up
      // bends the bottom arcs away from the cylinder.
      const int half = kCircleSegments / 2;
      Arc(top, u, up, s.radius, 0, kTau / 2, half, color, out);
      Arc(top, v, up, s.radius, 0, kTau / 2, half, color, out);
      Arc(bottom, u, -up, s.radius, 0, kTau / 2, half, color, out);
      Arc(bottom, v, -up, s.radius, 0, kTau / 2, half, color, out);
      break;
    }
  }
}

}  // namespace sp
