#include "platform/ui/UISelection.h"

#include <algorithm>
#include <vector>

#include "platform/input/InputSystem.h"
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
bool gHeld = false;

// The selection follows the press in the frame's input phase, before any callback of the frame
// runs, so every reader of the frame (and a full-screen overlay holding the input) sees the
// same selection.
[[maybe_unused]] const bool kTakesPresses = [] {
  InputSystem::OnSnapshot([](const Input::FrameState& f) {
    if (f.pointerDown) Press(Vector2(f.position.x, f.position.y));
    SetPointerHeld(f.pointerHeld);
  });
  return true;
}();

// Depth-first over the canvas in sibling order, as the UI is drawn: later graphics are drawn on
// top, so the last hit found is the top-most. Inactive objects and disabled graphics catch nothing.
void HitTest(SceneObject& o, Vector2 p, SceneObject*& top) {
  if (!o.activeInHierarchy()) return;
  for (Graphic* g : o.GetComponents<Graphic>())
    if (g->enabled() && g->raycastTarget)
      if (auto* rt = o.GetComponent<RectTransform>(); rt && rt->screenRect().Contains(p)) top = &o;
  for (size_t i = 0; i < o.childCount(); ++i) HitTest(*o.child(i), p, top);
}
}  // namespace

SceneObject* current() { return Selected().get(); }
SceneObject* pressed() { return gHeld ? current() : nullptr; }
void SetPointerHeld(bool held) { gHeld = held; }
void Set(SceneObject* selected) { Selected() = selected; }
void Clear() { Selected().Reset(); }

SceneObject* HitTop(Vector2 screenPoint) {
  SceneObject* top = nullptr;
  if (!Scene::HasCurrent()) return nullptr;
  // Canvases in drawing order: lowest sorting order first; nested ones belong to their outer tree.
  std::vector<Canvas*> canvases;
  for (Canvas* c : Scene::Current().FindObjectsOfType<Canvas>()) {
    SceneObject* parent = c->gameObject().parent();
    if (c->enabled() && !(parent && parent->GetComponentInParent<Canvas>())) canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : canvases) HitTest(c->gameObject(), screenPoint, top);
  return top;
}

SceneObject* Press(Vector2 screenPoint) {
  SceneObject* top = HitTop(screenPoint);
  Selectable* s = top ? top->GetComponentInParent<Selectable>() : nullptr;
  if (s && s->interactable && s->isActiveAndEnabled())
    Set(&s->gameObject());
  else
    Clear();
  return current();
}

}  // namespace sp::UISelection
