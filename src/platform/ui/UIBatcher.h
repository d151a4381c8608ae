#pragma once
// Gathers the UI of a scene into a draw list: every active canvas, lowest sorting order first
// (canvases of the same order in scene order), and inside a canvas every active graphic in
// sibling order, depth first, so later siblings and children draw on top. Meshes are rebuilt
// here when they changed and moved to screen pixels by their objects' transforms. UI particle
// effects on the canvas take their place in the same order (smoke put first under a screen
// draws behind it, confetti put last draws over it).

namespace sp {

class Scene;
class SceneObject;
struct UIDrawList;

namespace UIBatcher {

// Clears `out` and fills it with the scene's UI.
void Build(const Scene& scene, UIDrawList& out);
// Appends the graphics under `root` (itself included) to `out`.
void AppendTree(SceneObject& root, UIDrawList& out);

}  // namespace UIBatcher
}  // namespace sp
