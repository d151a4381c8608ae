#pragma once
// Lines in world space drawn over the 3D scene, for debugging (--debug-physics draws the
// colliders with these). Anything may add lines during a frame; the frame's 3D pass draws them
// after everything else, without depth test, and forgets them. Lines are only kept while
// drawing is on (a window draws frames); headless, the calls do nothing.

#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace sp {

struct LineVertex {
  float position[3];
  float color[4];
};

namespace DebugDraw {

// On while frames are drawn (the window's graphics switch it); off, lines are not kept.
void SetEnabled(bool on);
bool Enabled();

void Line(Vector3 a, Vector3 b, Color color);
// The twelve edges of a box with centre, half size and rotation.
void WireBox(Vector3 center, Vector3 halfSize, Quaternion rotation, Color color);
void WireBounds(const Bounds& b, Color color);
// Three circles about the axes.
void WireSphere(Vector3 center, float radius, Color color);
// A capsule between the centres of its end spheres.
void WireCapsule(Vector3 a, Vector3 b, float radius, Color color);

// The lines added since the last Clear, two vertices each.
const std::vector<LineVertex>& Lines();
void Clear();

}  // namespace DebugDraw
}  // namespace sp
