/*
 * Sets a boss's hit points from the number of its admirers and shows them on a gauge. Awake must
 * find the canvas first, because Start creates the gauge under it. Update then keeps the gauge at
 * the boss's position until OnDestroy removes it.
 */
#include "play/BossController.h"

#include "platform/core/ContentError.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "play/ScreenPlacement.h"

namespace sp {

SP_REGISTER_COMPONENT(BossController);

void BossController::AuthoredFields(Fields& f) {
  f.Group("Setting", [&] {
    f.Field("hitPoint", Setting.hitPoint);
    f.Field("admirers", Setting.admirers);
  });
}

void BossController::Awake() {
  SceneObject* root = FindWithTag("GameController");
  if (!root) throw ContentError("no active object tagged \"GameController\"");
  canvas = root;
}

void BossController::Start() {
  for (SceneObject* enemy : FindGameObjectsWithTag("Enemy")) Setting.admirers.emplace_back(enemy);
  // Replaces any authored hit points: 1 authored admirer and 4 tagged enemies give 6.
  Setting.hitPoint = static_cast<int32_t>(Setting.admirers.size()) + 1;

  SceneObject* gauge = Instantiate("Ui/BossGage", canvas.get());
  Setting.hitGage = gauge;
  if (Text* label = gauge->GetComponentInChildren<Text>(true)) label->SetText(ToText(Setting.hitPoint));
  gauge->SetAsFirstSibling();  // drawn behind the other UI
}

void BossController::Update() {
  if (SceneObject* gauge = Setting.hitGage.get()) ScreenPlacement::PlaceGauge(*gauge, transform().position());
}

// The gauge hangs under the canvas, not under the boss, so it has to be removed separately.
void BossController::OnDestroy() { Destroy(Setting.hitGage.get()); }

}  // namespace sp
