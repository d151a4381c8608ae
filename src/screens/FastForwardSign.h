#pragma once
// The launch's fast-forward: once a frame, after the frame's routines, it tells the engine how
// many game frames to run for each frame drawn (LaunchPace's rule: faster while a finger is held
// during a launch, and by itself after a quiet spell) and shows the "»" sign while it is fast.
// Every frame is drawn again when the launch ends, when the play screen closes, and when this
// goes away. The sign blocks nothing.
//
// Children (content faults if missing): "Card", shown while the launch plays fast.

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "play/LaunchPace.h"

namespace sp {

class SceneObject;

class FastForwardSign : public Component {
  SP_COMPONENT(FastForwardSign)
 public:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  LaunchPace pace_;
  Ref<SceneObject> card_;
};

}  // namespace sp
