#pragma once
// An element that a press can select (buttons). A press on a graphic inside it selects it.

#include "platform/scene/Component.h"

namespace sp {

class Selectable : public Component {
  SP_COMPONENT(Selectable)
 public:
  bool interactable = true;
  void AuthoredFields(Fields& f) override;
};

}  // namespace sp
