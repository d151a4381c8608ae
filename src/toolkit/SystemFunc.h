#pragma once
// The game's animation toolkit: timed routines that move, turn, fade and pulse scene objects and
// UI widgets, plus the scene queries and curve maths they rest on.
//
// Every member is class-level except ObjectActivate, which is an instance operation that uses no
// instance data (so a SystemFunc component may sit in the scene to run it from, but need not).
//
// Conventions shared by the routines:
// - Calling one only records its arguments; the body runs when it is stepped (StartRoutine runs
//   the first step at once, MultiCoroutine steps it by hand), then once per frame.
// - Every routine except MultiCoroutine writes "Name(arg, arg)" to the engine log on its first
//   step, the arguments in their text forms (objects by name, enumerations by member name).
// - Targets are held as weak references: a target destroyed while a routine waits is never
//   touched again. ActiveCheck is the one test by which a routine notices that its target is
//   gone or inactive; what it does then is stated with each routine.
// - A missing target where a routine has to read it (a position, a scale) is a fault of the
//   content: it raises a ContentError, which the engine logs at the routine boundary.
//
// The bodies are split by theme: SystemFunc.cpp (queries, side-by-side runner, particles,
// camera shake), SystemFuncMove.cpp (easing, curves, moves), SystemFuncWidget.cpp (value and
// colour transitions), SystemFuncObject.cpp (object idles and appearing) and SystemFuncUi.cpp
// (UI appearing and idles).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/TextForm.h"
#include "platform/core/Vector.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"

namespace sp {

class Slider;
class Image;
class Text;

class SystemFunc : public Component {
  SP_COMPONENT(SystemFunc)
 public:
  // The eased fraction of elapsed time a timed move uses.
  enum class EaseType : int32_t {
    Linear = 0,     // constant speed
    EaseIn = 1,     // sine: fastest at the start, coming to rest at the end
    EaseOut = 2,    // 1 − cosine: from rest, fastest at the end
    EaseInOut = 3,  // from rest to rest, fastest in the middle
  };
  // What the `value` of a timed move means.
  enum class BenchMark : int32_t {
    Time = 0,   // the duration in seconds
    Speed = 1,  // units per second (moves) or radians per second (turns)
  };
  enum class ObjectStandbyType : int32_t {
    Spin = 0,
    Bounce = 1,
    Vibration = 2,
    Float = 3,
    Swing = 4,
    Fluid = 5
  };
  enum class ObjectActivateType : int32_t { Scale = 0, ScaleX = 1, ScaleY = 2, ScaleZ = 3 };
  enum class UiStandbyType : int32_t { Expand = 0, Seesaw = 1, Blink = 2, Spectrum = 3, Scroll = 4 };
  enum class UiActivateType : int32_t {
    SlideRight = 0,
    SlideLeft = 1,
    SlideUp = 2,
    SlideDown = 3,
    Scale = 4,
    ScaleWidth = 5,
    ScaleHeight = 6,
    Rotate = 7,
    RotateBack = 8,
    Transparent = 9,
  };

  // ---- queries and runners ----

  // True when `target` exists (set, not destroyed) and is active in the hierarchy.
  static bool ActiveCheck(const Ref<SceneObject>& target);
  // Every loaded scene object, inactive ones included, in hierarchy order, without those whose
  // hide flags are exactly NotEditable (8) or exactly HideAndDontSave (61).
  static std::vector<SceneObject*> GetAllObjects();
  // The active descendants of `target` at any depth, depth-first pre-order, without `target`;
  // empty for an inactive target. The pointers are valid until the next destruction.
  static std::vector<SceneObject*> GetAllChildren(const SceneObject& target);
  // Steps every routine of `enumerators` once per frame, in order, ignoring what they ask to wait
  // for, until a frame in which none of them went on; ends one frame after that. It owns them.
  // An inner routine that raises an error is logged and counts as ended; the others go on.
  static Routine MultiCoroutine(std::vector<Routine> enumerators);

  // ---- particles and camera ----

  // Waits until no particle system of `target` (gathered once, active ones only, each asked
  // without its children) is alive, or `target` is gone or inactive; then destroys `target`.
  static Routine ParticleDestroy(Ref<SceneObject> target);
  // query true: activates `target` and plays its particle systems, all within the first step.
  // query false: stops them, waits for them to die out (or `target` to go), deactivates `target`.
  static Routine ParticleActivate(Ref<SceneObject> target, bool query);
  // Shakes the main camera around where it stands for `time` seconds with an amplitude falling
  // linearly from `velocity` (world units) to 0, then puts it back exactly where it was.
  static Routine SwingCamera(float velocity, float time);

