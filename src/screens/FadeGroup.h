#pragma once
// The pictures and labels under one UI object, faded together: each keeps its authored colour
// and is drawn at that colour's alpha times the group's. The guides and banners of the screens
// come and go with it. Holds references only; a graphic destroyed since stays out.

#include <vector>

#include "platform/core/Color.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace sp {

class FadeGroup {
 public:
  FadeGroup() = default;
  // Takes every graphic on `root` and below, inactive ones included, at its colour now.
  explicit FadeGroup(SceneObject& root) {
    for (Graphic* g : root.GetComponentsInChildren<Graphic>(true)) items_.push_back({g, g->color()});
  }
  // 0 clear, 1 as authored. The same alpha again changes nothing (and rebuilds no mesh).
  void SetAlpha(float alpha) {
    if (alpha == alpha_) return;
    alpha_ = alpha;
    for (Item& i : items_)
      if (Graphic* g = i.graphic.get()) {
        Color c = i.authored;
        c.a *= alpha;
        g->SetColor(c);
      }
  }

 private:
  struct Item {
    Ref<Graphic> graphic;
    Color authored;
  };
  std::vector<Item> items_;
  float alpha_ = -1;
};

}  // namespace sp
