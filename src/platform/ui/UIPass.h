#pragma once
// The UI step of a windowed frame: gather the current scene's canvases (UI particle effects in
// their places) and draw them after the 3D scene through the render backend's screen pass, so
// the UI lands in the same frame target as the rest (screenshots included). Headless runs skip
// it: hit-testing needs no meshes.

namespace sp {

class RenderBackend;
struct UIDrawList;

namespace UIPass {

// Builds the current scene's UI and draws it with `backend`. The glyph pages and the sprite
// atlas are kept as textures of that backend; only the glyph rows written since the last frame
// are uploaded.
void Draw(RenderBackend& backend);
// Draws a list gathered already (UIBatcher::Build), batch by batch through the backend's screen
// pass, with the same textures: the second half of Draw.
void Draw(RenderBackend& backend, const UIDrawList& list);
// Hooks Draw into the frame loop's UI phase with the drawing backend (when one is drawing), and
// tells the renderer to leave the UI particle effects to it. Returns the hook's id.
int Install();
// Removes the hook and forgets the textures (call before the backend goes).
void Uninstall();
// What the last Draw gathered.
const UIDrawList& lastDrawList();

}  // namespace UIPass
}  // namespace sp
