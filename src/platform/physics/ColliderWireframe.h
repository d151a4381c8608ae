#pragma once
// The line segments that outline a collider for debug drawing: a box's twelve edges; a sphere's
// three great circles; a capsule's two end circles, four side lines and the arcs over its caps.

#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace sp {

struct WireShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vector3 center;  // world space
  Quaternion rotation = Quaternion::Identity();
  Vector3 halfExtents;     // box
  float radius = 0;        // sphere, capsule
  float halfCylinder = 0;  // capsule: half the distance between its cap centres
  int axis = 1;            // capsule: 0, 1, 2 for its local x, y, z
};

class ColliderWireframe {
 public:
  static constexpr int kCircleSegments = 16;
  static void Append(const WireShape& shape, Color color, std::vector<DebugLine>& out);
};

}  // namespace sp
