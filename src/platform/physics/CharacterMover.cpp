#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <vector>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/ShapeContact.h"

namespace sp {

namespace {

constexpr float kBackoff = 1e-3f;     // units kept back from a hit, so the next sweep starts clear
constexpr float kMinMove = 1e-6f;     // shorter motion is no motion
constexpr float kDeepEnough = 1e-4f;  // penetration below this is left to the skin
constexpr float kCrossing = 0.01f;    // units a capsule must travel on past a trigger's surface
constexpr float kParallel = 1e-4f;    // a surface this close to square with the motion is slid along
constexpr float kTouching = 1e-5f;    // shapes closer than this into each other only touch
constexpr float kReachSlop = 0.05f;   // units gathered beyond the farthest the move can reach
constexpr float kWakeSlack = 0.25f;   // units gathered around a capsule for the bodies it touches

RoundedSegment CapsuleAt(const btConvexShape& shape, const btVector3& centre) {
  const auto& cap = static_cast<const btCapsuleShape&>(shape);
  RoundedSegment r;
  r.centre = centre;
  r.halfLength = cap.getHalfHeight();
  r.radius = cap.getRadius();
  r.shape = &shape;
  r.where = btTransform(btMatrix3x3::getIdentity(), centre);
  return r;
}

// A box around an upright capsule as it moves from `from` to `to`, grown by `grow` (and a hair
// more, so that shapes only touching it stay inside).
struct Box {
  btVector3 mn, mx;
};
Box Around(const RoundedSegment& capsule, const btVector3& from, const btVector3& to, float grow) {
  float r = capsule.radius + grow + 1e-3f;
  btVector3 reach(r, r + capsule.halfLength, r);
  return {Least(from, to) - reach, Most(from, to) + reach};
}

void Place(RoundedSegment& r, const btVector3& centre) {
  r.centre = centre;
  r.where.setOrigin(centre);
}

// The shapes a move from `pos` by up to `length` may meet: the slide never strays further from its
// start than the motion is long, and the sweep capsule is the largest shape the move tests.
void GatherAround(BulletWorld& w, const ColliderSlot& s, const QueryFilter& f, const btVector3& pos,
                  float length) {
  const auto& cap = static_cast<const btCapsuleShape&>(*s.sweepShape);
  float r = cap.getRadius() + length + kReachSlop;
  btVector3 reach(r, r + cap.getHalfHeight(), r);
  w.nearby.Gather(w, f, pos - reach, pos + reach);
}

// Pushes the controller's own capsule out of the deepest solid overlap, again while any is left
// (up to kMaxDepenetration times). Returns whether it moved.
bool Depenetrate(BulletWorld& w, const ColliderSlot& s, const QueryFilter& f, btVector3& pos) {
  RoundedSegment capsule = CapsuleAt(*s.shape, pos);
  btVector3 gathered = pos;
  bool moved = false;
  for (int i = 0; i < CharacterMover::kMaxDepenetration; ++i) {
    if ((pos - gathered).length() > kReachSlop) {  // pushed beyond what was gathered
      GatherAround(w, s, f, pos, 0);
      gathered = pos;
    }
    Place(capsule, pos);
    float depth = 0;
    btVector3 push(0, 0, 0);
    Box box = Around(capsule, pos, pos, 0);
    for (const NearShape& n : w.nearby.shapes()) {
      if (n.trigger || !n.BoxTouches(box.mn, box.mx)) continue;
      btVector3 normal, point;
      float gap = ShapeContact::Gap(capsule, n, normal, point);
      if (-gap > depth) {
        depth = -gap;
        push = normal;
      }
    }
    if (depth <= kDeepEnough) break;
    pos += push * (depth + kBackoff);
    moved = true;
  }
  return moved;
}

// Whether the controller's own capsule (not grown by the skin) went into a trigger on its path,
// by more than kCrossing beyond the first touch; ending a move just touching one is no entry.
bool CapsuleEntered(RoundedSegment capsule, const NearShape& trigger, const std::vector<btVector3>& path) {
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    btVector3 step = path[i + 1] - path[i];
    float len = step.length();
    if (len <= kCrossing) continue;
    btVector3 dir = step / len;
    Place(capsule, path[i]);
    ContactHit h;
    if (!ShapeContact::Sweep(capsule, trigger, dir, len, h)) continue;
    if (h.distance == 0 && h.normal.dot(dir) >= 0) continue;  // already in it, and leaving
    if (len - h.distance > kCrossing) return true;
  }
  return false;
}

// The filter of what a controller meets: solids on the layers its own collides with, outside
// its group.
QueryFilter MoveFilter(const BulletWorld& w, uint32_t slot) {
  const ColliderSlot& s = w.colliders[slot];
  QueryFilter f;
  f.layerMask = w.matrix.Row(s.def.layer);
  f.hitTriggers = false;
  f.collectTriggers = true;
  f.excludeGroup = s.def.group;
  f.excludeSlot = static_cast<int>(slot);
  return f;
}

// Wakes the sleeping bodies among `near` that the capsule at `centre` is as close to as Bullet
// keeps a contact between them (closer than the contact breaking threshold of either shape).
void WakeTouchedAmong(BulletWorld& w, const ColliderSlot& s, const std::vector<NearShape>& near,
                      const btVector3& centre) {
  const auto& cap = static_cast<const btCapsuleShape&>(*s.shape);
  RoundedSegment capsule = CapsuleAt(cap, centre);
  for (const NearShape& n : near) {
    if (n.trigger) continue;
    const ColliderSlot& other = w.colliders[n.slot];
    BodySlot* b = w.Get(other.body);
    if (!b || b->body->isActive()) continue;
    float reach = std::max(s.contactReach, other.contactReach);
    if (Box box = Around(capsule, centre, centre, reach); !n.BoxTouches(box.mn, box.mx)) continue;
    // Most are far: first the bounding spheres along the capsule's upright segment.
    btVector3 c = n.where.getOrigin(), onAxis = centre;
    onAxis.setY(std::clamp(c.y(), centre.y() - cap.getHalfHeight(), centre.y() + cap.getHalfHeight()));
    float apart = cap.getRadius() + other.boundRadius + reach;
    if ((c - onAxis).length2() > apart * apart) continue;
    btVector3 normal, point;
    if (ShapeContact::Gap(capsule, n, normal, point) < reach) b->body->activate();
  }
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

  QueryFilter f = MoveFilter(w, slot);
  btTransform start = w.ShapeWorld(s);
  btVector3 pos = start.getOrigin();
  float moveLength = motion.Magnitude();
  // One broadphase query serves the whole move; a push out of an overlap moves the start, so the
  // shapes are gathered again around where the slide begins.
  GatherAround(w, s, f, pos, moveLength);
  if (Depenetrate(w, s, f, pos)) GatherAround(w, s, f, pos, moveLength);
  const std::vector<NearShape>& near = w.nearby.shapes();

  Vector3 moveDir = moveLength > 0 ? motion / moveLength : Vector3();
  btVector3 original = ToBt(motion);
  btVector3 remaining = original;
  btVector3 planes[kMaxIterations];
  int planeCount = 0;
  // Handed to the listener below, which may move another controller: taken, not shared.
  std::vector<ControllerHit> hits = std::move(w.scratchHits);
  hits.clear();
  std::vector<btVector3>& path = w.scratchPath;
  path.assign(1, pos);
  RoundedSegment sweeper = CapsuleAt(*s.sweepShape, pos);

  for (int i = 0; i < kMaxIterations; ++i) {
    float len = remaining.length();
    if (len < kMinMove) break;
    btVector3 dir = remaining / len;
    Place(sweeper, pos);
    // The nearest solid surface that the capsule grown by its skin runs into (not one it moves
    // along or away from); triggers never block.
    const NearShape* hitShape = nullptr;
    ContactHit hit;
    hit.distance = len;
    // Only shapes whose boxes the capsule's box reaches on its way to the nearest hit so far can
    // be hit nearer; the box shrinks as nearer hits are found (the floor under a falling capsule,
    // first in the list, leaves little of it).
    Box reach = Around(sweeper, pos, pos + remaining, 0);
    for (const NearShape& n : near) {
      if (n.trigger || !n.BoxTouches(reach.mn, reach.mx)) continue;
      ContactHit h;
      if (ShapeContact::Sweep(sweeper, n, dir, hit.distance, h) && h.distance < hit.distance &&
          h.normal.dot(dir) < -kParallel) {
        hit = h;
        hitShape = &n;
        reach = Around(sweeper, pos, pos + dir * hit.distance, 0);
      }
    }
    if (!hitShape) {
      pos += remaining;
      path.push_back(pos);
      break;
    }
    float travel = std::max(0.0f, hit.distance - kBackoff);
    pos += dir * travel;
    path.push_back(pos);

    ColliderId hitId = w.IdOf(static_cast<uint32_t>(hitShape->slot));
    bool reported =
        std::any_of(hits.begin(), hits.end(), [&](const ControllerHit& h) { return h.collider == hitId; });
    if (!reported)  // one report per collider and move, so a wall bounce is not applied twice
      hits.push_back({w.IdOf(slot), s.ctrl.user, hitId, w.colliders[hitShape->slot].def.user,
                      FromBt(hit.point), FromBt(hit.normal), moveDir, moveLength});
    result.flags |= Classify(hit.normal, s.groundCos);

    // Slide: keep the rest of the motion along the surface.
    btVector3 n = hit.normal;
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

  if ((pos - start.getOrigin()).length2() > kMinMove * kMinMove) {
    WakeTouchedAmong(w, s, near, start.getOrigin());
    WakeTouchedAmong(w, s, near, pos);
  }

  btVector3 offset = start.getOrigin() - ToBt(s.ctrl.pose.position);
  s.ctrl.pose.position = FromBt(pos - offset);
  s.def.pose = s.ctrl.pose;
  w.PlaceObject(slot);
  result.position = s.ctrl.pose.position;

  // Trigger entries: what the capsule ends in, then what it passed through on the way (a fast
  // move over a small volume).
  std::vector<BulletWorld::TriggerEvent> events = std::move(w.scratchMoveEvents);
  events.clear();
  std::vector<uint64_t>& keys = w.scratchMoveKeys;
  keys.clear();
  ColliderId self = w.IdOf(slot);
  RoundedSegment body = CapsuleAt(*s.shape, pos);
  Box end = Around(body, pos, pos, 0), travelled = end;
  for (const btVector3& p : path) {
    travelled.mn.setMin(end.mn - pos + p);
    travelled.mx.setMax(end.mx - pos + p);
  }
  for (const NearShape& n : near) {
    if (!n.trigger || !n.BoxTouches(end.mn, end.mx)) continue;
    btVector3 normal, point;
    if (ShapeContact::Gap(body, n, normal, point) >= -kTouching) continue;
    uint64_t key = TriggerPairs::Key(slot, static_cast<uint32_t>(n.slot));
    keys.push_back(key);
    if (!w.pairs.Has(key)) events.push_back({w.IdOf(static_cast<uint32_t>(n.slot)), self});
  }
  for (const NearShape& n : near) {
    if (!n.trigger || !n.BoxTouches(travelled.mn, travelled.mx)) continue;
    uint64_t key = TriggerPairs::Key(slot, static_cast<uint32_t>(n.slot));
    if (w.pairs.Has(key) || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    if (CapsuleEntered(body, n, path)) events.push_back({w.IdOf(static_cast<uint32_t>(n.slot)), self});
  }
  w.pairs.ReplaceFor(slot, keys);

  if (w.listener) w.listener->OnControllerMoved(self, result);
  w.Dispatch(hits);
  w.Dispatch(events);
  if (w.scratchHits.capacity() < hits.capacity()) w.scratchHits = std::move(hits);
  if (w.scratchMoveEvents.capacity() < events.capacity()) w.scratchMoveEvents = std::move(events);
  return result;
}

void CharacterMover::WakeTouched(BulletWorld& w, uint32_t slot, const btVector3& centre) {
  const ColliderSlot& s = w.colliders[slot];
  QueryFilter f = MoveFilter(w, slot);
  f.collectTriggers = false;
  btVector3 mn, mx;
  s.shape->getAabb(btTransform(btQuaternion::getIdentity(), centre), mn, mx);
  btVector3 slack(kWakeSlack, kWakeSlack, kWakeSlack);
  w.nearby.Gather(w, f, mn - slack, mx + slack);
  WakeTouchedAmong(w, s, w.nearby.shapes(), centre);
}

}  // namespace sp
