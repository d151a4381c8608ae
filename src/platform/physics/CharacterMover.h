#pragma once
// Private to the physics room: collide-and-slide for character controllers.
//
// A move first pushes the capsule out of anything that has come to overlap it (an obstacle
// knocked into it), then sweeps the capsule, grown by its skin width, along the motion up to
// kMaxIterations times: it stops just before the first solid surface, takes the part of the
// motion left over, removes the part that points into the surface, and sweeps again. Two
// surfaces met in one move leave only the motion along their crease, so the controller slides
// out of corners instead of sticking, and a slide that would turn back against the motion ends.
// Triggers never block; those the capsule crosses or ends in are entered.
//
// The shapes a move can reach are gathered once, at its start, and every step of it tests
// those: the slide never strays further from its start than the motion is long.

#include <cstdint>

#include "platform/physics/PhysicsTypes.h"

namespace sp {

struct BulletWorld;

class CharacterMover {
 public:
  static constexpr int kMaxIterations = 5;
  static constexpr int kMaxDepenetration = 4;

  // Moves the controller in `slot`, sends its hits and trigger enters to the world's listener,
  // and returns its flags and new owner position.
  static MoveResult Move(BulletWorld& w, uint32_t slot, Vector3 motion);
};

}  // namespace sp
