#pragma once
// Measuring and display fitting: fits the UI's scaling to the screen's shape, and measures the
// extent of a scene object with its children. No instances, no state.

#include "platform/core/Bounds.h"
#include "platform/scene/SceneObject.h"

namespace sp {

class CanvasScaler;

class ExtendedSystem {
 public:
  ExtendedSystem() = delete;

  // Fits the UI to the screen: a screen relatively taller than the scaler's reference resolution
  // (height ÷ width, both rounded to two decimals) fits the width (match 0), an equal or wider one
  // the height (match 1). Then turns the screen to portrait.
  static void AdjustDisplay(CanvasScaler& canvasScaler);

  // A box centred at the origin whose size on each axis is the largest among the object's meshes
  // (its own and its active descendants'), each mesh's local size scaled by its owner's world
  // scale and then rotated by its owner's world rotation, taken absolute. Positions and the
  // meshes' own centres play no part. The zero box when there is no mesh.
  static Bounds MeshBounds(const SceneObject& object);

  // The world box around the mesh renderers and then the particle systems of the object and its
  // active descendants; a box of zero size is replaced, not grown, by the next one. The zero box
  // when there is none.
  static Bounds RendererBounds(const SceneObject& object);
};

}  // namespace sp
