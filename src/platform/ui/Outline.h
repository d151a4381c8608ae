#pragma once
// An outline around a text or image: copies of its shape offset by the distance, in a colour.

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"

namespace sp {

class Outline : public Component {
  SP_COMPONENT(Outline)
 public:
  Color effectColor = Color(0, 0, 0, 0.5f);
  Vector2 effectDistance{1, -1};
  void AuthoredFields(Fields& f) override;
};

}  // namespace sp
