/*
 * Keeps collider and body slots in step with a Bullet dynamics world and with two shape indexes,
 * one for solids and one for triggers. BuildShape makes a collider's shape; PlaceObject then gives
 * a free-standing collider its own Bullet object, while RebuildBody folds a body's colliders into
 * one rigid body. Moves only mark a slot stale, and FreshenBroadphase brings Bullet's boxes up to
 * date before they are read. Bullet objects carry slot numbers in their user indexes, which the
 * pair filter and the queries use to get back to the slots.
 */
#include "platform/physics/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/ShapeContact.h"

namespace sp {

namespace {

constexpr float kMinSize = 1e-3f;      // smallest edge or radius a shape is given, units
constexpr float kBoxMargin = 0.04f;    // Bullet's usual margin, kept inside the box's faces
constexpr float kMinSkin = 1e-3f;      // a controller always keeps at least this gap
constexpr float kSleepLinear = 0.1f;   // units per second below which a body may fall asleep
constexpr float kSleepAngular = 0.1f;  // radians per second
constexpr float kTouching = 1e-5f;     // shapes closer than this into each other only touch

// Bullet damps by (1 − d)^dt; our drag slows by 1 / (1 + drag × dt) each step of dt. Over one
// fixed step both give the same speed.
float DragToDamping(float drag, float step) {
  // The exponent −1 / step cancels Bullet's power of dt. With drag 1 and step 0.02, d = 1 −
  // 1.02^−50 ≈ 0.628, and (1 − 0.628)^0.02 ≈ 0.980, the same as 1 / 1.02.
  if (drag <= 0 || step <= 0) return 0;
  float d = 1.0f - std::pow(1.0f + drag * step, -1.0f / step);
  return std::clamp(d, 0.0f, 1.0f);
}

float MaxAbs3(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// The volume of the bounding box, not of the shape itself: a sphere of radius 1 counts as about 8.
// It serves as a weight for the centre of mass, and the floor keeps the sum that RebuildBody
// divides by above zero.
float Volume(const btConvexShape& shape) {
  btVector3 mn, mx;
  shape.getAabb(btTransform::getIdentity(), mn, mx);
  btVector3 e = mx - mn;
  return std::max(e.x() * e.y() * e.z(), 1e-9f);
}

// `height` is the full height with both caps, while Bullet wants only the part between the cap
// centres: height 2 with radius 0.5 leaves 1. A height below the diameter gives 0, which is a
// sphere.
std::unique_ptr<btConvexShape> MakeCapsule(int axis, float radius, float height) {
  float cylinder = std::max(0.0f, height - 2 * radius);
  switch (axis) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(radius, cylinder);
  }
}

}  // namespace

std::unique_ptr<btBoxShape> MakeBox(btVector3 halfExtents) {
  for (int i = 0; i < 3; ++i) halfExtents[i] = std::max(halfExtents[i], kMinSize * 0.5f);
  auto box = std::make_unique<btBoxShape>(halfExtents);
  // The margin must stay smaller than the box it lies in, so a thin box gets half of its smallest
  // half extent: 0.02 gives a margin of 0.01 instead of 0.04.
  box->setMargin(std::min(kBoxMargin, 0.5f * halfExtents[halfExtents.minAxis()]));
  return box;
}

// Takes the place of Bullet's own loop so that sleeping bodies are skipped as well as static and
// kinematic ones; they are neither damped nor given a new predicted transform.
void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

void DynamicsWorld::updateAabbs() {
  btDiscreteDynamicsWorld::updateAabbs();
  // Setting a proxy's own box again leaves the box as it is but counts as a move, so the
  // broadphase does not let the proxy age into its set of resting objects. The pointers are used
  // unchecked: a proxy has to leave keepMoving before its object leaves the world.
  for (btBroadphaseProxy* p : keepMoving)
    getBroadphase()->setAabb(p, p->m_aabbMin, p->m_aabbMax, getDispatcher());
}

// Lets time pass without simulating, so that the remainder carried into the next real step is the
// one stepping would have left. With 0.015 stored, a time step of 0.03 and a fixed step of 0.02,
// the 0.045 holds two steps and 0.005 stays. The fixed step must be above zero.
void DynamicsWorld::Idle(btScalar timeStep, btScalar fixedTimeStep) {
  // The time-keeping at the head of stepSimulation, the same arithmetic.
  m_fixedTimeStep = fixedTimeStep;
  m_localTime += timeStep;
  if (m_localTime >= fixedTimeStep) {
    int steps = int(m_localTime / fixedTimeStep);
    m_localTime -= steps * fixedTimeStep;
  }
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  // Only a dynamic body needs contacts solved; everything else is moved by its owner.
  if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
  if (!a->hasContactResponse() || !b->hasContactResponse()) return false;  // triggers
  // A user index of 0 or more is a collider slot, which covers free-standing colliders and bodies
  // with a single collider. Otherwise the second user index names a body, whose layers are the
  // union of its colliders' layers.
  auto info = [this](const btCollisionObject* o, uint32_t& layers, uint64_t& group) {
    if (int s = o->getUserIndex(); s >= 0) {
      layers = 1u << w->colliders[s].def.layer;
      group = w->colliders[s].def.group;
    } else {
      const BodySlot& body = w->bodies[o->getUserIndex2()];
      layers = body.layers;
      group = body.group;
    }
  };
  uint32_t la = 0, lb = 0;
  uint64_t ga = 0, gb = 0;
  info(a, la, ga);
  info(b, lb, gb);
  // One matching pair of layers is enough here, so a body of several colliders may pass although
  // some of its children are on layers that do not collide with the other side.
  if ((w->matrix.RowsOf(la) & lb) == 0) return false;
  // Group 0 means no group; two objects of the same non-zero group never collide.
  return ga == 0 || ga != gb;
}

btDefaultCollisionConfiguration& BulletWorld::SharedConfig() {
  // Made before the first world and so gone after the last (the main one is a static too).
  static btDefaultCollisionConfiguration config;
  return config;
}

BulletWorld::BulletWorld() {
  pairFilter.w = this;
  world.getPairCache()->setOverlapFilterCallback(&pairFilter);
  world.setGravity(ToBt(gravity));
  // Static colliders get their boxes updated when their owners move them, not every sub-step.
  world.setForceUpdateAllAabbs(false);
  // Pairs are collided once a step rather than after every moved box: only the bodies need them,
  // and only while stepping.
  broadphase.m_deferedcollide = true;
}

BulletWorld::~BulletWorld() {
  // Bullet's world keeps plain pointers and owns neither bodies nor objects, so they are taken out
  // while they still exist.
  for (auto& b : bodies)
    if (b.inWorld) world.removeRigidBody(b.body.get());
  for (auto& c : colliders)
    if (c.inBullet) world.removeCollisionObject(c.object.get());
}

// ---------------------------------------------------------------------------------------------
// Slots

ColliderSlot* BulletWorld::Get(ColliderId id) {
  if (id.IsNull() || id.index >= colliders.size()) return nullptr;
  ColliderSlot& s = colliders[id.index];
  // The generation tells a reused slot from the one the id was given for: once slot 3 is freed its
  // generation moves from 1 to 2, and an old id with generation 1 finds nothing.
  return s.used && s.generation == id.generation ? &s : nullptr;
}
const ColliderSlot* BulletWorld::Get(ColliderId id) const { return const_cast<BulletWorld*>(this)->Get(id); }

BodySlot* BulletWorld::Get(BodyId id) {
  if (id.IsNull() || id.index >= bodies.size()) return nullptr;
  BodySlot& b = bodies[id.index];
  return b.used && b.generation == id.generation ? &b : nullptr;
}
const BodySlot* BulletWorld::Get(BodyId id) const { return const_cast<BulletWorld*>(this)->Get(id); }

uint32_t BulletWorld::NewColliderSlot() {
  uint32_t slot;
  if (!freeColliders.empty()) {
    // The slot freed last is reused first. FreeColliderSlot has already moved its generation on,
    // so old ids stay invalid.
    slot = freeColliders.back();
    freeColliders.pop_back();
  } else {
    slot = static_cast<uint32_t>(colliders.size());
    colliders.emplace_back();
  }
  colliders[slot].used = true;
  return slot;
}

// Resetting the slot destroys its shape and its Bullet object, so no body may still be using the
// shape: it has to be off the body's list, and the body rebuilt, by then.
void BulletWorld::FreeColliderSlot(uint32_t slot) {
  ColliderSlot& s = colliders[slot];
  // Has to come before the reset below, or Bullet would be left with a pointer to a destroyed
  // object.
  RemoveObject(s);
  // Pairs are kept by slot number, so the next collider in this slot would otherwise inherit them.
  pairs.RemoveAll(slot);
  uint32_t generation = s.generation + 1;
  s = ColliderSlot();
  s.generation = generation == 0 ? 1 : generation;  // 0 is the null id
  solids.Remove(slot);
  triggers.Remove(slot);
  freeColliders.push_back(slot);
}

// ---------------------------------------------------------------------------------------------
// Shapes and placement

void BulletWorld::BuildShape(ColliderSlot& s) {
  if (s.controller) {
    // Scales may be negative (mirrored owners), so sizes are taken from their absolute values. The
    // radius follows the wider of the two horizontal axes, and the height never drops below the
    // diameter.
    Vector3 sc = Vector3::Abs(s.ctrl.pose.scale);
    float r = std::max(kMinSize, s.ctrl.radius * std::max(sc.x, sc.z));
    float h = std::max(2 * r, s.ctrl.height * sc.y);
    float skin = std::max(kMinSkin, s.ctrl.skinWidth);
    s.shape = MakeCapsule(1, r, h);
    // The sweep capsule is larger by the skin on every side: radius 0.5, height 2 and skin 0.08
    // give 0.58 and 2.16.
    s.sweepShape = MakeCapsule(1, r + skin, h + 2 * skin);
    // The slope limit is kept as a cosine: 45 degrees gives about 0.707, and the clamp holds it
    // between 1 (flat) and 0 (a wall).
    s.groundCos = std::cos(std::clamp(s.ctrl.slopeLimit, 0.0f, 90.0f) * 3.14159265f / 180.0f);
  } else {
    const ColliderDef& d = s.def;
    Vector3 sc = d.pose.scale;
    switch (d.shape) {
      case ColliderShape::Box:
        s.shape = MakeBox(ToBt(Vector3::Abs(Vector3::Scale(d.size, sc)) * 0.5f));
        break;
      case ColliderShape::Sphere:
        // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale (1, 2,
        // 3) becomes 1.5.
        s.shape = std::make_unique<btSphereShape>(std::max(kMinSize, d.radius * MaxAbs3(sc)));
        break;
      case ColliderShape::Capsule: {
        int a = static_cast<int>(d.axis);
        Vector3 as = Vector3::Abs(sc);
        // The axis scales the height, and the larger of the other two scales the radius. Radius
        // 0.5 and height 2 along y under scale (1, 2, 3) give along = 2 and across = 3, so a
        // radius of 1.5 and a height of 4.
        float along = as[a], across = std::max(as[(a + 1) % 3], as[(a + 2) % 3]);
        float r = std::max(kMinSize, d.radius * across);
        s.shape = MakeCapsule(a, r, std::max(2 * r, d.height * along));
        break;
      }
    }
    s.sweepShape.reset();
  }
  btVector3 centre;
  s.shape->getBoundingSphere(centre, s.boundRadius);
  // Widened by the distance of the sphere's centre, so that a sphere of this radius around the
  // shape's own origin holds the whole shape.
  s.boundRadius += centre.length();
  s.contactReach = s.shape->getContactBreakingThreshold(gContactBreakingThreshold);
}

btTransform BulletWorld::PoseWorld(const ColliderSlot& s) const {
  const PhysicsPose& p = s.controller ? s.ctrl.pose : s.def.pose;
  Vector3 centre = s.controller ? s.ctrl.center : s.def.center;
  // The centre is scaled first, then turned, then moved: a centre of (0, 1, 0) under scale 2 with
  // no rotation lies 2 above the owner.
  Vector3 at = p.position + p.rotation * Vector3::Scale(centre, p.scale);
  // A controller's capsule stays upright whatever its owner's rotation.
  btQuaternion rot = s.controller ? btQuaternion::getIdentity() : ToBt(p.rotation);
  return btTransform(rot, ToBt(at));
}

btTransform BulletWorld::CentreOffset(const ColliderSlot& s) const {
  return btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(s.def.center, s.def.pose.scale)));
}

