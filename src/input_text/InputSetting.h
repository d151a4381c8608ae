#pragma once
// The primary pointer as the game's gesture queries see it (the first finger, or the left
// mouse button), with optional feedback: a tap image that swells and fades where a press lands,
// and a trail image that follows a held press. One instance lives for the whole run.
//
// The queries only read this frame's state, so any number of them may be asked in a frame with
// the same answer. The ones that name a target compare it with the UI selection, which the
// input phase of the frame has already moved to this frame's press; no selection and no target
// (null) count as equal. Positions are screen pixels from the bottom-left, with z = 0.

#include <cstdint>

#include "platform/core/TextForm.h"
#include "platform/core/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace sp {

class SceneObject;

class InputSetting : public Component {
  SP_COMPONENT(InputSetting)
 public:
  // None shows nothing; Image and Particle both show the image feedback.
  enum class EffectType : int32_t { None = 0, Image = 1, Particle = 2 };

  EffectType tapEffectType = EffectType::None;
  EffectType trailEffectType = EffectType::None;

  // Seconds above which a release counts as a long tap (strictly above).
  static constexpr float kLongTapSeconds = 1.5f;
  // Pixels a held pointer must move in one frame, strictly above, to count as a glide.
  static constexpr float kGlidePixels = 30;

  // The registered instance; when none is (or it was destroyed), the first active InputSetting
  // in the loaded scenes, which is then registered. Null when there is none.
  static InputSetting* Instance();

  // The pointer went down in this frame and the selection is `target`.
  bool TapInput(const SceneObject* target) const;
  // The pointer went up in this frame after a press of more than 1.5 s, selection `target`.
  bool LongTapInput(const SceneObject* target) const;
  // The pointer is held in this frame (the press frame included), selection `target`.
  bool DrugInput(const SceneObject* target) const;
  // The pointer went down in this frame and the main camera's ray through it hits, nearest
  // first, a collider of `target`. Always false for a null target.
  bool TouchInput(const SceneObject* target) const;
  // The pointer is held but did not go down in this frame, the ray hits a collider of
  // `target`, and the pointer moved more than 30 pixels since the previous frame.
  bool GlideInput(const SceneObject* target) const;
  // In the frame of a release: the average velocity of the whole press, pixels per second.
  // Zero in every other frame (and for a press that took no time at all, under a stopped clock).
  Vector3 FlickInput() const;
  // While held, after the press frame: the movement since the previous frame, in pixels.
  // Zero otherwise.
  Vector3 SwipeInput() const;

  // Seconds the current press has lasted, counting its release frame; 0 between presses.
  float waitTime() const { return waitTime_; }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void AuthoredFields(Fields& f) override;

 private:
  Routine TapEffect(EffectType effectType);
  Routine TrailEffect(EffectType effectType);
  // Where the pointer hits the world first, as the owner of the collider hit; null for none.
  static const SceneObject* TouchedObject();

  float waitTime_ = 0;
  Vector3 pushPosition_;
  Vector3 releasePosition_;
  Vector3 prePosition_;
};

}  // namespace sp

SP_ENUM_NAMES(sp::InputSetting::EffectType, "None", "Image", "Particle");
