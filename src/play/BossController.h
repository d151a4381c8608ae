#pragma once
// The boss of a stage (the object tagged "Boss"): it gathers the stage's enemies as its admirers,
// takes one hit point per admirer plus one, and keeps its hit-point gauge over its head.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"

namespace sp {

class BossController : public Component {
  SP_COMPONENT(BossController)
 public:
  struct SettingClass {
    int32_t hitPoint = 0;                    // set before the first frame: admirers + 1
    Ref<SceneObject> hitGage;                // "Ui/BossGage" under the canvas
    std::vector<Ref<SceneObject>> admirers;  // authored ones, then every "Enemy"
  };

  SettingClass Setting;
  Ref<SceneObject> canvas;  // the main UI root, tagged "GameController"

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void AuthoredFields(Fields& f) override;
};

}  // namespace sp