// While the collider has a live body, the body decides where it is and the position in its own
// pose is not read. A null or outdated body id falls back to that pose.
btTransform BulletWorld::ShapeWorld(const ColliderSlot& s) const {
  if (const BodySlot* b = Get(s.body)) return BodyOwner(*b) * ShapeLocal(s);
  return PoseWorld(s);
}

btTransform BulletWorld::BodyOwner(const BodySlot& b) const {
  // Undoes `owner * frame`, the way RebuildBody places the body. With a frame offset of (0, 1, 0)
  // and an unrotated body at (0, 5, 0), the owner is at (0, 4, 0).
  return b.body->getWorldTransform() * b.frame.inverse();
}

// inBullet says that Bullet's world holds the object, inWorld that the collider is placed at all;
// a placed trigger has only the second. The shape indexes are not touched here, so callers bring
// them up to date themselves.
void BulletWorld::RemoveObject(ColliderSlot& s) {
  if (s.inBullet) world.removeCollisionObject(s.object.get());
  s.inBullet = false;
  s.inWorld = false;
}

// Only notes the slot, so a collider moved many times between two queries has its box worked out
// once.
void BulletWorld::MarkStale(uint32_t slot) {
  ColliderSlot& s = colliders[slot];
  if (s.stale) return;
  s.stale = true;
  staleSlots.push_back(slot);
}

