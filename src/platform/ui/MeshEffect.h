#pragma once
// The base of the components that rewrite the mesh of the UI graphic on their scene object
// (the outline, the text gradient and swing). The graphic calls ModifyMesh on every mesh effect
// of its object, in component order, each time it rebuilds its mesh; an effect that is not
// active (disabled, or its object inactive) leaves the list as it is. Enabling or disabling an
// effect, or changing what Signature reports, makes the graphic rebuild.

#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/UIVertex.h"

namespace sp {

class Graphic;

class MeshEffect : public Component {
 public:
  // The mesh of the graphic in its local units: a triangle list, six vertices per glyph or
  // quad. The effect may change, add or remove vertices (keep the count a multiple of three).
  virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;

  // A summary of the settings that shape the effect's output; when it changes between frames
  // the graphic rebuilds. Effects whose settings are plain fields override it.
  virtual uint64_t Signature() const { return 0; }

  // Enabled and on an active object: the effect should act.
  bool IsActive() const { return isActiveAndEnabled(); }

  void OnEnable() override { MarkGraphicDirty(); }
  void OnDisable() override { MarkGraphicDirty(); }

 protected:
  // The graphic on the same scene object; null when there is none.
  Graphic* graphic() const;
  void MarkGraphicDirty() const;
};

}  // namespace sp
