#pragma once
// The directional light of the scene: it shines along its object's forward axis. The first
// active one is used; without one the scene is lit from above and in front at a slant.

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace sp {

class Light : public Component {
  SP_COMPONENT(Light)
 public:
  Color color = Color::White();
  float intensity = 1;
  Color ambientColor{0.42f, 0.44f, 0.5f, 1};  // light that reaches every surface
  bool shadows = true;
  float shadowStrength = 0.6f;  // how much of the light a shadow takes away, 0..1
  float shadowDistance = 40;    // world units from the camera that shadows reach

  void AuthoredFields(Fields& f) override;
};

}  // namespace sp
