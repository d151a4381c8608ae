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
//
// For Bullet's dynamics a controller is a sleeping kinematic object: its owner moves it, so it
// never needs solving, Bullet does not test it against sleeping bodies, and it does not keep
// every body whose box it passes through awake. A body that really touches it (as close as Bullet
// keeps a contact) is woken when the controller moves, is placed elsewhere, or goes: that body
// may have leant on it.

#include <LinearMath/btVector3.h>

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
  // Wakes the sleeping bodies that the controller in `slot` touches with its capsule centred at
  // `centre` (its current shape, wherever its owner stands now).
  static void WakeTouched(BulletWorld& w, uint32_t slot, const btVector3& centre);
};

}  // namespace sp
