#include "platform/render/MeshFilter.h"

#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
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
  if (!mf) return Bounds(transform().position(), Vector3::Zero());
  // The world box around the eight corners of the local box.
  Bounds local = mf->localBounds();
  Matrix4x4 m = transform().localToWorldMatrix();
  Vector3 mn = local.Min(), mx = local.Max();
  Bounds world(m.MultiplyPoint(mn), Vector3::Zero());
  for (int i = 1; i < 8; ++i) {
    Vector3 corner{(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
    world.Encapsulate(m.MultiplyPoint(corner));
  }
  return world;
}

void MeshRenderer::AuthoredFields(Fields& f) {
  f.Field("color", material_.color);
  f.Field("shader", material_.shader);
  f.Field("castShadows", castShadows);
}

}  // namespace sp
