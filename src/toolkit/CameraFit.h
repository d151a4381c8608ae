#pragma once
// Keeps the width that the main camera was authored to show on screens narrower than the one it
// was framed for: the stage was framed on a 9:16 portrait screen, and on a taller phone the same
// vertical angle would cut off the side walls that the shots bank off. On such a screen the
// vertical angle widens until the horizontal one is the authored again; on wider screens the
// authored angle stays.

#include "platform/scene/Component.h"

namespace sp {

class CameraFit : public Component {
  SP_COMPONENT(CameraFit)
 public:
  float referenceAspect = 9.0f / 16.0f;  // authored: width ÷ height of the screen it was framed on

  // The vertical angle (degrees) that shows at `aspect` what `fieldOfView` shows at `reference`.
  static float FittedFieldOfView(float fieldOfView, float reference, float aspect);

  void Awake() override;
  void LateUpdate() override;
  void AuthoredFields(Fields& f) override;

 private:
  void Fit();
  float authoredFieldOfView_ = 0;  // degrees, taken from the camera on creation
};

}  // namespace sp
