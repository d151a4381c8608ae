#pragma once
// The UI layer's one selected element. A press on a raycast-target graphic selects its nearest
// selectable ancestor (the top-most graphic under the press is taken first); a press anywhere
// else clears the selection. The input phase runs Press at the moment the pointer goes down,
// before the frame's callbacks, so that they all see this frame's selection.

#include "platform/core/Vector.h"
#include "platform/scene/Object.h"

namespace sp {

class SceneObject;

namespace UISelection {

SceneObject* current();
void Set(SceneObject* selected);
void Clear();
// The selection while the pointer that made it is still down (a button being pressed), so
// that it can be drawn pressed; null otherwise. The frame loop reports the pointer each frame.
SceneObject* pressed();
void SetPointerHeld(bool held);
// The top-most active raycast-target graphic's object under a screen point; null if none.
SceneObject* HitTop(Vector2 screenPoint);
// Hit-tests the active canvases at a screen point (pixels from the bottom-left) and updates
// the selection. Returns the new selection (null when the press landed on no selectable).
SceneObject* Press(Vector2 screenPoint);

}  // namespace UISelection
}  // namespace sp
