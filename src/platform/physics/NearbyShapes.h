#pragma once
// Private to the physics room: the shapes near a place that a filter lets through, gathered from
// the broadphase in one query, so that a controller's move (its push out of overlaps, every sweep
// of its slide and its trigger checks) tests the same few shapes again without asking the
// broadphase each time. Bodies come apart into their colliders. Layers, the collision matrix and
// groups are applied while gathering: pairs that never meet cost no narrow test at all.

#include <vector>

#include "platform/physics/ShapeCore.h"

namespace sp {

struct BulletWorld;
struct QueryFilter;

// One collider's shape where it stands now.
struct NearShape {
  int slot = -1;
  bool trigger = false;
  const btConvexShape* shape = nullptr;
  btTransform where = btTransform::getIdentity();    // the shape's placement in the world
  btTransform toLocal = btTransform::getIdentity();  // the inverse of `where`
  bool hasCore = false;                              // `core` holds the shape in closed form
  ShapeCore core;
  // A box around the shape in the world (from the index; for a shape not gathered from one, all
  // of space), so a test against something far from it can be skipped.
  btVector3 boxMin{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
  btVector3 boxMax{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};

  // Whether that box touches the box mn–mx.
  bool BoxTouches(const btVector3& mn, const btVector3& mx) const {
    return boxMin.x() <= mx.x() && boxMax.x() >= mn.x() && boxMin.y() <= mx.y() && boxMax.y() >= mn.y() &&
           boxMin.z() <= mx.z() && boxMax.z() >= mn.z();
  }

  // Describes a shape placed at `at`.
  void Set(int slotIndex, bool isTrigger, const btConvexShape& s, const btTransform& at);
};

class NearbyShapes {
 public:
  // Replaces the list with the shapes whose broadphase boxes touch the box mn–mx.
  void Gather(const BulletWorld& w, const QueryFilter& f, const btVector3& mn, const btVector3& mx);
  const std::vector<NearShape>& shapes() const { return shapes_; }

 private:
  std::vector<NearShape> shapes_;  // kept between gatherings so a steady frame does not allocate
};

}  // namespace sp
