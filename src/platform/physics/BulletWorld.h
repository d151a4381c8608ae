#pragma once
// Private to the physics room: the Bullet objects behind a PhysicsWorld's ids. Only the physics
// sources include this header (it brings in Bullet).
//
// Every collider that is not part of a body's shape is its own btCollisionObject; its user index
// is its slot. A rigid body is a btRigidBody whose second user index is the body slot. With one
// solid collider the body's shape is that collider's shape and its user index the collider's
// slot; with more it is a btCompoundShape, its user index −1 and each child shape's user index
// the collider slot, so a hit on a body maps back to the very collider that was touched.
//
// Bullet's world holds what the dynamics needs: the bodies, the solid colliders and the
// controllers. Triggers never take part in it and stand only in the index (ShapeIndex), where
// every placed collider keeps its box; the controllers' moves, the trigger checks and the
// queries' search for triggers read the index, the dynamics and the queries' search for solids
// read Bullet's broadphase, whose boxes of moved solids are brought up to date when it is next
// read (FreshenBroadphase).

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/NearbyShapes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/ShapeIndex.h"
#include "platform/physics/TriggerPairs.h"

namespace sp {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(const PhysicsPose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
// Per component.
inline btVector3 Least(btVector3 a, const btVector3& b) {
  a.setMin(b);
  return a;
}
inline btVector3 Most(btVector3 a, const btVector3& b) {
  a.setMax(b);
  return a;
}

// A box shape whose margin never exceeds half its thinnest side (Bullet keeps the margin inside).
std::unique_ptr<btBoxShape> MakeBox(btVector3 halfExtents);

struct ColliderSlot {
  uint32_t generation = 1;
  bool used = false;
  bool controller = false;
  ColliderDef def;         // for a controller: its capsule, kept in step with `ctrl`
  ControllerDef ctrl;      // controllers only
  float groundCos = 0.7f;  // controllers: a hit normal with y at least this is ground
  float boundRadius = 0;   // of a sphere about the shape's own centre that holds it, units
  float contactReach = 0;  // how close Bullet keeps a contact of this shape (its breaking threshold)
  std::unique_ptr<btConvexShape> shape;       // sized for the world (scale applied)
  std::unique_ptr<btConvexShape> sweepShape;  // controllers: the capsule grown by the skin width
  std::unique_ptr<btCollisionObject> object;  // own object, unless it is part of a body's shape
  bool inWorld = false;   // `object` is placed: in the index, and in Bullet's world if solid
  bool inBullet = false;  // `object` is in Bullet's world
  bool stale = false;     // Bullet's box of `object` lags its placement (see FreshenBroadphase)
  BodyId body;            // the body it is attached to, if any
  // Attached: the collider owner's placement in the body owner's frame (both without scale).
  btTransform ownerLocal = btTransform::getIdentity();
  // Whether this collider stands in the body's compound shape (attached, solid and enabled).
  bool InCompound() const { return !body.IsNull() && !def.isTrigger && def.enabled; }
};

struct BodySlot {
  uint32_t generation = 1;
  bool used = false;
  BodyDef def;  // def.pose: the owner's placement as last set or simulated
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btDefaultMotionState> motion;  // kinematic bodies take their moves through it
  std::unique_ptr<btRigidBody> body;
  // The simulated frame (centre of mass) in the owner's frame: the middle of its colliders, or
  // for a single collider that collider's own placement, so the body is that very shape (Bullet
  // only sweeps convex bodies for continuous collision, not compounds).
  btTransform frame = btTransform::getIdentity();
  std::vector<uint32_t> colliders;  // attached collider slots, in attach order
  uint32_t layers = 0;              // bits of the layers of its solid colliders
  uint64_t group = 0;               // its colliders' group (the first one's)
  bool inWorld = false;
  bool awakeBeforeStep = false;  // during a step: whether it may move in it
};

// Which colliders a query or sweep may meet.
struct QueryFilter {
  uint32_t layerMask = ~0u;  // bits of layers it may hit
  bool hitTriggers = true;
  bool collectTriggers = false;  // sweeps: note triggers crossed (they never block)
  bool onlyTriggers = false;     // overlaps of a solid collider: only triggers pair with it
  uint64_t excludeGroup = 0;     // never hit colliders of this non-zero group
  int excludeSlot = -1;          // never hit this collider
};

struct BulletWorld;

// Bullet's dynamics world, with three changes for objects that are asleep to it.
// - Its pass over every body a sub-step skips the sleeping ones: a body asleep has no velocity,
//   so damping and predicting its motion change nothing.
// - The controllers count as asleep (see CharacterMover), so Bullet does not refresh their boxes
//   each sub-step; the broadphase would then file one that moved this frame among the still
//   objects after a sub-step or two, and take it out again when it next moves, every frame.
//   The boxes of `keepMoving` are marked as moving again at every sub-step.
// - A world whose bodies all sleep need not be stepped at all: nothing in it would move or wake.
//   Idle keeps only the step's clock, so the sub-steps fall where they would have.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
  // Takes `timeStep` as stepSimulation would, without simulating.
  void Idle(btScalar timeStep, btScalar fixedTimeStep);
  std::vector<btBroadphaseProxy*> keepMoving;  // filled for one step, then cleared

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
};

// Keeps the dynamics world's broadphase pairs to those the solver needs: a dynamic body against
// a solid collider, controller or other body whose layers collide and that is of another group.
struct PairFilter : btOverlapFilterCallback {
  BulletWorld* w = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct BulletWorld {
  BulletWorld();
  ~BulletWorld();

  // Shared by every world of the process: building one fills pools of several megabytes, which
  // a look-ahead making a sandbox for each aim would otherwise pay again and again. It holds no
  // state of a world's own (the pools hand out contact and algorithm memory, nothing more).
  static btDefaultCollisionConfiguration& SharedConfig();
  btDefaultCollisionConfiguration& config = SharedConfig();
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter pairFilter;

  CollisionMatrix matrix;
  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  bool debugDraw = false;
  float fixedStep = 1.0f / 60;
  int maxSubSteps = 16;  // room for a doubled or tripled test speed at 30 frames a second

  std::vector<ColliderSlot> colliders;
  std::vector<uint32_t> freeColliders;
  std::vector<BodySlot> bodies;
  std::vector<uint32_t> freeBodies;
  TriggerPairs pairs;
  PhysicsListener* listener = nullptr;
  // Every placed collider's box, for the moves, the trigger checks and the queries' triggers;
  // the triggers apart, so a search for triggers alone reads only theirs.
  ShapeIndex solids{false};
  ShapeIndex triggers{true};
  std::vector<uint32_t> staleSlots;        // colliders whose Bullet box lags (see MarkStale)
  std::vector<uint32_t> movedControllers;  // controllers whose box moved since the last step
  NearbyShapes nearby;                     // the shapes the running move or trigger check tests

  // ---- slots ----
  ColliderSlot* Get(ColliderId id);
  const ColliderSlot* Get(ColliderId id) const;
  BodySlot* Get(BodyId id);
  const BodySlot* Get(BodyId id) const;
  ColliderId IdOf(uint32_t slot) const { return {slot, colliders[slot].generation}; }
  BodyId BodyIdOf(uint32_t slot) const { return {slot, bodies[slot].generation}; }
  uint32_t NewColliderSlot();
  void FreeColliderSlot(uint32_t slot);

  // ---- shapes and placement ----
  // Builds the world-sized shape(s) of a collider or controller from its definition.
  void BuildShape(ColliderSlot& s);
  // Where the shape stands by the owner's last pose and the centre offset.
  btTransform PoseWorld(const ColliderSlot& s) const;
  // The offset of the shape from its own owner (centre times scale, turned with the owner).
  btTransform CentreOffset(const ColliderSlot& s) const;
  // Attached: where the shape stands in the body owner's frame.
  btTransform ShapeLocal(const ColliderSlot& s) const { return s.ownerLocal * CentreOffset(s); }
  // Where the shape stands now: as PoseWorld, or following its body when attached.
  btTransform ShapeWorld(const ColliderSlot& s) const;
  // The placement of a body owner's frame (not of its centre of mass).
  btTransform BodyOwner(const BodySlot& b) const;
  // Puts a collider's own object in the world, or takes it out, by its enabled state.
  void PlaceObject(uint32_t slot);
  void RemoveObject(ColliderSlot& s);
  // A moved object's box in Bullet's broadphase is brought up to date only when Bullet next
  // looks (a step or a query), once however often it moved in between.
  void MarkStale(uint32_t slot);
  void FreshenBroadphase();
  // Brings a collider's index entry in line: entered where it stands while it is placed (its
  // own object in the world, or its body in the world with it in the body's shape), else out.
  void IndexSlot(uint32_t slot);
  // Remakes a body's compound shape, centre of mass and mass properties from its colliders.
  void RebuildBody(uint32_t bodySlot);
  // Moves the triggers attached to a body to follow it.
  void FollowBody(const BodySlot& b);
  void ApplyBodySettings(BodySlot& b);
  void ReAddAll();  // refreshes every broadphase pair (after a collision matrix change)

  // ---- filtering ----
  // The collider slot a hit names: the object's own, or the touched child of a body.
  int SlotOf(const btCollisionObject* o, int childIndex) const;
  int SlotOfShape(const btCollisionObject* o, const btCollisionShape* shape) const;
  // Cheap test on a whole object for a query (a body passes when any of its colliders may).
  bool ObjectPasses(const btCollisionObject* o, const QueryFilter& f) const;
  bool SlotPasses(int slot, const QueryFilter& f) const;

  // ---- overlaps ----
  // The colliders whose shapes overlap `shape` at `where` (by more than touching), each once,
  // appended to `out` as slots.
  void OverlapSlots(const btCollisionShape& shape, const btTransform& where, const QueryFilter& f,
                    std::vector<uint32_t>& out);
  // The slots that collider `slot` forms trigger pairs with now (at least one side a trigger,
  // layers colliding, groups differing).
  void TriggerOverlaps(uint32_t slot, std::vector<uint32_t>& out);

  // ---- events ----
  struct TriggerEvent {
    ColliderId trigger;
    ColliderId other;
  };
  // Sends events whose colliders still exist, in order.
  void Dispatch(std::vector<TriggerEvent>& events);
  void Dispatch(std::vector<ControllerHit>& hits);

  // Scratch buffers reused between calls so a steady frame does not allocate. Those handed to the
  // listener are taken out while in use (a listener may move a controller or check a trigger).
  std::vector<uint32_t> scratchSlots;
  std::vector<uint64_t> scratchKeys;
  std::vector<TriggerEvent> scratchEvents;
  std::vector<std::pair<uint64_t, uint32_t>> scratchEventOrder;
  std::vector<uint8_t> scratchRepeated;
  std::vector<ControllerHit> scratchHits;
  std::vector<TriggerEvent> scratchMoveEvents;
  std::vector<uint64_t> scratchMoveKeys;
  std::vector<btVector3> scratchPath;
  std::vector<uint32_t> scratchCheckSlots;
  std::vector<uint64_t> scratchCheckKeys;
  std::vector<TriggerEvent> scratchCheckEvents;
};

}  // namespace sp
