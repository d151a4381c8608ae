#pragma once
// An outline around a text or image: a mesh effect that puts four copies of the graphic's
// triangles, offset by (±x, ±y) of the distance and painted in the outline colour, under the
// graphic itself. The copies take the graphic's own alpha times the outline's when
// useGraphicAlpha is on, so a fading label fades its outline with it.

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/ui/MeshEffect.h"

namespace sp {

class Outline : public MeshEffect {
  SP_COMPONENT(Outline)
 public:
  // Plain fields: the graphic notices a change and rebuilds before it is next drawn.
  Color effectColor = Color(0, 0, 0, 0.5f);
  Vector2 effectDistance{1, -1};
  bool useGraphicAlpha = true;

  void ModifyMesh(std::vector<UIVertex>& vertices) override;
  uint64_t Signature() const override;
  void AuthoredFields(Fields& f) override;
};

}  // namespace sp
