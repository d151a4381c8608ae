/*
 * Collects the filtered shapes whose index boxes touch a given box, copying placement and bounds
 * but keeping each shape by address, so entries must not outlive their shapes.
 */
#include "platform/physics/NearbyShapes.h"

#include "platform/physics/BulletWorld.h"

namespace sp {

void NearShape::Set(int slotIndex, bool isTrigger, const btConvexShape& s, const btTransform& at) {
  slot = slotIndex;
  trigger = isTrigger;
  shape = &s;
  where = at;
  toLocal = at.inverse();
  hasCore = ShapeCore::Of(s, core);
}

void NearbyShapes::Gather(const BulletWorld& w, const QueryFilter& f, const btVector3& mn,
                          const btVector3& mx) {
  shapes_.clear();
  auto from = [&](const ShapeIndex& index) {
    return [&](uint32_t slot, const btConvexShape& shape, const btTransform& where) {
      if (!w.SlotPasses(static_cast<int>(slot), f)) return;
      NearShape& n = shapes_.emplace_back();
      n.Set(static_cast<int>(slot), w.colliders[slot].def.isTrigger, shape, where);
      index.BoxOf(slot, n.boxMin, n.boxMax);
    };
  };
  if (!f.onlyTriggers) w.solids.ForEach(mn, mx, f.layerMask, from(w.solids));
  // A controller's move sets collectTriggers, so it gets triggers in the same list as solids;
  // WakeTouched clears it.
  if (f.onlyTriggers || f.hitTriggers || f.collectTriggers)
    w.triggers.ForEach(mn, mx, f.layerMask, from(w.triggers));
}

}  // namespace sp
