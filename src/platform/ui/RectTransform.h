#pragma once
// The rectangle of a UI element, laid out in its parent's rectangle by anchors and a pivot.
// The object's local position stays the truth (code may move UI objects by position, as the
// pop-ups do); the anchored position is the pivot's offset from the anchor reference point.
// Under the canvas, world positions are screen pixels from the bottom-left.

#include "platform/core/Vector.h"
#include "platform/scene/Component.h"

namespace sp {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the bottom-left corner
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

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
