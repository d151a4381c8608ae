#include "platform/ui/UISelection.h"

#include <vector>

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace sp::UISelection {

namespace {
Ref<SceneObject>& Selected() {
  static Ref<SceneObject> s;
  return s;
}

// Depth-first over the canvas in sibling order: later graphics are drawn on top, so the last
// hit found is the top-most.
void HitTest(SceneObject& o, Vector2 p, SceneObject*& top) {
  if (!o.activeInHierarchy()) return;
  for (Graphic* g : o.GetComponents<Graphic>())
    if (g->enabled() && g->raycastTarget)
      if (auto* rt = o.GetComponent<RectTransform>(); rt && rt->screenRect().Contains(p)) top = &o;
  for (size_t i = 0; i < o.childCount(); ++i) HitTest(*o.child(i), p, top);
}
}  // namespace

SceneObject* current() { return Selected().get(); }
void Set(SceneObject* selected) { Selected() = selected; }
void Clear() { Selected().Reset(); }

SceneObject* Press(Vector2 screenPoint) {
  SceneObject* top = nullptr;
  if (Scene::HasCurrent())
    for (Canvas* c : Scene::Current().FindObjectsOfType<Canvas>()) HitTest(c->gameObject(), screenPoint, top);
  Selectable* s = top ? top->GetComponentInParent<Selectable>() : nullptr;
  if (s && s->interactable && s->isActiveAndEnabled())
    Set(&s->gameObject());
  else
    Clear();
  return current();
}

}  // namespace sp::UISelection
