/*
 * Fits a UI root to the screen and keeps its elements anchored when the screen changes size.
 * CanvasScaler turns the screen size into one scale, and Canvas::Layout applies it to the root's
 * transform and derives the root's size in reference units. Layout runs on Awake and each
 * LateUpdate, and remembers the last size to detect a change.
 */
#include "platform/ui/Canvas.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/app/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace sp {

SP_REGISTER_COMPONENT(CanvasScaler);
SP_REGISTER_COMPONENT(Canvas);

float CanvasScaler::scaleFactor() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
  // Blending logarithms gives a geometric mean. With a 1080x1920 reference and a 2160x1920 screen,
  // lw = 1 and lh = 0, so match 0 gives 2, match 0.5 about 1.41 and match 1 gives 1.
  return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

void CanvasScaler::AuthoredFields(Fields& f) {
  f.Field("referenceResolution", referenceResolution);
  f.Field("matchWidthOrHeight", matchWidthOrHeight);
}

float Canvas::scaleFactor() const {
  const auto* s = gameObject().GetComponent<CanvasScaler>();
  return s ? s->scaleFactor() : 1.0f;
}

void Canvas::Layout() {
  float s = scaleFactor();
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const Vector2 size{w / s, h / s};
  // Elements keep their places as local positions, worked out from their anchors when they were
  // placed; a new root size moves the anchors, so each element is placed again, parents first.
  std::vector<std::pair<RectTransform*, Vector2>> anchored;
  // The first layout has no earlier size to compare with, so it leaves the elements where they
  // are.
  const bool resized = laidOutSize_ != Vector2(0, 0) && size != laidOutSize_;
  if (resized)
    for (RectTransform* rt : gameObject().GetComponentsInChildren<RectTransform>(true))
      if (&rt->gameObject() != &gameObject()) anchored.emplace_back(rt, rt->anchoredPosition());
  // On a 2160x3840 screen with scale 2 the root sits at (1080, 1920), so a child at local x = 100
  // lands at pixel 1080 + 200 = 1280.
  transform().SetPosition({w * 0.5f, h * 0.5f, 0});
  transform().SetRotation(Quaternion::Identity());
  transform().SetLocalScale({s, s, 1});
  if (auto* rt = gameObject().GetComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = size;
  }
  // The positions were read before the root's size changed; reading them here would measure
  // against the new anchors and lose the old placement.
  for (auto& [rt, position] : anchored) rt->SetAnchoredPosition(position);
  laidOutSize_ = size;
}

void Canvas::AuthoredFields(Fields& f) { f.Field("sortingOrder", sortingOrder); }

}  // namespace sp
