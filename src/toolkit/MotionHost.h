#pragma once
// Where the idle and appear drivers run their toolkit routines: on the top-most ancestor that
// carries a component (the canvas for UI, the stage or the effect for 3D objects). A routine run
// there outlives the deactivation of the element it moves, so the toolkit routine sees the
// element go, puts it back as it was and ends; one run on the element itself would simply be cut
// off, leaving a half-swollen or half-faded element behind.

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace sp {

inline Component& MotionHost(Component& self) {
  Component* host = &self;
  for (SceneObject* o = self.gameObject().parent(); o; o = o->parent())
    if (!o->components().empty()) host = o->components().front().get();
  return *host;
}

}  // namespace sp
