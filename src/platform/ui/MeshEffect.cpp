/*
 * Looks up the neighbouring graphic on each call, so an effect holds no pointer to it.
 */
#include "platform/ui/MeshEffect.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace sp {

Graphic* MeshEffect::graphic() const { return gameObject().GetComponent<Graphic>(); }

void MeshEffect::MarkGraphicDirty() const {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

}  // namespace sp
