#pragma once
// The drawing half of the immediate-mode GUI pass. The GUI calls of the frame's OnGUI callbacks
// are recorded (see Gui.h; headless runs keep just the record, which tests read); a windowed run
// then draws the record through Dear ImGui, after the UI.

namespace sp::GuiPass {

// Hooks the drawing of each frame's record into the frame loop's GUI phase, drawing into the
// frame target while the renderer draws (windowed runs); returns the hook's id.
int Install();
// Removes the hook and frees the GUI's GL objects (call while the GL context is current).
void Uninstall();
// Draws the current frame's record now, for a screen of the given size in pixels.
void Draw(int screenWidth, int screenHeight);
// Frees the GUI's GL objects and its ImGui context; call while the GL context is current.
void Shutdown();

}  // namespace sp::GuiPass
