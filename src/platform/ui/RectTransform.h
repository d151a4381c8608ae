#pragma once
// The rectangle of a UI element, laid out in its parent's rectangle by anchors and a pivot.
// The object's local position stays the truth (code may move UI objects by position, as the
// pop-ups do); the anchored position is the pivot's offset from the anchor reference point.
// Under the canvas, world positions are screen pixels from the bottom-left.

#include "platform/core/Rect.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"

namespace sp {

class RectTransform : public Component {
  SP_COMPONENT(RectTransform)
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};

  // The rectangle in the element's own local space (the pivot at the origin).
  Rect rect() const;
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);
  // The rectangle on screen in pixels (ignoring rotation).
  Rect screenRect() const;

  // Applies the authored anchored position once the element is in its parent.
  void Awake() override;
  void AuthoredFields(Fields& f) override;

 private:
  Rect ParentRect() const;
  Vector2 AnchorReference() const;
  Vector2 authoredPosition_;
  bool hasAuthoredPosition_ = false;
};

}  // namespace sp
