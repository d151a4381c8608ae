#pragma once
// Private to the physics room: the convex sweep result of the controllers' moves.
// It keeps the nearest solid hit that the sweep runs into (a surface that faces the motion),
// maps compound children back to their colliders, and can note the triggers crossed on the way.

#include <vector>

#include "platform/physics/BulletWorld.h"

namespace sp {

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  // A surface whose normal is this close to square with the motion is slid along, not hit.
  static constexpr float kParallel = 1e-4f;

  struct Crossed {
    uint32_t slot;
    float fraction;
  };

  SweepCallback(const BulletWorld& world, const QueryFilter& filter, btVector3 direction)
      : w(world), f(filter), dir(direction) {}

  bool needsCollision(btBroadphaseProxy* p) const override {
    return w.ObjectPasses(static_cast<const btCollisionObject*>(p->m_clientObject), f);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int s = w.SlotOf(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!w.SlotPasses(s, f)) return m_closestHitFraction;
    const ColliderSlot& c = w.colliders[s];
    if (c.def.isTrigger && f.collectTriggers) {
      if (crossed) crossed->push_back({static_cast<uint32_t>(s), r.m_hitFraction});
      return m_closestHitFraction;
    }
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(dir) > -kParallel) return m_closestHitFraction;  // moving along it or away
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      slot = s;
      normal = n.normalized();
      point = r.m_hitPointLocal;  // Bullet gives the hit point in world space here
    }
    return m_closestHitFraction;
  }

  const BulletWorld& w;
  const QueryFilter& f;
  btVector3 dir;
  std::vector<Crossed>* crossed = nullptr;

  int slot = -1;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
};

}  // namespace sp
