/*
 * Turns raw pointer input into gesture answers and draws short-lived feedback for each press.
 * Update stores how long the press has lasted and where it began and ended, and LateUpdate stores
 * the pointer position for the next frame's movement queries. The const queries combine those
 * stored values with the live input state, the UI selection or a physics ray. A press also starts
 * two coroutines, each owning one temporary image from its creation to its removal.
 */
#include "input_text/InputSetting.h"

#include <algorithm>

#include "platform/core/ContentError.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SingleInstance.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISelection.h"

namespace sp {

SP_REGISTER_COMPONENT(InputSetting);

namespace {

bool Selected(const SceneObject* target) { return UISelection::current() == target; }

// A plain white feedback image under the main UI canvas, at the canvas's default element size,
// that presses go through. Created at the scene root and then moved under the canvas keeping
// its world placement.
SceneObject* CreateEffect() {
  SceneObject* canvas = FindWithTag("GameController");
  if (!canvas) throw ContentError("the touch feedback needs an object tagged \"GameController\"");
  SceneObject* effect = CreateObject("Effect");
  effect->SetParent(canvas, true);
  effect->AddComponent<RectTransform>();
  effect->AddComponent<Image>()->raycastTarget = false;
  effect->transform().SetPosition(Input::pointerPosition());
  return effect;
}

}  // namespace

InputSetting* InputSetting::Instance() { return SingleInstance<InputSetting>::Get(); }

void InputSetting::Awake() {
  // Claim fails when another instance is already registered; this object then goes, and the return
  // keeps it from being marked to outlive its scene.
  if (!SingleInstance<InputSetting>::Claim(this)) {
    Destroy(&gameObject());
    return;
  }
  DontDestroyOnLoad(&gameObject());
}

void InputSetting::Update() {
  const bool down = Input::GetPointerDown();
  const bool up = Input::GetPointerUp();
  // The release frame still adds its time, so LongTapInput and FlickInput can read the full
  // duration then; the next frame without a press sets it back to 0.
  waitTime_ = Input::GetPointer() || up ? waitTime_ + Time::DeltaTime() : 0;
  if (down) pushPosition_ = Input::pointerPosition();
  if (up) releasePosition_ = Input::pointerPosition();
  if (down) StartRoutine(TapEffect(tapEffectType));
  if (down) StartRoutine(TrailEffect(trailEffectType));
}

// Stored after Update, so that a query asked during Update still compares with the previous frame;
// stored there, the movement would come out as zero.
void InputSetting::LateUpdate() { prePosition_ = Input::pointerPosition(); }

// ---- queries ----

bool InputSetting::TapInput(const SceneObject* target) const {
  return Input::GetPointerDown() && Selected(target);
}

bool InputSetting::LongTapInput(const SceneObject* target) const {
  return Input::GetPointerUp() && Selected(target) && waitTime_ > kLongTapSeconds;
}

bool InputSetting::DrugInput(const SceneObject* target) const {
  return Input::GetPointer() && Selected(target);
}

const SceneObject* InputSetting::TouchedObject() {
  Camera* camera = Camera::main();
  if (!camera)
    throw ContentError("the touch queries need a main camera (an active camera tagged \"MainCamera\")");
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(Input::pointerPosition()), hit) || !hit.collider)
    return nullptr;
  return &hit.collider->gameObject();
}

bool InputSetting::TouchInput(const SceneObject* target) const {
  // The null test must stay: TouchedObject gives null when the ray misses, which would equal a
  // null target. Testing the press first limits the ray cast to press frames.
  return target && Input::GetPointerDown() && TouchedObject() == target;
}

bool InputSetting::GlideInput(const SceneObject* target) const {
  // In the press frame prePosition_ predates the press, so the jump to a new touch point would
  // pass for movement.
  if (!target || !Input::GetPointer() || Input::GetPointerDown()) return false;
  if (Vector3::Distance(Input::pointerPosition(), prePosition_) <= kGlidePixels) return false;
  return TouchedObject() == target;
}

Vector3 InputSetting::FlickInput() const {
  // A press under a stopped clock lasts no time: no velocity rather than a division by zero.
  if (!Input::GetPointerUp() || waitTime_ <= 0) return Vector3::Zero();
  // From x = 100 to x = 400 in 0.25 s gives 1200 pixels per second along x.
  return (releasePosition_ - pushPosition_) / waitTime_;
}

Vector3 InputSetting::SwipeInput() const {
  if (!Input::GetPointer() || Input::GetPointerDown()) return Vector3::Zero();
  return Input::pointerPosition() - prePosition_;
}

// ---- feedback ----

Routine InputSetting::TapEffect(EffectType effectType) {
  // Leaves before CreateEffect, so a scene without feedback needs no tagged canvas.
  if (effectType == EffectType::None) co_return;
  Ref<SceneObject> effect = CreateEffect();
  Image* image = effect->GetComponent<Image>();
  float t = 0;
  for (;;) {
    // Grows from just over its size to twice its size while fading out, in a quarter second.
    t = std::min(t + Time::DeltaTime() * 4, 1.0f);
    // With frames of 1/16 s, t goes 0.25, 0.5, 0.75, 1: the first step shows scale 1.25 at alpha
    // 0.75, the last scale 2 at alpha 0.
    effect->transform().SetLocalScale(Vector3::One() * (1 + t));
    image->SetColor(Color(1, 1, 1, 1 - t));
    co_yield NextFrame;
    // This test must directly follow the yield, because image is a plain pointer into the effect
    // and the next pass writes through it.
    if (!effect) co_return;  // the canvas went away with it
    if (t >= 1) break;
  }
  Destroy(effect.get());
}

Routine InputSetting::TrailEffect(EffectType effectType) {
  if (effectType == EffectType::None) co_return;
  Ref<SceneObject> effect = CreateEffect();
  // If the pointer is already up, the loop is skipped and the image is removed at once.
  while (Input::GetPointer()) {
    effect->transform().SetPosition(Input::pointerPosition());
    co_yield NextFrame;
    if (!effect) co_return;
  }
  Destroy(effect.get());
}

void InputSetting::AuthoredFields(Fields& f) {
  f.Field("tapEffectType", tapEffectType);
  f.Field("trailEffectType", trailEffectType);
}

}  // namespace sp
