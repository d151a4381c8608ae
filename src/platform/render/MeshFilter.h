#pragma once
// Holds the mesh of an object: one of the procedural shapes, sized in local units.

#include <string>

#include "platform/core/Bounds.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/core/TextForm.h"

namespace sp {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

class MeshFilter : public Component {
  SP_COMPONENT(MeshFilter)
 public:
  MeshShape shape = MeshShape::Box;
  Vector3 size = Vector3::One();  // the extent of the shape in local units
  Vector3 center;                 // its local centre

  // The mesh's bounding box in local space.
  Bounds localBounds() const { return Bounds(center, size); }
  void AuthoredFields(Fields& f) override;
};

}  // namespace sp

SP_ENUM_NAMES(sp::MeshShape, "Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad");
