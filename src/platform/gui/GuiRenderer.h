#pragma once
// Draws the GUI pass's record through Dear ImGui: each frame the boxes and labels become shapes
// and texts on ImGui's background draw list, and a small GL ES 3.0 renderer of our own draws
// ImGui's draw data. The overlay font is the UI's CJK face (its Latin and digits, and the few
// ideographs dates use). Create, use and destroy it with the same GL context current.

#include <vector>

#include "platform/gui/Gui.h"

struct ImGuiContext;
struct ImDrawData;

namespace sp {

class GuiRenderer {
 public:
  GuiRenderer();
  ~GuiRenderer();
  GuiRenderer(const GuiRenderer&) = delete;
  GuiRenderer& operator=(const GuiRenderer&) = delete;

  // Draws the boxes and labels of a record over the current framebuffer for a screen of the
  // given size in pixels; false when the GL objects could not be made (logged once).
  bool Draw(const std::vector<Gui::Command>& commands, int screenWidth, int screenHeight);
  // Forgets the GL objects without freeing them, for when their context is already gone.
  void Abandon();

 private:
  bool EnsureObjects();
  void RenderDrawData(const ImDrawData& data, int screenWidth, int screenHeight);

  ImGuiContext* context_ = nullptr;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0, fontTexture_ = 0;
  int screenLoc_ = -1, textureLoc_ = -1;
  bool failed_ = false;
};

}  // namespace sp
