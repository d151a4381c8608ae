/*
 * Computes a UI element's rectangle and anchored position from its anchors, pivot and parent.
 * Nothing is cached: each query climbs through the parents' rectangles, ending at the screen, so a
 * change higher up shows at once.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace sp {

SP_REGISTER_COMPONENT(RectTransform);

Rect RectTransform::ParentRect() const {
  SceneObject* p = gameObject().parent();
  if (p)
    if (auto* rt = p->GetComponent<RectTransform>()) return rt->rect();
  // A root element measures the screen.
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Also used when the parent has no RectTransform; the origin is the screen's centre.
  return {-w * 0.5f, -h * 0.5f, w, h};
}

Rect RectTransform::rect() const {
  Rect parent = ParentRect();
  // sizeDelta adds to the anchored span: a parent 800 wide with anchors 0 to 1 and a delta of -20
  // gives 780, and a pivot of 0.5 then puts the left edge at -390.
  float w = parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  float h = parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

Vector2 RectTransform::AnchorReference() const {
  Rect parent = ParentRect();
  // The pivot picks the point between the anchors: anchors 0.2 and 0.6 with pivot 0.5 give 0.4 of
  // the parent's width.
  float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
  float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
  return {parent.x + parent.width * ax, parent.y + parent.height * ay};
}

Vector2 RectTransform::anchoredPosition() const {
  Vector3 lp = transform().localPosition();
  return Vector2(lp.x, lp.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  Vector2 ref = AnchorReference();
  Vector3 lp = transform().localPosition();
  // Depth is kept, as anchoring only places x and y.
  transform().SetLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
}

Rect RectTransform::screenRect() const {
  Rect r = rect();
  Vector3 a = transform().TransformPoint({r.x, r.y, 0});
  Vector3 b = transform().TransformPoint({r.x + r.width, r.y + r.height, 0});
  // Minimum and absolute difference keep the size positive when a negative scale swaps the
  // corners.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void RectTransform::Awake() {
  if (hasAuthoredPosition_) SetAnchoredPosition(authoredPosition_);
}

void RectTransform::AuthoredFields(Fields& f) {
  f.Field("anchorMin", anchorMin);
  f.Field("anchorMax", anchorMax);
  f.Field("pivot", pivot);
  f.Field("sizeDelta", sizeDelta);
  Vector2 before = authoredPosition_;
  f.Field("anchoredPosition", authoredPosition_);
  // Awake moves the element only if this pass changed the value; otherwise its local position
  // stands.
  if (!(authoredPosition_ == before)) hasAuthoredPosition_ = true;
}

}  // namespace sp
