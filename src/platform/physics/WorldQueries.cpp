/*
 * Answers rays, sphere casts and overlap tests against the colliders a layer mask admits. Casts
 * normalise the direction, freshen the broadphase and shorten the reach to the world's bounds
 * before searching; overlaps build a temporary Bullet shape, collect slots and turn them into ids
 * with ToIds. The overlaps share w.scratchSlots, so one must finish with it before the next
 * begins.
 */
#include "platform/physics/WorldQueries.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/ShapeContact.h"
#include "platform/physics/SphereSweep.h"

namespace sp {

namespace {

// Long rays lose precision in single floats (a hit fraction of a 10⁶-unit ray is only good to a
// tenth of a unit), so a cast never reaches further than just past the world's own bounds.
float ClampToWorld(BulletWorld& w, Vector3 origin, float maxDistance, float radius) {
  btVector3 mn, mx, tn, tx;
  w.solids.Bounds(mn, mx);
  w.triggers.Bounds(tn, tx);
  // An empty index reports a zero box at the origin, which must not be merged: with solids at x
  // 100 to 110 and no triggers, it would stretch the bounds back to 0.
  if (w.solids.size() == 0) {
    mn = tn;
    mx = tx;
  } else if (w.triggers.size() > 0) {
    mn.setMin(tn);
    mx.setMax(tx);
  }
  btVector3 o = ToBt(origin);
  float farthest = 0;
  // The point of a box farthest from the origin is a corner, so eight tests suffice. The bits of i
  // choose the sides: 5 is max x, min y, max z.
  for (int i = 0; i < 8; ++i) {
    btVector3 corner((i & 1) ? mx.x() : mn.x(), (i & 2) ? mx.y() : mn.y(), (i & 4) ? mx.z() : mn.z());
    farthest = std::max(farthest, (corner - o).length());
  }
  // The radius and one extra unit keep a hit on the far side within reach: farthest 50 and radius
  // 2 turn a limit of 1000000 into 53.
  return std::min(maxDistance, farthest + radius + 1.0f);
}

QueryFilter MaskFilter(const BulletWorld& w, uint32_t mask) {
  QueryFilter f;
  f.layerMask = mask;
  f.hitTriggers = w.queriesHitTriggers;
  return f;
}

// Both pointers must be set before the ray test, and the filter must live until it ends.
struct NearestRay : btCollisionWorld::RayResultCallback {
  const BulletWorld* w;
  const QueryFilter* f;
  int slot = -1;
  btVector3 normal{0, 0, 0};
  bool needsCollision(btBroadphaseProxy* p) const override {
    return w->ObjectPasses(static_cast<const btCollisionObject*>(p->m_clientObject), *f);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet puts the child's index in m_triangleIndex; −1 stands for a hit
    // without shape info.
    int s = w->SlotOf(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    // The returned fraction is Bullet's new limit, so a refused hit returns it unchanged and does
    // not hide colliders behind it.
    if (!w->SlotPasses(s, *f) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    slot = s;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return m_closestHitFraction;
  }
};

// Where a ray from outside a shape enters it, and the surface's normal there; a ray that starts
// inside does not hit it, as in Bullet's ray tests.
bool RayIntoShape(const btConvexShape& shape, const btTransform& where, const btVector3& from,
                  const btVector3& dir, float& t, btVector3& normal) {
  ShapeCore c;
  if (!ShapeCore::Of(shape, c)) return false;
  btTransform toLocal = where.inverse();
  btVector3 o = toLocal(from), d = toLocal.getBasis() * dir;
  // RayEntry would report a start inside as a hit at 0, so that case is refused first. A start
  // exactly on the surface counts as inside too.
  if ((o - c.Closest(o)).length2() <= c.round * c.round || !c.RayEntry(o, d, 0, t)) return false;
  // The normal runs from the core to the entry point: for a sphere of radius 2 at the origin, a
  // ray from x = −5 along +x enters at t = 3, at x = −2, with normal −x.
  btVector3 x = o + d * t, n = x - c.Closest(x);
  normal = where.getBasis() * (n.length2() > 1e-12f ? n.normalized() : -d);
  return true;
}

void ToIds(const BulletWorld& w, const std::vector<uint32_t>& slots, std::vector<ColliderId>& out) {
  out.clear();
  for (uint32_t s : slots) out.push_back(w.IdOf(s));
}

}  // namespace

bool WorldQueries::Raycast(BulletWorld& w, Vector3 origin, Vector3 direction, float maxDistance,
                           uint32_t mask, PhysicsHit& hit) {
  Vector3 dir = direction.Normalized();
  // Written as a negation, the distance test also refuses NaN.
  if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  w.FreshenBroadphase();
  float reach = ClampToWorld(w, origin, maxDistance, 0);
  QueryFilter f = MaskFilter(w, mask);
  NearestRay cb;
  cb.w = &w;
  cb.f = &f;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  w.world.rayTest(from, to, cb);
  int slot = cb.slot;
  // The fraction is of the shortened ray, so it scales by reach, not maxDistance: 0.5 of 53 is
  // 26.5. Without a solid hit the limit is reach itself, which drops triggers past the ray's end.
  float distance = cb.slot >= 0 ? cb.m_closestHitFraction * reach : reach;
  btVector3 normal = cb.normal;
  // A trigger replaces the hit only when strictly nearer, so at equal distance the solid wins.
  if (f.hitTriggers)  // triggers are not in Bullet's world, only in the index
    w.triggers.ForEach(Least(from, to), Most(from, to), mask,
                       [&](uint32_t s, const btConvexShape& shape, const btTransform& where) {
                         float t;
                         btVector3 n;
                         if (w.SlotPasses(static_cast<int>(s), f) &&
                             RayIntoShape(shape, where, from, ToBt(dir), t, n) && t < distance) {
                           slot = static_cast<int>(s);
                           distance = t;
                           normal = n;
                         }
                       });
  if (slot < 0) return false;
  hit.collider = w.IdOf(static_cast<uint32_t>(slot));
  hit.user = w.colliders[slot].def.user;
  hit.distance = distance;
  hit.point = origin + dir * hit.distance;
  hit.normal = FromBt(normal.normalized());
  return true;
}

bool WorldQueries::SphereCast(BulletWorld& w, Vector3 origin, float radius, Vector3 direction,
                              float maxDistance, uint32_t mask, PhysicsHit& hit) {
  Vector3 dir = direction.Normalized();
  // A radius of zero or less finds nothing here; Raycast is the query without thickness.
  if (dir.SqrMagnitude() == 0 || !(maxDistance > 0) || !(radius > 0)) return false;
  w.FreshenBroadphase();
  // The radius is passed on because the sphere's centre may have to travel past the bounds.
  float reach = ClampToWorld(w, origin, maxDistance, radius);
  SphereSweepHit h;
  if (!SphereSweep::Cast(w, ToBt(origin), radius, ToBt(dir), reach, MaskFilter(w, mask), h)) return false;
  hit.collider = w.IdOf(static_cast<uint32_t>(h.slot));
  hit.user = w.colliders[h.slot].def.user;
  hit.distance = h.distance;
  hit.point = FromBt(h.point);
  hit.normal = FromBt(h.normal);
  return true;
}

void WorldQueries::OverlapSphere(BulletWorld& w, Vector3 center, float radius, uint32_t mask,
                                 std::vector<ColliderId>& out) {
  out.clear();
  if (!(radius > 0)) return;
  btSphereShape sphere(radius);
  w.scratchSlots.clear();
  w.OverlapSlots(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), MaskFilter(w, mask),
                 w.scratchSlots);
  ToIds(w, w.scratchSlots, out);
}

void WorldQueries::OverlapCapsule(BulletWorld& w, Vector3 p0, Vector3 p1, float radius, uint32_t mask,
                                  std::vector<ColliderId>& out) {
  out.clear();
  if (!(radius > 0)) return;
  Vector3 axis = p1 - p0;
  float length = axis.Magnitude();
  // Bullet's capsule stands along y; turn y onto the segment.
  btQuaternion turn = btQuaternion::getIdentity();
  // Ends that nearly coincide give no direction, so the capsule stays unturned; at such a length
  // it is practically a sphere.
  if (length > 1e-6f) {
    btVector3 a = ToBt(axis / length), up(0, 1, 0);
    // The cross product is the axis to turn about and the dot product the cosine of the angle: for
    // a segment along +x they are −z and 0, a quarter turn. Clamping keeps a rounded cosine just
    // above 1 from making acos return NaN.
    btVector3 c = up.cross(a);
    float d = up.dot(a);
    // Along y the cross product vanishes and cannot be normalised: a segment pointing up needs no
    // turn, one pointing down a half turn about x.
    if (c.length2() < 1e-12f)
      turn = d > 0 ? btQuaternion::getIdentity() : btQuaternion(btVector3(1, 0, 0), SIMD_PI);
    else
      turn = btQuaternion(c.normalized(), std::acos(std::clamp(d, -1.0f, 1.0f)));
  }
  // Bullet's height is the distance between the centres of the two caps, so the segment's length
  // goes in without the radius.
  btCapsuleShape capsule(radius, length);
  w.scratchSlots.clear();
  w.OverlapSlots(capsule, btTransform(turn, ToBt((p0 + p1) * 0.5f)), MaskFilter(w, mask), w.scratchSlots);
  ToIds(w, w.scratchSlots, out);
}

void WorldQueries::OverlapBox(BulletWorld& w, Vector3 center, Vector3 halfExtents, Quaternion rotation,
                              uint32_t mask, std::vector<ColliderId>& out) {
  out.clear();
  // Negative half extents count by their size. Unlike the radius queries, a zero size is not
  // turned away here.
  auto box = MakeBox(ToBt(Vector3::Abs(halfExtents)));
  w.scratchSlots.clear();
  w.OverlapSlots(*box, btTransform(ToBt(rotation.Normalized()), ToBt(center)), MaskFilter(w, mask),
                 w.scratchSlots);
  ToIds(w, w.scratchSlots, out);
}

}  // namespace sp
