#pragma once
// The UI step of a windowed frame: gather the current scene's canvases and draw them after the
// 3D scene. Headless runs skip it (hit-testing needs no meshes).

namespace sp {

struct UIDrawList;

namespace UIPass {

// Builds the current scene's UI and draws it for a screen of the given size in pixels; needs a
// current GL ES 3.0 context whose viewport covers the screen.
void Draw(int screenWidth, int screenHeight);
// Hooks Draw into the frame loop's UI phase with the screen's size; returns the hook's id.
int Install();
// Frees the GL objects; call while the context is still current (before it goes).
void Shutdown();
// What the last Draw gathered.
const UIDrawList& lastDrawList();

}  // namespace UIPass
}  // namespace sp