  // ---- easing, curves and timed moves ----

  // The eased fraction u for `time` seconds out of `stepTime`; out-of-range types give 0.
  static float EaseFraction(EaseType easeType, float time, float stepTime);
  // The point at parameter `value` (not clamped) on the Bezier curve whose control points are
  // `points`; the zero vector for no points.
  static Vector3 BezierPoint(const std::vector<Vector3>& points, float value);
  // The curve's length summed over `accuracy` straight pieces; 0 for an accuracy below 1.
  static float BezierLength(const std::vector<Vector3>& points, int32_t accuracy);
  // Seconds to hours.minutes: 3723 → 1.02, 5400 → 1.3, −90 → −0.01 (seconds dropped).
  static float CalculateTime(float value);
  // Moves `target` from where it is along the curve through `positions` (world positions, at
  // least one) and snaps it onto the last one. A speed of 0 goes straight to the end.
  static Routine MovePosition(Ref<SceneObject> target, BenchMark benchMark, float value, EaseType easeType,
                              std::vector<Vector3> positions);
  // Turns `target`'s forward axis towards `direction` (any length, not zero).
  static Routine RotateDirection(Ref<SceneObject> target, BenchMark benchMark, float value, EaseType easeType,
                                 Vector3 direction);

  // ---- value and colour transitions ----
  // `time` is in seconds; a negative time ends the routine at once, a time of 0 makes the whole
  // change in the first step. A widget destroyed on the way ends the routine at its next step.

  // Adds `value` to the slider's value over `time`.
  static Routine GageChange(Ref<Slider> slider, float value, float time);
  // Adds `value` to the image's fill amount over `time`.
  static Routine BarChange(Ref<Image> image, float value, float time);
  // Fades the text's colour (all four channels) to `color` over `time`.
  static Routine TextColoring(Ref<Text> text, Color color, float time);
  // Fades the image's colour (all four channels) to `color` over `time`.
  static Routine ImageColoring(Ref<Image> image, Color color, float time);
  // An HTML colour ("#FF0000", "#F00C", "red"…); transparent black when it cannot be read.
  static Color ColorConvert(std::string_view str);

  // ---- object idles and appearing ----

  // One of six endless idle motions until `target` is deactivated or destroyed; on deactivation
  // it puts back what the motion changed (except Bounce, which stays where it was).
  static Routine ObjectStandby(Ref<SceneObject> target, ObjectStandbyType standbyType);
  // Grows `target` from nothing (query true, activating it) or shrinks it away (query false,
  // deactivating it at the end) over π/2 seconds; its scale is given back at the end either way.
  Routine ObjectActivate(Ref<SceneObject> target, bool query, ObjectActivateType activateType);

  // ---- UI appearing and idles ----

  // One of ten appear (query true) or disappear (query false) motions of a UI element.
  static Routine UiActivate(Ref<SceneObject> target, bool query, UiActivateType activateType);
  // One of five endless idle motions of a UI element; puts it back when it is deactivated.
  static Routine UiStandby(Ref<SceneObject> target, UiStandbyType standbyType);
};

}  // namespace sp

SP_ENUM_NAMES(sp::SystemFunc::EaseType, "Linear", "EaseIn", "EaseOut", "EaseInOut");
SP_ENUM_NAMES(sp::SystemFunc::BenchMark, "Time", "Speed");
SP_ENUM_NAMES(sp::SystemFunc::ObjectStandbyType, "Spin", "Bounce", "Vibration", "Float", "Swing", "Fluid");
SP_ENUM_NAMES(sp::SystemFunc::ObjectActivateType, "Scale", "ScaleX", "ScaleY", "ScaleZ");
SP_ENUM_NAMES(sp::SystemFunc::UiStandbyType, "Expand", "Seesaw", "Blink", "Spectrum", "Scroll");
SP_ENUM_NAMES(sp::SystemFunc::UiActivateType, "SlideRight", "SlideLeft", "SlideUp", "SlideDown", "Scale",
              "ScaleWidth", "ScaleHeight", "Rotate", "RotateBack", "Transparent");
