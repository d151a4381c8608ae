#include "platform/physics/NearbyShapes.h"

#include "platform/physics/BulletWorld.h"

namespace sp {

namespace {

struct Gatherer : btBroadphaseAabbCallback {
  const BulletWorld* w = nullptr;
  const QueryFilter* f = nullptr;
  std::vector<NearShape>* out = nullptr;

  void Add(int slot, const btCollisionShape& shape, const btTransform& where) {
    if (!w->SlotPasses(slot, *f) || !shape.isConvex()) return;
    out->emplace_back().Set(slot, w->colliders[slot].def.isTrigger, static_cast<const btConvexShape&>(shape),
                            where);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!w->ObjectPasses(o, *f)) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->isCompound()) {
      const auto& c = static_cast<const btCompoundShape&>(*shape);
      for (int i = 0; i < c.getNumChildShapes(); ++i)
        Add(c.getChildShape(i)->getUserIndex(), *c.getChildShape(i),
            o->getWorldTransform() * c.getChildTransform(i));
    } else {
      Add(w->SlotOf(o, -1), *shape, o->getWorldTransform());
    }
    return true;
  }
};

}  // namespace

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
  Gatherer g;
  g.w = &w;
  g.f = &f;
  g.out = &shapes_;
  const_cast<btDbvtBroadphase&>(w.broadphase).aabbTest(mn, mx, g);
}

}  // namespace sp
