/*
 * Finds the first collider a moving sphere runs into. Cast gathers candidates from Bullet's
 * broadphase and, if the filter wants them, from the trigger index; both go through
 * Candidates::Try, so solids and triggers compete for one nearest hit. CastShape does the exact
 * test in the shape's own frame.
 */
#include "platform/physics/SphereSweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/ShapeCore.h"

namespace sp {

namespace {

constexpr float kParallel = 1e-4f;     // as the controller's sweeps: moving along a surface is no hit
constexpr float kOverlapSlop = 1e-4f;  // closer than this inside at the start counts as overlapping

struct Candidates : btBroadphaseRayCallback {
  const BulletWorld* w = nullptr;
  const QueryFilter* f = nullptr;
  btVector3 origin, dir;
  float radius = 0, maxDistance = 0;
  SphereSweepHit best;

  void Try(const btCollisionShape& shape, const btTransform& where, int slot) {
    if (!w->SlotPasses(slot, *f)) return;
    SphereSweepHit h;
    // The best distance so far becomes the reach: after a hit at 3, a shape first touched at 5 is
    // turned away by CastShape. On a tie the earlier candidate stays.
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
      // Each child is tried at its own world placement, and its user index serves as the slot, so
      // the hit names the child's collider.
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
  ShapeCore c;
  if (!ShapeCore::Of(shape, c)) return false;
  btTransform inv = where.inverse();
  // The transposed rotation is its inverse. The direction takes no translation and stays unit, so
  // t is a true distance.
  btVector3 o = inv(origin), d = where.getBasis().transpose() * dir;
  float r = c.round + radius;
  // With roundings 0.5 and 0.3, a centre 0.79 from the core is skipped, while one at 0.79995
  // counts as touching and can still hit at distance 0.
  if ((o - c.Closest(o)).length() < r - kOverlapSlop) return false;  // overlapped at the start

  float t = 0;
  if (!c.RayEntry(o, d, radius, t) || t > maxDistance) return false;
  btVector3 centre = o + d * t;
  btVector3 q = c.Closest(centre);
  btVector3 n = centre - q;
  // With the centre on the core there is no direction to normalise, so the normal faces back along
  // the motion.
  n = n.length2() > 1e-12f ? n.normalized() : -d;
  // Sliding level over a floor gives a dot of 0 and no hit; falling straight onto it gives −1 and
  // a hit.
  if (n.dot(d) > -kParallel) return false;  // moving along it or away
  hit.distance = t;
  hit.normal = where.getBasis() * n;
  // Only the shape's own rounding is added, which puts the point on its surface, not at the
  // sphere's centre.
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
    // A zero component gets a large finite inverse, as an infinite one could turn into NaN when
    // multiplied by 0 in the box test.
    cb.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
    cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
  }
  cb.m_lambda_max = maxDistance;
  btVector3 grow(radius, radius, radius);
  // Node boxes are widened by the radius, so the centre's ray also finds boxes that only the
  // sphere's side would reach.
  const_cast<btDbvtBroadphase&>(w.broadphase).rayTest(origin, origin + dir * maxDistance, cb, -grow, grow);
  if (f.hitTriggers) {  // triggers are not in Bullet's world, only in the index
    btVector3 end = origin + dir * maxDistance;
    w.triggers.ForEach(Least(origin, end) - grow, Most(origin, end) + grow, f.layerMask,
                       [&](uint32_t slot, const btConvexShape& shape, const btTransform& where) {
                         cb.Try(shape, where, static_cast<int>(slot));
                       });
  }
  if (cb.best.slot < 0) return false;
  hit = cb.best;
  return true;
}

}  // namespace sp
