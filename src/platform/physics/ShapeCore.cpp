#include "platform/physics/ShapeCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sp {

namespace {

constexpr float kNone = std::numeric_limits<float>::max();
constexpr float kTiny = 1e-12f;     // squared lengths below this are no length
constexpr float kAligned = 1e-10f;  // squared sine of an angle small enough to call two axes one

btVector3 Clamp(const btVector3& p, const btVector3& half) {
  return {std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
          std::clamp(p.z(), -half.z(), half.z())};
}

// The distance along the unit direction d from o at which the ray enters each volume.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& centre, float r, float& t) {
  btVector3 m = o - centre;
  float b = m.dot(d), c = m.length2() - r * r;
  if (c > 0 && b > 0) return false;
  float disc = b * b - c;
  if (disc < 0) return false;
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

bool RayCapsule(const btVector3& o, const btVector3& d, const btVector3& p, const btVector3& q, float r,
                float& t) {
  float best = kNone, s;
  // The side: the infinite cylinder, kept where the entry lies between the ends.
  btVector3 ab = q - p, ao = o - p;
  float abab = ab.length2(), abd = ab.dot(d), abao = ab.dot(ao);
  float a = abab - abd * abd;
  if (a > 1e-9f) {
    float b = abab * ao.dot(d) - abao * abd;
    float c = abab * ao.length2() - abao * abao - r * r * abab;
    float disc = b * b - a * c;
    if (disc >= 0) {
      float t0 = (-b - std::sqrt(disc)) / a;
      float y = abao + t0 * abd;
      if (t0 >= 0 && y >= 0 && y <= abab) best = t0;
    }
  }
  if (RaySphere(o, d, p, r, s)) best = std::min(best, s);
  if (RaySphere(o, d, q, r, s)) best = std::min(best, s);
  if (best == kNone) return false;
  t = best;
  return true;
}

bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, float& t) {
  float enter = 0, leave = kNone;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-9f) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    float inv = 1.0f / d[i];
    float t1 = (-half[i] - o[i]) * inv, t2 = (half[i] - o[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  t = enter;
  return true;
}

// A ray against a box rounded by r: the box grown by r first, then, where the entry point lies
// off an edge or a corner of the box, the capsules along those edges.
bool RayRoundedBox(const btVector3& o, const btVector3& d, const btVector3& half, float r, float& t) {
  if (!RayBox(o, d, half + btVector3(r, r, r), t)) return false;
  btVector3 p = o + d * t;
  int below = 0, above = 0;
  for (int i = 0; i < 3; ++i) {
    if (p[i] < -half[i]) below |= 1 << i;
    if (p[i] > half[i]) above |= 1 << i;
  }
  int outside = below | above;
  if ((outside & (outside - 1)) == 0) return true;  // on a face
  auto corner = [&](int bits) {
    return btVector3((bits & 1) ? half.x() : -half.x(), (bits & 2) ? half.y() : -half.y(),
                     (bits & 4) ? half.z() : -half.z());
  };
  if (outside == 7) {  // by a corner: the three edges that meet there
    float best = kNone, s;
    for (int bit = 1; bit < 8; bit <<= 1)
      if (RayCapsule(o, d, corner(above), corner(above ^ bit), r, s)) best = std::min(best, s);
    if (best == kNone) return false;
    t = best;
    return true;
  }
  return RayCapsule(o, d, corner(below ^ 7), corner(above), r, t);  // by an edge
}

// The nearest points of segments p1–q1 and p2–q2 (after Ericson, Real-Time Collision
// Detection 5.1.9); returns their squared distance.
float SegmentSegment(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2,
                     btVector3& c1, btVector3& c2) {
  btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  float s = 0, t = 0;
  if (a <= kTiny && e <= kTiny) {
    // Two points.
  } else if (a <= kTiny) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = d1.dot(r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = d1.dot(d2), denom = a * e - b * b;
      s = denom > kTiny * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
  return (c1 - c2).length2();
}

// The nearest points of segment p0–p1 and a box. The squared distance from a point on the
// segment to the box is convex and, between the places where the segment crosses the box's six
// face planes, a quadratic; the least of each piece's minimum is the answer.
float SegmentBox(const btVector3& half, const btVector3& p0, const btVector3& p1, btVector3& onSegment,
                 btVector3& onBox) {
  btVector3 d = p1 - p0;
  float cuts[8];
  int n = 0;
  cuts[n++] = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) continue;
    for (float side : {-half[i], half[i]}) {
      float t = (side - p0[i]) / d[i];
      if (!(t > 0 && t < 1)) continue;
      int k = n++;  // kept in order as they come: at most six
      for (; cuts[k - 1] > t; --k) cuts[k] = cuts[k - 1];
      cuts[k] = t;
    }
  }
  cuts[n++] = 1;
  float best = kNone;
  for (int k = 0; k + 1 < n; ++k) {
    float t0 = cuts[k], t1 = cuts[k + 1], mid = 0.5f * (t0 + t1);
    // Which side of the box each axis is on across this piece.
    float num = 0, den = 0;
    for (int i = 0; i < 3; ++i) {
      float x = p0[i] + mid * d[i], e;
      if (x > half[i])
        e = p0[i] - half[i];
      else if (x < -half[i])
        e = p0[i] + half[i];
      else
        continue;  // within the box's slab on this axis: no distance
      num += d[i] * e;
      den += d[i] * d[i];
    }
    float t = den > 0 ? std::clamp(-num / den, t0, t1) : t0;
    btVector3 q = p0 + d * t, c = Clamp(q, half);
    float f = (q - c).length2();
    if (f < best) {
      best = f;
      onSegment = q;
      onBox = c;
      if (f == 0) break;
    }
  }
  return best;
}

}  // namespace

