#pragma once
// Sets the main camera's background (the colour a frame is cleared to, the sky behind the scene)
// while its object is active, and puts back what it found when it stops. A scene part that
// brings its own sky carries one.

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace sp {

class SkyColor : public Component {
  SP_COMPONENT(SkyColor)
 public:
  Color color = Color(0.55f, 0.78f, 0.95f, 1);

  void OnEnable() override;
  void OnDisable() override;
  void AuthoredFields(Fields& f) override;

 private:
  bool applied_ = false;
  Color previous_;
};

}  // namespace sp
