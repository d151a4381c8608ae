#pragma once
// The drawing half of the immediate-mode GUI pass. The GUI calls of the frame's OnGUI callbacks
// are recorded (see Gui.h; headless runs keep just the record, which tests read); a windowed run
// then draws the record through Dear ImGui, after the UI.

namespace sp::GuiPass {

// Hooks the drawing of each frame's record into the frame loop's GUI phase (windowed runs, with
// a current GL ES 3.0 context); returns the hook's id.
int Install();
// Draws the current frame's record now, for a screen of the given size in pixels.
void Draw(int screenWidth, int screenHeight);
// Frees the GUI's GL objects and its ImGui context; call while the GL context is current.
void Shutdown();

}  // namespace sp::GuiPass