bool ShapeCore::Of(const btCollisionShape& s, ShapeCore& c) {
  switch (s.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      c.kind = Kind::Point;
      c.a.setZero();
      c.round = static_cast<const btSphereShape&>(s).getRadius();
      return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& cap = static_cast<const btCapsuleShape&>(s);
      c.kind = Kind::Segment;
      c.b.setZero();
      c.b[cap.getUpAxis()] = cap.getHalfHeight();
      c.a = -c.b;
      c.round = cap.getRadius();
      return true;
    }
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(s);
      c.kind = Kind::Box;
      c.half = box.getHalfExtentsWithoutMargin();
      c.round = box.getMargin();
      return true;
    }
    default:
      return false;
  }
}

btVector3 ShapeCore::Closest(const btVector3& p) const {
  switch (kind) {
    case Kind::Point:
      return a;
    case Kind::Segment: {
      btVector3 ab = b - a;
      float len2 = ab.length2();
      float t = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
      return a + ab * t;
    }
    case Kind::Box:
      return Clamp(p, half);
  }
  return a;
}

float ShapeCore::SegmentDistance2(const btVector3& p0, const btVector3& p1, btVector3& onSegment,
                                  btVector3& onCore) const {
  switch (kind) {
    case Kind::Point:
      return SegmentSegment(p0, p1, a, a, onSegment, onCore);
    case Kind::Segment:
      return SegmentSegment(p0, p1, a, b, onSegment, onCore);
    case Kind::Box:
      return SegmentBox(half, p0, p1, onSegment, onCore);
  }
  return kNone;
}

bool ShapeCore::Extended(const btVector3& u, float h, ShapeCore& out) const {
  out = *this;
  if (h <= 0) return true;
  switch (kind) {
    case Kind::Point:
      out.kind = Kind::Segment;
      out.a = a - u * h;
      out.b = a + u * h;
      return true;
    case Kind::Segment: {
      btVector3 e = b - a;
      float len2 = e.length2();
      if (len2 < kTiny) {  // no length: as a point
        out.a = a - u * h;
        out.b = a + u * h;
        return true;
      }
      if (e.cross(u).length2() > kAligned * len2) return false;
      btVector3 grow = u * (e.dot(u) >= 0 ? h : -h);
      out.a = a - grow;
      out.b = b + grow;
      return true;
    }
    case Kind::Box:
      for (int k = 0; k < 3; ++k) {
        float off = u[(k + 1) % 3] * u[(k + 1) % 3] + u[(k + 2) % 3] * u[(k + 2) % 3];
        if (off < kAligned) {
          out.half[k] += h;
          return true;
        }
      }
      return false;
  }
  return false;
}

bool ShapeCore::RayEntry(const btVector3& o, const btVector3& d, float grow, float& t) const {
  float r = round + grow;
  if ((o - Closest(o)).length2() <= r * r) {
    t = 0;
    return true;
  }
  switch (kind) {
    case Kind::Point:
      return RaySphere(o, d, a, r, t);
    case Kind::Segment:
      return RayCapsule(o, d, a, b, r, t);
    case Kind::Box:
      return RayRoundedBox(o, d, half, r, t);
  }
  return false;
}

}  // namespace sp
