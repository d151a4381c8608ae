#pragma once
// A wall that moves into the launch meets it by the rule of a still wall: the launch is turned
// off it as if it had slid into it, when it is heading into the wall; one that is heading away and
// caught up is only pushed out (the character controller's next move pushes it clear).

namespace sp {

class SceneObject;

class WallPush {
 public:
  // Every box tagged "Wall" on `moved` or below it that now touches the launching player is
  // reported to the player's components as a contact of its move (OnControllerColliderHit).
  static void Meet(SceneObject& moved);
};

}  // namespace sp
