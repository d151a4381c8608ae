#pragma once
// Private to the physics room: the world box, layer and placement of every placed collider, in
// one flat array. The controllers' moves and the trigger checks scan it instead of walking
// Bullet's tree: for the hundred or two colliders of a stage one pass over a small contiguous
// array beats chasing tree nodes, a layer's bit turns the pairs the collision matrix ignores away
// before their boxes are read, and a moved collider rewrites its own entry and nothing else.
// A stage of many colliders (kGridFrom or more) files them in a grid as well (ShapeGrid), so
// that a query reads only the entries near it; its finds are the same, in the same order.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "platform/physics/NearbyShapes.h"
#include "platform/physics/ShapeGrid.h"

namespace sp {

class ShapeIndex {
 public:
  // `triggers`: whether the colliders entered are triggers (a world keeps them apart).
  explicit ShapeIndex(bool triggers) : triggers_(triggers) {}

  // Below this many entries one pass over the arrays (in vector compares) is cheaper than
  // keeping and reading the grid.
  static constexpr size_t kGridFrom = 256;

  // Enters collider `slot` (its shape placed at `where`, on `layer`), or updates its entry.
  void Put(uint32_t slot, const btConvexShape& shape, const btTransform& where, int layer);
  void Remove(uint32_t slot);
  bool Has(uint32_t slot) const { return slot < entryOf_.size() && entryOf_[slot] >= 0; }
  size_t size() const { return slots_.size(); }
  // A box around every entry (it may be larger: it grows as entries move and shrinks only once
  // an entry leaves); all zero when there are none.
  void Bounds(btVector3& mn, btVector3& mx) const;

  // Calls f(slot, shape, where) for every entry on a layer of `layerMask` whose box touches the
  // box mn–mx, in no particular order. `f` must not change the index.
  template <typename F>
  void ForEach(const btVector3& mn, const btVector3& mx, uint32_t layerMask, F&& f) const {
    ForEachNear(mn, mx, layerMask, [&](uint32_t slot, const NearShape& n) { f(slot, *n.shape, n.where); });
  }
  // The same with each entry as a NearShape, made when the entry was put (its box the entry's).
  template <typename F>
  void ForEachNear(const btVector3& mn, const btVector3& mx, uint32_t layerMask, F&& f) const {
    size_t found = Scan(mn, mx, layerMask);
    for (size_t k = 0; k < found; ++k) f(slots_[hits_[k]], near_[hits_[k]]);
  }

 private:
  // The entries that touch the box, into hits_ in the arrays' order; returns how many.
  size_t Scan(const btVector3& mn, const btVector3& mx, uint32_t layerMask) const;
  size_t ScanAll(const btVector3& mn, const btVector3& mx, uint32_t layerMask) const;
  size_t ScanGrid(const btVector3& mn, const btVector3& mx, uint32_t layerMask) const;

  // One entry across the arrays, by columns, the way a scan reads them.
  std::vector<float> minX_, minY_, minZ_, maxX_, maxY_, maxZ_;
  std::vector<uint32_t> layerBits_;
  std::vector<uint32_t> slots_;
  // Each entry as a move tests it, made once when it is put rather than on every gathering.
  std::vector<NearShape> near_;
  bool triggers_;
  std::vector<int> entryOf_;  // by collider slot; −1 when not entered
  mutable std::vector<uint32_t> hits_;
  mutable std::vector<uint8_t> flags_;  // one per entry, padded with zeros to a multiple of 8
  mutable btVector3 boundsMin_{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
  mutable btVector3 boundsMax_{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
  mutable bool boundsStale_ = false;
  bool gridded_ = false;  // grid_ holds every entry (from kGridFrom entries on)
  ShapeGrid grid_;
  mutable std::vector<uint64_t> found_;  // a bit per entry, for a grid query; all clear between
};

}  // namespace sp
