#pragma once
// The base of what the UI draws (texts and images): a colour, whether it catches presses, and
// a dirty flag that asks the UI layer to rebuild its mesh before the next draw.

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace sp {

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) {
    color_ = c;
    SetVerticesDirty();
  }
  bool raycastTarget = true;

  void SetVerticesDirty() { dirty_ = true; }
  bool verticesDirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }
  void OnEnable() override { SetVerticesDirty(); }

 protected:
  Color color_ = Color::White();
  bool dirty_ = true;
};

}  // namespace sp
