#pragma once
// The drawing half of the immediate-mode GUI pass. The GUI calls of the frame's OnGUI callbacks
// are recorded (see Gui.h; headless runs keep just the record, which tests read); a windowed run
// then draws the record through Dear ImGui and the render backend's screen pass, after the UI.

namespace sp {

class RenderBackend;

namespace GuiPass {

// Hooks the drawing of each frame's record into the frame loop's GUI phase, drawing into the
// frame target while the renderer draws (windowed runs); returns the hook's id.
int Install();
// Removes the hook and frees the GUI's font texture and ImGui context (call while the backend
// that drew is still there).
void Uninstall();
// Draws the current frame's record now with `backend`, for a screen of the given size in pixels.
void Draw(RenderBackend& backend, int screenWidth, int screenHeight);
// Frees the GUI's font texture and its ImGui context; call while the backend is still there.
void Shutdown();

}  // namespace GuiPass
}  // namespace sp