// Must run before anything reads the broadphase, or moved colliders are looked for where they used
// to be. Controllers among them are also listed in movedControllers.
void BulletWorld::FreshenBroadphase() {
  for (uint32_t slot : staleSlots) {
    ColliderSlot& s = colliders[slot];
    if (!s.stale) continue;  // freed, or listed twice
    s.stale = false;
    if (!s.used || !s.inBullet) continue;
    world.updateSingleAabb(s.object.get());
    if (s.controller) movedControllers.push_back(slot);
  }
  staleSlots.clear();
}

// Brings a collider's Bullet object and index entry in line with its slot, and may be called again
// after any change to it. It expects BuildShape to have made the shape.
void BulletWorld::PlaceObject(uint32_t slot) {
  ColliderSlot& s = colliders[slot];
  // A collider inside a body's compound has no object of its own in the world, since the body
  // stands for it. The object is kept for later use, only taken out.
  bool wanted = s.def.enabled && !s.InCompound();
  if (!wanted) {
    RemoveObject(s);
    IndexSlot(slot);
    return;
  }
  if (!s.object) {
    s.object = std::make_unique<btCollisionObject>();
    s.object->setUserIndex(static_cast<int>(slot));
    s.object->setUserIndex2(-1);
  }
  if (s.object->getCollisionShape() != s.shape.get() && s.inWorld) RemoveObject(s);  // new shape: new pairs
  s.object->setCollisionShape(s.shape.get());
  int flags = s.controller ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (s.def.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Bullet pairs depend on these flags, so a placed object with new flags leaves the world first.
  // One that has just become a trigger then stays out, and one that became solid is added below.
  if (s.object->getCollisionFlags() != flags && s.inWorld) RemoveObject(s);
  s.object->setCollisionFlags(flags);
  // A static collider counts as asleep, as Bullet does for static bodies, so bodies asleep on it
  // are not tested against it every sub-step; so does a controller, which its owner moves and
  // which wakes the bodies it touches itself (see CharacterMover), not every body near it.
  s.object->forceActivationState(ISLAND_SLEEPING);
  s.object->setWorldTransform(ShapeWorld(s));
  // Bullet's world holds the solid colliders, which the bodies collide with and Bullet's queries
  // walk; a trigger only stands in the index (the queries look for triggers there).
  if (!s.def.isTrigger && !s.inBullet) {
    // The masks of −1 let everything through Bullet's own group test; PairFilter makes the
    // decision.
    world.addCollisionObject(s.object.get(), -1, -1);
    s.inBullet = true;
  } else if (s.inBullet) {
    // An object that was already in the world keeps its old box until the next FreshenBroadphase;
    // a newly added one gets its box on being added.
    MarkStale(slot);
  }
  s.inWorld = true;
  IndexSlot(slot);
}

void BulletWorld::IndexSlot(uint32_t slot) {
  const ColliderSlot& s = colliders[slot];
  // The other index is cleared as well, because the collider may have changed between solid and
  // trigger since it was last indexed.
  ShapeIndex& into = s.def.isTrigger ? triggers : solids;
  (s.def.isTrigger ? solids : triggers).Remove(slot);
  if (s.used && s.def.enabled && s.inWorld) {
    into.Put(slot, *s.shape, s.object->getWorldTransform(), s.def.layer);
    return;
  }
  // A collider in a compound has no placed object, so its position comes from the body, and it is
  // indexed only while that body is in the world.
  const BodySlot* b = s.used && s.InCompound() ? Get(s.body) : nullptr;
  if (b && b->inWorld)
    into.Put(slot, *s.shape, ShapeWorld(s), s.def.layer);
  else
    into.Remove(slot);
}

// Needs the body's mass to be set already, because Bullet's setGravity turns the acceleration into
// a force with it and ignores a body of no mass.
void BulletWorld::ApplyBodySettings(BodySlot& b) {
  btRigidBody& r = *b.body;
  int flags = r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.def.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  r.setCollisionFlags(flags);
  // A kinematic body is kept from falling asleep. When it turns dynamic the state has to be lifted
  // again, or it would stay awake for good.
  if (b.def.isKinematic)
    r.forceActivationState(DISABLE_DEACTIVATION);
  else if (r.getActivationState() == DISABLE_DEACTIVATION)
    r.forceActivationState(ACTIVE_TAG);
  r.setDamping(DragToDamping(b.def.drag, fixedStep), DragToDamping(b.def.angularDrag, fixedStep));
  r.setSleepingThresholds(kSleepLinear, kSleepAngular);
  if (b.def.useGravity && !b.def.isKinematic) {
    r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(ToBt(gravity));
  } else {
    // Without this flag Bullet would give the body the world's gravity again whenever it is added
    // or the world's gravity is set.
    r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(btVector3(0, 0, 0));
  }
}

// Puts a body together anew from its current colliders while its owner's pose stays where it was.
// The body leaves the world first, so that its old pairs and box do not outlive the old shape.
void BulletWorld::RebuildBody(uint32_t bodySlot) {
  BodySlot& b = bodies[bodySlot];
  // Read before b.frame changes below; afterwards the same transform would give a different owner.
  btTransform owner = BodyOwner(b);
  btVector3 linear = b.body->getLinearVelocity(), angular = b.body->getAngularVelocity();
  if (b.inWorld) world.removeRigidBody(b.body.get());
  b.inWorld = false;
  while (b.compound->getNumChildShapes() > 0)
    b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);

  b.layers = 0;
  b.group = 0;
  std::vector<uint32_t> solid;
  for (uint32_t slot : b.colliders) {
    const ColliderSlot& s = colliders[slot];
    // The group is the first non-zero one in the list, taken even from colliders that are not part
    // of the compound; the layers come only from those that are.
    if (b.group == 0) b.group = s.def.group;
    if (!s.InCompound()) continue;
    solid.push_back(slot);
    b.layers |= 1u << s.def.layer;
  }

  // Bullet takes a mass of 0 as immovable, so that is kept for kinematic bodies and a dynamic one
  // gets at least a tiny mass.
  float mass = b.def.isKinematic ? 0.0f : std::max(b.def.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  const btCollisionShape* shape = b.compound.get();
  // A single collider is used directly, without a compound around it. The body's frame is then the
  // collider's own placement, and its user index is the collider's slot.
  if (solid.size() == 1) {
    ColliderSlot& s = colliders[solid[0]];
    b.frame = ShapeLocal(s);
    b.body->setCollisionShape(s.shape.get());
    b.body->setUserIndex(static_cast<int>(solid[0]));
    if (mass > 0) s.shape->calculateLocalInertia(mass, inertia);
    shape = s.shape.get();
  } else {
    // The centre of mass sits at the volume-weighted middle of the colliders.
    btVector3 sum(0, 0, 0);
    float volume = 0;
    for (uint32_t slot : solid) {
      const ColliderSlot& s = colliders[slot];
      float v = Volume(*s.shape);
      sum += ShapeLocal(s).getOrigin() * v;
      volume += v;
    }
    // Boxes of volume 1 at x = 0 and volume 3 at x = 4 put the centre at (0 × 1 + 4 × 3) / 4 = 3.
    // With no colliders it stays at the owner's origin.
    b.frame = btTransform(btQuaternion::getIdentity(), volume > 0 ? sum / volume : btVector3(0, 0, 0));
    btTransform toFrame = b.frame.inverse();
    for (uint32_t slot : solid) {
      ColliderSlot& s = colliders[slot];
      // The child shape carries its slot, which is how SlotOf and SlotOfShape tell the colliders
      // of one body apart.
      s.shape->setUserIndex(static_cast<int>(slot));
      b.compound->addChildShape(toFrame * ShapeLocal(s), s.shape.get());
    }
    b.compound->recalculateLocalAabb();
    b.body->setCollisionShape(b.compound.get());
    b.body->setUserIndex(-1);
    // Without colliders the inertia stays zero, which Bullet takes as a body that cannot be
    // turned.
    if (mass > 0 && !solid.empty()) b.compound->calculateLocalInertia(mass, inertia);
  }
  b.body->setMassProps(mass, inertia);
  b.body->updateInertiaTensor();

  // The frame may have moved, so the body is placed again from the saved owner pose. The
  // interpolation transform and the motion state get the same value, so the change of centre does
  // not show up as movement.
  btTransform t = owner * b.frame;
  b.body->setWorldTransform(t);
  b.body->setInterpolationWorldTransform(t);
  b.motion->setWorldTransform(t);

  // Fast bodies sweep a sphere that fits inside them, so they do not pass through thin walls.
  if (!solid.empty()) {
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    // The thinnest side sets both values: at 1 unit, sweeping starts once a step moves the body
    // more than 0.5, with a sphere of radius 0.4. A threshold of 0 turns sweeping off.
    float smallest = (mx - mn)[(mx - mn).minAxis()];
    b.body->setCcdMotionThreshold(0.5f * smallest);
    b.body->setCcdSweptSphereRadius(0.4f * smallest);
  } else {
    b.body->setCcdMotionThreshold(0);
  }

  world.addRigidBody(b.body.get(), -1, -1);
  b.inWorld = true;
  // Comes after the body is added, since adding may change its gravity and activation state.
  ApplyBodySettings(b);
  if (!b.def.isKinematic) {
    b.body->setLinearVelocity(linear);
    b.body->setAngularVelocity(angular);
  }
  // The new shape may no longer rest on what held the old one, so the body is woken to find out.
  b.body->activate(true);
  FollowBody(b);
}

void BulletWorld::FollowBody(const BodySlot& b) {
  btTransform owner = BodyOwner(b);
  for (uint32_t slot : b.colliders) {
    ColliderSlot& s = colliders[slot];
    // Only colliders with a placed object of their own are moved here. Those in the compound move
    // with the body and need just their index entry renewed.
    if (s.inWorld) {
      s.object->setWorldTransform(owner * ShapeLocal(s));
      if (s.inBullet) MarkStale(slot);
    }
    IndexSlot(slot);
  }
}

// Bullet asks the pair filter when a pair is formed, not for pairs it already has. Taking
// everything out and adding it again has all pairs judged by the current layers and groups.
void BulletWorld::ReAddAll() {
  for (auto& c : colliders)
    if (c.inBullet) {
      world.removeCollisionObject(c.object.get());
      world.addCollisionObject(c.object.get(), -1, -1);
    }
  for (auto& b : bodies)
    if (b.inWorld) {
      world.removeRigidBody(b.body.get());
      world.addRigidBody(b.body.get(), -1, -1);
      ApplyBodySettings(b);
    }
}

// ---------------------------------------------------------------------------------------------
// Filtering

int BulletWorld::SlotOf(const btCollisionObject* o, int childIndex) const {
  // The slot is known at once for a free-standing collider or a body with one collider. For a
  // compound the child index leads to it, and −1 means there is none, as for a query's probe.
  if (int s = o->getUserIndex(); s >= 0) return s;
  int b = o->getUserIndex2();
  if (b < 0 || childIndex < 0) return -1;
  const btCompoundShape& c = *bodies[b].compound;
  return childIndex < c.getNumChildShapes() ? c.getChildShape(childIndex)->getUserIndex() : -1;
}

int BulletWorld::SlotOfShape(const btCollisionObject* o, const btCollisionShape* shape) const {
  if (int s = o->getUserIndex(); s >= 0) return s;
  // Inside a compound the shape handed in is the child, which carries the slot given in
  // RebuildBody; the compound as a whole names no single collider.
  return shape && !shape->isCompound() ? shape->getUserIndex() : -1;
}

// A first, coarse test: a body of several colliders passes when any of its layers is asked for, so
// the child that was hit still has to go through SlotPasses.
bool BulletWorld::ObjectPasses(const btCollisionObject* o, const QueryFilter& f) const {
  if (int s = o->getUserIndex(); s >= 0) return SlotPasses(s, f);
  int b = o->getUserIndex2();
  if (b < 0 || f.onlyTriggers) return false;  // a query's own probe; bodies hold no triggers
  const BodySlot& body = bodies[b];
  if ((body.layers & f.layerMask) == 0) return false;
  return f.excludeGroup == 0 || body.group != f.excludeGroup;
}

bool BulletWorld::SlotPasses(int slot, const QueryFilter& f) const {
  if (slot < 0 || static_cast<size_t>(slot) >= colliders.size()) return false;
  const ColliderSlot& s = colliders[slot];
  if (!s.used || !s.def.enabled || slot == f.excludeSlot) return false;
  if (f.excludeGroup != 0 && s.def.group == f.excludeGroup) return false;
  // With a mask of binary 101, layer 2 shifts down to 1 and passes, while layer 1 shifts to binary
  // 10 and fails.
  if (((f.layerMask >> s.def.layer) & 1u) == 0) return false;
  if (f.onlyTriggers) return s.def.isTrigger;
  // A trigger needs one of the two flags to be let through; solid colliders need neither.
  return !s.def.isTrigger || f.hitTriggers || f.collectTriggers;
}

// ---------------------------------------------------------------------------------------------
// Overlaps

namespace {
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const BulletWorld* w;
  const QueryFilter* f;
  const btCollisionObject* probe;
  std::vector<uint32_t>* out;
  // Where this query's results start in `out`; repeats are looked for only from there on, so what
  // the caller had already collected is left alone.
  size_t first;
  bool needsCollision(btBroadphaseProxy* p) const override {
    return w->ObjectPasses(static_cast<const btCollisionObject*>(p->m_clientObject), *f);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet reports depth as a negative distance, so a point counts only when it is more than
    // 0.00001 deep.
    if (cp.getDistance() > -kTouching) return 0;  // near, or only touching
    // Bullet may pass the probe as either side, so the other collider is found by comparison.
    const btCollisionObjectWrapper* other = a->getCollisionObject() == probe ? b : a;
    int slot = w->SlotOfShape(other->getCollisionObject(), other->getCollisionShape());
    if (!w->SlotPasses(slot, *f)) return 0;
    auto u = static_cast<uint32_t>(slot);
    // Two shapes can meet in several points, and a collider is still listed once.
    if (std::find(out->begin() + static_cast<long>(first), out->end(), u) == out->end()) out->push_back(u);
    return 0;
  }
};
}  // namespace

