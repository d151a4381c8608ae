#pragma once
// Procedural meshes: the shapes characters and stages are built from. Each mesh is made at unit
// size (it fits the box −0.5..0.5 on its axes) and scaled to the authored size when drawn, so a
// handful of meshes serve every object. Capsules are the exception: their caps must stay round,
// so one is made per height-to-width ratio (rounded to 1/20).
//
// Outward faces wind counter-clockwise on screen (GL's default front face) under the engine's
// left-handed projection.

#include <cstdint>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/TextForm.h"
#include "platform/core/Vector.h"

namespace sp {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

// Which mesh a shape at a given size is drawn with.
struct MeshKey {
  MeshShape shape = MeshShape::Box;
  int ratio = 20;  // capsules only: height ÷ width × 20, at least 20; 20 for the other shapes
  bool operator==(const MeshKey&) const = default;
  uint32_t Packed() const { return static_cast<uint32_t>(shape) << 16 | static_cast<uint32_t>(ratio); }
};

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // triangles
  Bounds bounds;                  // local, of the unit-size mesh

  // The mesh for `key`, built once and kept for the process (shared, never freed).
  static const Mesh& Get(MeshKey key);
  static Mesh Build(MeshKey key);

  // The key and the scale that draw `shape` filling the box `size` (local units).
  static MeshKey KeyFor(MeshShape shape, Vector3 size);
  static Vector3 ScaleFor(MeshKey key, Vector3 size);
  // The local box that `shape` of `size` centred at `center` covers (a plane has no height,
  // a quad no depth).
  static Bounds LocalBounds(MeshShape shape, Vector3 size, Vector3 center);
};

// The world box around a local box carried by `m` (the box of its eight transformed corners).
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local);

}  // namespace sp

SP_ENUM_NAMES(sp::MeshShape, "Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad");
