/*
 * Caches a graphic's mesh and rebuilds it on request when the dirty flag, rectangle, mesh key or
 * effects signature differs from the last build. Every call compares all of these, so plain field
 * changes are noticed without a notification.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/MeshEffect.h"
#include "platform/ui/RectTransform.h"

namespace sp {

namespace {
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull; }
}  // namespace

Rect Graphic::meshRect() const {
  const auto* rt = gameObject().GetComponent<RectTransform>();
  return rt ? rt->rect() : Rect{};
}

uint64_t Graphic::EffectsSignature() const {
  uint64_t h = 0xCBF29CE484222325ull;
  for (const auto& c : gameObject().components())
    if (auto* e = dynamic_cast<const MeshEffect*>(c.get()); e && e->alive()) {
      // Mixing in the address makes adding, removing or reordering effects change the result, even
      // when their settings match.
      h = Mix(h, reinterpret_cast<uintptr_t>(e));
      h = Mix(h, e->IsActive());
      h = Mix(h, e->Signature());
    }
  return h;
}

const std::vector<UIVertex>& Graphic::mesh() {
  Rect rect = meshRect();
  uint64_t key = MeshKey(), effects = EffectsSignature();
  if (dirty_ || !(rect == builtRect_) || key != builtKey_ || effects != builtEffects_) {
    // Effects must start from fresh triangles, or an outline would outline its own earlier copies.
    mesh_.clear();
    PopulateMesh(mesh_, rect);
    for (const auto& c : gameObject().components())
      if (auto* e = dynamic_cast<MeshEffect*>(c.get()); e && e->alive()) e->ModifyMesh(mesh_);
    builtRect_ = rect;
    builtKey_ = key;
    builtEffects_ = effects;
    dirty_ = false;
    ++rebuilds_;
  }
  return mesh_;
}

}  // namespace sp
