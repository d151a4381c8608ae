#include "platform/physics/SphereSweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sp {

namespace {

constexpr float kParallel = 1e-4f;     // as the controller's sweeps: moving along a surface is no hit
constexpr float kOverlapSlop = 1e-4f;  // closer than this inside at the start counts as overlapping
constexpr float kNone = std::numeric_limits<float>::max();

// A shape in its own frame: a point (sphere), a segment (capsule) or a box, rounded by `round`.
struct Core {
  enum class Kind { Point, Segment, Box } kind = Kind::Point;
  btVector3 a{0, 0, 0}, b{0, 0, 0};  // segment ends
  btVector3 half{0, 0, 0};           // box half extents without the rounding
  float round = 0;
};

bool CoreOf(const btCollisionShape& s, Core& c) {
  switch (s.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      c.kind = Core::Kind::Point;
      c.round = static_cast<const btSphereShape&>(s).getRadius();
      return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& cap = static_cast<const btCapsuleShape&>(s);
      c.kind = Core::Kind::Segment;
      c.b.setZero();
      c.b[cap.getUpAxis()] = cap.getHalfHeight();
      c.a = -c.b;
      c.round = cap.getRadius();
      return true;
    }
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(s);
      c.kind = Core::Kind::Box;
      c.half = box.getHalfExtentsWithoutMargin();
      c.round = box.getMargin();
      return true;
    }
    default:
      return false;
  }
}

btVector3 Closest(const Core& c, const btVector3& p) {
  switch (c.kind) {
    case Core::Kind::Point:
      return c.a;
    case Core::Kind::Segment: {
      btVector3 ab = c.b - c.a;
      float len2 = ab.length2();
      float t = len2 > 0 ? std::clamp((p - c.a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
      return c.a + ab * t;
    }
    case Core::Kind::Box:
      return {std::clamp(p.x(), -c.half.x(), c.half.x()), std::clamp(p.y(), -c.half.y(), c.half.y()),
              std::clamp(p.z(), -c.half.z(), c.half.z())};
  }
  return c.a;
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

struct Candidates : btBroadphaseRayCallback {
  const BulletWorld* w = nullptr;
  const QueryFilter* f = nullptr;
  btVector3 origin, dir;
  float radius = 0, maxDistance = 0;
  SphereSweepHit best;

  void Try(const btCollisionShape& shape, const btTransform& where, int slot) {
    if (!w->SlotPasses(slot, *f)) return;
    SphereSweepHit h;
    float reach = best.slot >= 0 ? best.distance : maxDistance;
    if (SphereSweep::CastShape(shape, where, origin, radius, dir, reach, h) &&
        (best.slot < 0 || h.distance < best.distance)) {
      best = h;
      best.slot = slot;
    }
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!w->ObjectPasses(o, *f)) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->isCompound()) {
      const auto& c = static_cast<const btCompoundShape&>(*shape);
      for (int i = 0; i < c.getNumChildShapes(); ++i)
        Try(*c.getChildShape(i), o->getWorldTransform() * c.getChildTransform(i),
            c.getChildShape(i)->getUserIndex());
    } else {
      Try(*shape, o->getWorldTransform(), w->SlotOf(o, -1));
    }
    return true;
  }
};

}  // namespace

bool SphereSweep::CastShape(const btCollisionShape& shape, const btTransform& where, const btVector3& origin,
                            float radius, const btVector3& dir, float maxDistance, SphereSweepHit& hit) {
  Core c;
  if (!CoreOf(shape, c)) return false;
  btTransform inv = where.inverse();
  btVector3 o = inv(origin), d = where.getBasis().transpose() * dir;
  float r = c.round + radius;
  if ((o - Closest(c, o)).length() < r - kOverlapSlop) return false;  // overlapped at the start

  float t = 0;
  bool found = false;
  switch (c.kind) {
    case Core::Kind::Point:
      found = RaySphere(o, d, c.a, r, t);
      break;
    case Core::Kind::Segment:
      found = RayCapsule(o, d, c.a, c.b, r, t);
      break;
    case Core::Kind::Box:
      found = RayRoundedBox(o, d, c.half, r, t);
      break;
  }
  if (!found || t > maxDistance) return false;
  btVector3 centre = o + d * t;
  btVector3 q = Closest(c, centre);
  btVector3 n = centre - q;
  n = n.length2() > 1e-12f ? n.normalized() : -d;
  if (n.dot(d) > -kParallel) return false;  // moving along it or away
  hit.distance = t;
  hit.normal = where.getBasis() * n;
  hit.point = where(q + n * c.round);
  return true;
}

bool SphereSweep::Cast(const BulletWorld& w, const btVector3& origin, float radius, const btVector3& dir,
                       float maxDistance, const QueryFilter& f, SphereSweepHit& hit) {
  Candidates cb;
  cb.w = &w;
  cb.f = &f;
  cb.origin = origin;
  cb.dir = dir;
  cb.radius = radius;
  cb.maxDistance = maxDistance;
  for (int i = 0; i < 3; ++i) {
    cb.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
    cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
  }
  cb.m_lambda_max = maxDistance;
  btVector3 grow(radius, radius, radius);
  const_cast<btDbvtBroadphase&>(w.broadphase).rayTest(origin, origin + dir * maxDistance, cb, -grow, grow);
  if (cb.best.slot < 0) return false;
  hit = cb.best;
  return true;
}

}  // namespace sp
