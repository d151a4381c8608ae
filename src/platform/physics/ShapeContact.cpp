#include "platform/physics/ShapeContact.h"

#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <cmath>

namespace sp {

namespace {

constexpr float kApart2 = 1e-12f;  // cores closer than this (squared) meet: no direction between them

// Bullet's distance between two convex shapes (negative when they overlap), the normal on `b`
// facing `a` and the point of `b` nearest `a`.
float GjkGap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb,
             btVector3& normal, btVector3& point) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(&a, &b, &simplex, &epa);
  btDiscreteCollisionDetectorInterface::ClosestPointInput in;
  in.m_transformA = ta;
  in.m_transformB = tb;
  btPointCollector out;
  gjk.getClosestPoints(in, out, nullptr);
  if (!out.m_hasResult) return BT_LARGE_FLOAT;
  normal = out.m_normalOnBInWorld;
  point = out.m_pointInWorld;
  return out.m_distance;
}

// For a point inside a box core: the face it leaves by soonest, and how far inside it is.
float InsideBox(const btVector3& half, const btVector3& x, btVector3& normal) {
  int axis = 0;
  float least = half[0] - std::fabs(x[0]);
  for (int i = 1; i < 3; ++i)
    if (float in = half[i] - std::fabs(x[i]); in < least) {
      least = in;
      axis = i;
    }
  normal.setZero();
  normal[axis] = x[axis] < 0 ? -1.0f : 1.0f;
  return least;
}

}  // namespace

bool RoundedSegment::Of(const NearShape& s, RoundedSegment& out) {
  if (!s.hasCore || s.core.kind == ShapeCore::Kind::Box) return false;
  btVector3 a = s.where(s.core.a), b = s.where(s.core.b);
  out.centre = (a + b) * 0.5f;
  btVector3 e = b - a;
  float len = e.length();
  out.axis = len > 1e-6f ? e / len : btVector3(0, 1, 0);
  out.halfLength = 0.5f * len;
  out.radius = s.core.round;
  out.shape = s.shape;
  out.where = s.where;
  return true;
}

float ShapeContact::Gap(const RoundedSegment& a, const NearShape& b, btVector3& normal, btVector3& point) {
  if (b.hasCore) {
    const ShapeCore& core = b.core;
    btVector3 half = a.axis * a.halfLength;
    btVector3 onSegment, onCore;
    float d2 =
        core.SegmentDistance2(b.toLocal(a.centre - half), b.toLocal(a.centre + half), onSegment, onCore);
    if (d2 > kApart2) {
      float d = std::sqrt(d2);
      btVector3 n = (onSegment - onCore) / d;
      normal = b.where.getBasis() * n;
      point = b.where(onCore + n * core.round);
      return d - a.radius - core.round;
    }
    // The segment runs into a box along one of its axes: out through the nearest face of the box
    // grown by the segment.
    ShapeCore grown;
    if (core.kind == ShapeCore::Kind::Box &&
        core.Extended(b.toLocal.getBasis() * a.axis, a.halfLength, grown)) {
      btVector3 n;
      float inside = InsideBox(grown.half, b.toLocal(a.centre), n);
      normal = b.where.getBasis() * n;
      point = b.where(onCore + n * core.round);
      return -(inside + a.radius + core.round);
    }
  }
  return GjkGap(*a.shape, a.where, *b.shape, b.where, normal, point);
}

bool ShapeContact::Overlap(const NearShape& a, const NearShape& b, float slop) {
  RoundedSegment s;
  btVector3 normal, point;
  if (RoundedSegment::Of(a, s)) return Gap(s, b, normal, point) < -slop;
  if (RoundedSegment::Of(b, s)) return Gap(s, a, normal, point) < -slop;
  return GjkGap(*a.shape, a.where, *b.shape, b.where, normal, point) < -slop;
}

bool ShapeContact::Sweep(const RoundedSegment& a, const NearShape& b, const btVector3& dir, float length,
                         ContactHit& hit) {
  if (b.hasCore) {
    const ShapeCore& core = b.core;
    const btMatrix3x3& toLocal = b.toLocal.getBasis();
    btVector3 u = toLocal * a.axis;
    ShapeCore swept;  // b's core grown by a's segment: a's centre touches it where a touches b
    if (core.Extended(u, a.halfLength, swept)) {
      btVector3 o = b.toLocal(a.centre), d = toLocal * dir;
      float t = 0;
      if (!swept.RayEntry(o, d, a.radius, t) || t > length) return false;
      btVector3 x = o + d * t, n = x - swept.Closest(x);
      bool found = true;
      if (n.length2() > kApart2)
        n.normalize();
      else if (t > 0)
        n = -d;  // no rounding on either side: the ray met the bare core
      else if (swept.kind == ShapeCore::Kind::Box)
        InsideBox(swept.half, x, n);
      else
        found = false;  // deep in a point or segment core: Bullet finds the way out
      if (found) {
        btVector3 onSegment, onCore;
        core.SegmentDistance2(x - u * a.halfLength, x + u * a.halfLength, onSegment, onCore);
        hit.distance = t;
        hit.normal = b.where.getBasis() * n;
        hit.point = b.where(onCore + n * core.round);
        return true;
      }
    }
  }
  btConvexCast::CastResult r;
  r.m_fraction = 1;
  r.m_allowedPenetration = 0;
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btContinuousConvexCollision cast(a.shape, b.shape, &simplex, &epa);
  btTransform to = a.where;
  to.getOrigin() += dir * length;
  if (!cast.calcTimeOfImpact(a.where, to, b.where, b.where, r) || r.m_normal.length2() <= 1e-4f) return false;
  hit.distance = r.m_fraction * length;
  hit.normal = r.m_normal.normalized();
  hit.point = r.m_hitPoint;
  return true;
}

}  // namespace sp
