/*
 * Fills the reusable list of shapes near a box: each candidate that the world's solid or trigger
 * index reports must also pass the slot filter before it is copied in.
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
  auto take = [&](uint32_t slot, const NearShape& n) {
    if (w.SlotPasses(static_cast<int>(slot), f)) shapes_.push_back(n);
  };
  if (!f.onlyTriggers) w.solids.ForEachNear(mn, mx, f.layerMask, take);
  // A controller's move sets only collectTriggers, which still lists triggers for its entry
  // checks.
  if (f.onlyTriggers || f.hitTriggers || f.collectTriggers) w.triggers.ForEachNear(mn, mx, f.layerMask, take);
}

}  // namespace sp