void BulletWorld::OverlapSlots(const btCollisionShape& shape, const btTransform& where, const QueryFilter& f,
                               std::vector<uint32_t>& out) {
  FreshenBroadphase();
  if (f.hitTriggers || f.onlyTriggers) {  // triggers are not in Bullet's world, only in the index
    NearShape probe;
    // The cast holds only for convex shapes, so a query that asks for triggers must not bring a
    // compound. Slot −1 marks the probe as no collider.
    probe.Set(-1, false, static_cast<const btConvexShape&>(shape), where);
    btVector3 mn, mx;
    shape.getAabb(where, mn, mx);
    triggers.ForEach(mn, mx, f.layerMask, [&](uint32_t slot, const btConvexShape& s, const btTransform& at) {
      if (!SlotPasses(static_cast<int>(slot), f)) return;
      NearShape other;
      other.Set(static_cast<int>(slot), true, s, at);
      if (ShapeContact::Overlap(probe, other, kTouching)) out.push_back(slot);
    });
  }
  if (f.onlyTriggers) return;
  btCollisionObject probe;
  probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
  probe.setWorldTransform(where);
  // Both indexes are −1, so SlotOf and ObjectPasses take the probe for neither a collider nor a
  // body. It is never added to the world.
  probe.setUserIndex(-1);
  probe.setUserIndex2(-1);
  OverlapCallback cb;
  cb.w = this;
  cb.f = &f;
  cb.probe = &probe;
  cb.out = &out;
  cb.first = out.size();
  world.contactTest(&probe, cb);
}

