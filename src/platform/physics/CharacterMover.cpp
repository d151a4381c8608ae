#include "platform/physics/CharacterMover.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <vector>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/SweepCallback.h"

namespace sp {

namespace {

constexpr float kBackoff = 1e-3f;     // units kept back from a hit, so the next sweep starts clear
constexpr float kMinMove = 1e-6f;     // shorter motion is no motion
constexpr float kDeepEnough = 1e-4f;  // penetration below this is left to the skin
constexpr float kCrossing = 0.01f;    // units a capsule must travel on past a trigger's surface

// The deepest penetration of the controller's own capsule, and the way out of it.
struct DeepestContact : btCollisionWorld::ContactResultCallback {
  const BulletWorld* w;
  const QueryFilter* f;
  const btCollisionObject* probe;
  float depth = 0;
  btVector3 push{0, 0, 0};
  bool needsCollision(btBroadphaseProxy* p) const override {
    return w->ObjectPasses(static_cast<const btCollisionObject*>(p->m_clientObject), *f);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    float d = cp.getDistance();
    if (d >= -kDeepEnough) return 0;
    bool probeIsA = a->getCollisionObject() == probe;
    const btCollisionObjectWrapper* other = probeIsA ? b : a;
    if (!w->SlotPasses(w->SlotOfShape(other->getCollisionObject(), other->getCollisionShape()), *f)) return 0;
    if (-d > depth) {
      depth = -d;
      // The normal on B points from B towards A.
      push = probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }
};

void Depenetrate(BulletWorld& w, const ColliderSlot& s, const QueryFilter& f, btVector3& pos) {
  QueryFilter solid = f;
  solid.collectTriggers = false;
  solid.hitTriggers = false;
  btCollisionObject probe;
  probe.setCollisionShape(s.shape.get());
  probe.setUserIndex(-1);
  probe.setUserIndex2(-1);
  for (int i = 0; i < CharacterMover::kMaxDepenetration; ++i) {
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
    DeepestContact cb;
    cb.w = &w;
    cb.f = &solid;
    cb.probe = &probe;
    w.world.contactTest(&probe, cb);
    if (cb.depth <= 0) return;
    pos += cb.push * (cb.depth + kBackoff);
  }
}

// Whether the controller's own capsule (not grown by the skin) went into a trigger on its path,
// by more than kCrossing beyond the first touch; ending a move just touching one is no entry.
bool CapsuleEntered(const ColliderSlot& controller, const ColliderSlot& trigger,
                    const std::vector<btVector3>& path) {
  btCollisionObject* o = trigger.object.get();
  if (!o || !trigger.inWorld) return false;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    btCollisionWorld::ClosestConvexResultCallback cb(path[i], path[i + 1]);
    btCollisionWorld::objectQuerySingle(static_cast<const btConvexShape*>(controller.shape.get()),
                                        btTransform(btQuaternion::getIdentity(), path[i]),
                                        btTransform(btQuaternion::getIdentity(), path[i + 1]), o,
                                        o->getCollisionShape(), o->getWorldTransform(), cb, 0);
    if (cb.hasHit() && (1 - cb.m_closestHitFraction) * (path[i + 1] - path[i]).length() > kCrossing)
      return true;
  }
  return false;
}

int Classify(const btVector3& n, float groundCos) {
  if (n.y() >= groundCos) return kCollidedBelow;
  if (n.y() <= -groundCos) return kCollidedAbove;
  return kCollidedSides;
}

}  // namespace

MoveResult CharacterMover::Move(BulletWorld& w, uint32_t slot, Vector3 motion) {
  ColliderSlot& s = w.colliders[slot];
  MoveResult result;
  result.position = s.ctrl.pose.position;
  if (!s.ctrl.enabled) return result;

  QueryFilter f;
  f.layerMask = w.matrix.Row(s.def.layer);
  f.hitTriggers = false;
  f.collectTriggers = true;
  f.excludeGroup = s.def.group;
  f.excludeSlot = static_cast<int>(slot);

  btTransform start = w.ShapeWorld(s);
  btVector3 pos = start.getOrigin();
  Depenetrate(w, s, f, pos);

  float moveLength = motion.Magnitude();
  Vector3 moveDir = moveLength > 0 ? motion / moveLength : Vector3();
  btVector3 original = ToBt(motion);
  btVector3 remaining = original;
  btVector3 planes[kMaxIterations];
  int planeCount = 0;
  std::vector<ControllerHit> hits;
  std::vector<SweepCallback::Crossed> crossed;
  std::vector<btVector3> path{pos};

  for (int i = 0; i < kMaxIterations; ++i) {
    float len = remaining.length();
    if (len < kMinMove) break;
    btVector3 dir = remaining / len;
    SweepCallback cb(w, f, dir);
    cb.crossed = &crossed;
    size_t crossedBefore = crossed.size();
    w.world.convexSweepTest(s.sweepShape.get(), btTransform(btQuaternion::getIdentity(), pos),
                            btTransform(btQuaternion::getIdentity(), pos + remaining), cb, 0);
    if (!cb.hasHit()) {
      pos += remaining;
      path.push_back(pos);
      break;
    }
    float hitFraction = cb.m_closestHitFraction;
    crossed.erase(
        std::remove_if(crossed.begin() + static_cast<long>(crossedBefore), crossed.end(),
                       [hitFraction](const SweepCallback::Crossed& c) { return c.fraction > hitFraction; }),
        crossed.end());
    float travel = std::max(0.0f, hitFraction * len - kBackoff);
    pos += dir * travel;
    path.push_back(pos);

    ColliderId hitId = w.IdOf(static_cast<uint32_t>(cb.slot));
    bool reported =
        std::any_of(hits.begin(), hits.end(), [&](const ControllerHit& h) { return h.collider == hitId; });
    if (!reported)  // one report per collider and move, so a wall bounce is not applied twice
      hits.push_back({w.IdOf(slot), s.ctrl.user, hitId, w.colliders[cb.slot].def.user, FromBt(cb.point),
                      FromBt(cb.normal), moveDir, moveLength});
    result.flags |= Classify(cb.normal, s.groundCos);

    // Slide: keep the rest of the motion along the surface.
    btVector3 n = cb.normal;
    btVector3 rest = dir * (len - travel);
    rest -= n * rest.dot(n);
    for (int p = 0; p < planeCount; ++p) {
      if (rest.dot(planes[p]) >= -kMinMove) continue;
      // It would go back into an earlier surface: only the crease of the two is left.
      btVector3 crease = planes[p].cross(n);
      if (crease.length2() < 1e-12f) {
        rest.setZero();
      } else {
        crease.normalize();
        rest = crease * rest.dot(crease);
      }
      for (int q = 0; q < planeCount; ++q)
        if (q != p && rest.dot(planes[q]) < -kMinMove) rest.setZero();  // boxed in by three
      break;
    }
    planes[planeCount++] = n;
    if (rest.dot(original) <= 0) break;  // never slide back against the motion
    remaining = rest;
  }

  btVector3 offset = start.getOrigin() - ToBt(s.ctrl.pose.position);
  s.ctrl.pose.position = FromBt(pos - offset);
  s.def.pose = s.ctrl.pose;
  w.PlaceObject(slot);
  result.position = s.ctrl.pose.position;

  // Trigger entries: what the capsule ends in, and what it passed through on the way.
  std::vector<uint32_t> inside;
  w.TriggerOverlaps(slot, inside);
  std::vector<uint64_t> keys;
  std::vector<BulletWorld::TriggerEvent> events;
  ColliderId self = w.IdOf(slot);
  for (uint32_t o : inside) {
    uint64_t key = TriggerPairs::Key(slot, o);
    keys.push_back(key);
    if (!w.pairs.Has(key)) events.push_back({w.IdOf(o), self});
  }
  // Passed through on the way (a fast move over a small volume): the sweep grown by the skin
  // found it, and the capsule itself must have touched it too.
  for (const SweepCallback::Crossed& c : crossed) {
    uint64_t key = TriggerPairs::Key(slot, c.slot);
    if (w.pairs.Has(key) || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    if (!CapsuleEntered(w.colliders[slot], w.colliders[c.slot], path)) continue;
    bool sent = std::any_of(events.begin(), events.end(),
                            [&](const BulletWorld::TriggerEvent& e) { return e.trigger.index == c.slot; });
    if (!sent) events.push_back({w.IdOf(c.slot), self});
  }
  w.pairs.ReplaceFor(slot, keys);

  if (w.listener) w.listener->OnControllerMoved(self, result);
  w.Dispatch(hits);
  w.Dispatch(events);
  return result;
}

}  // namespace sp
