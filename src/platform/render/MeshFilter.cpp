/*
 * Registers the two mesh components and lists their authored fields; a renderer's world box comes
 * from the local box of the MeshFilter on the same object, carried through the object's matrix.
 */
#include "platform/render/MeshFilter.h"

#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace sp {

SP_REGISTER_COMPONENT(MeshFilter);
SP_REGISTER_COMPONENT(MeshRenderer);

void MeshFilter::AuthoredFields(Fields& f) {
  f.Field("shape", shape);
  f.Field("size", size);
  f.Field("center", center);
}

Bounds MeshRenderer::bounds() const {
  const MeshFilter* mf = gameObject().GetComponent<MeshFilter>();
  // Without a MeshFilter the box has no size but still sits at the object's position.
  if (!mf) return Bounds(transform().position(), Vector3::Zero());
  return TransformBounds(transform().localToWorldMatrix(), mf->localBounds());
}

void MeshRenderer::AuthoredFields(Fields& f) {
  f.Field("color", material_.color);
  f.Field("shader", material_.shader);
  f.Field("dissolve", material_.dissolve);
  f.Field("castShadows", castShadows);
}

}  // namespace sp