// Finds what a collider overlaps from the gathered nearby shapes rather than through Bullet's
// contact test. A disabled or unused slot adds nothing.
void BulletWorld::TriggerOverlaps(uint32_t slot, std::vector<uint32_t>& out) {
  const ColliderSlot& s = colliders[slot];
  if (!s.used || !s.def.enabled) return;
  QueryFilter f;
  f.layerMask = matrix.Row(s.def.layer);
  f.hitTriggers = true;
  // Colliders of the same non-zero group never trigger each other, and the collider itself is left
  // out by its slot.
  f.excludeGroup = s.def.group;
  f.excludeSlot = static_cast<int>(slot);
  f.onlyTriggers = !s.def.isTrigger;  // a solid collider pairs with triggers only
  NearShape self;
  self.Set(static_cast<int>(slot), s.def.isTrigger, *s.shape, ShapeWorld(s));
  btVector3 mn, mx;
  s.shape->getAabb(self.where, mn, mx);
  nearby.Gather(*this, f, mn, mx);
  for (const NearShape& n : nearby.shapes())
    if (ShapeContact::Overlap(self, n, kTouching)) out.push_back(static_cast<uint32_t>(n.slot));
}

// ---------------------------------------------------------------------------------------------
// Events

void BulletWorld::Dispatch(std::vector<TriggerEvent>& events) {
  // A listener may free colliders or take itself away, so both are checked again before each event
  // and events with a freed collider are dropped. It must not cause anything to be added to this
  // same list, as that could invalidate the loop.
  for (const TriggerEvent& e : events) {
    if (!listener) break;
    if (Get(e.trigger) && Get(e.other)) listener->OnTriggerEnter(e.trigger, e.other);
  }
}

// Follows the same rules as the trigger events: the listener and both ids are looked up afresh for
// each hit.
void BulletWorld::Dispatch(std::vector<ControllerHit>& hits) {
  for (const ControllerHit& h : hits) {
    if (!listener) break;
    if (Get(h.controller) && Get(h.collider)) listener->OnControllerHit(h);
  }
}

}  // namespace sp
