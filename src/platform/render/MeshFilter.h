#pragma once
// Holds the mesh of an object: one of the procedural shapes, sized in local units.

#include "platform/core/Bounds.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace sp {

class MeshFilter : public Component {
  SP_COMPONENT(MeshFilter)
 public:
  MeshShape shape = MeshShape::Box;
  Vector3 size = Vector3::One();  // the extent of the shape in local units
  Vector3 center;                 // its local centre

  // The mesh's bounding box in local space (a plane has no height, a quad no depth).
  Bounds localBounds() const { return Mesh::LocalBounds(shape, size, center); }
  // The unit mesh it is drawn with and the local matrix that sizes and places it.
  MeshKey meshKey() const { return Mesh::KeyFor(shape, size); }
  Matrix4x4 meshMatrix() const {
    return Matrix4x4::Translate(center) * Matrix4x4::Scale(Mesh::ScaleFor(meshKey(), size));
  }
  void AuthoredFields(Fields& f) override;
};

}  // namespace sp
