#pragma once
// The procedural clips of the game's simple characters, as plain maths: a run cycle whose pace
// and swing grow with "Speed", a cheer of two hops with raised arms for "Appeal", and a fall on
// the back for "Death" that holds until the controller is reset. The result is an offset per
// part on top of its rest pose; every Animator plays them (registered as the program starts) on
// the parts it finds by name.

#include "platform/anim/AnimationClips.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace sp {

// The parts the clips move, found by these names below the animator: "Body", "Head", "ArmL",
// "ArmR", "LegL", "LegR". Limbs turn about their own origin (put it at the shoulder or the hip).
enum class RigPart { Body, Head, ArmL, ArmR, LegL, LegR, Count };
inline constexpr const char* kRigPartNames[] = {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};

struct ClipState {
  float speed = 0;        // the "Speed" parameter, units per second
  float smoothSpeed = 0;  // follows `speed` within about a tenth of a second
  float runPhase = 0;     // radians of the stride cycle
  float appealTime = -1;  // seconds since "Appeal" started; negative when not cheering
  float deathTime = -1;   // seconds since "Death" started; negative while alive
};

struct CharacterPose {
  PartOffset root;  // the animator's own object (only when it is a child: the model of a character)
  PartOffset parts[static_cast<int>(RigPart::Count)];
};

namespace CharacterClips {

inline constexpr float kAppealSeconds = 1.2f;  // two hops
inline constexpr float kDeathSeconds = 0.6f;   // the fall; the pose then holds

// Advances the clocks of `s` by `dt` seconds.
void Advance(ClipState& s, float dt);
// Starts a cheer (ignored once fallen) or the fall.
void StartAppeal(ClipState& s);
void StartDeath(ClipState& s);
// The offsets of every part for the state.
CharacterPose Evaluate(const ClipState& s);
// Whether the pose differs from the rest pose.
bool Moving(const ClipState& s);
// Stride cycles per second and the leg swing in degrees for a speed.
float StrideFrequency(float speed);
float LegSwingDegrees(float speed);

}  // namespace CharacterClips
}  // namespace sp
