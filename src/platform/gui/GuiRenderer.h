#pragma once
// Draws the GUI pass's record through Dear ImGui: each frame the boxes and labels become shapes
// and texts on ImGui's background draw list, and ImGui's draw data goes to the render backend's
// screen pass, the same textured-triangle path the canvas takes (each draw command cut to its
// clip rectangle). The overlay font is the UI's CJK face (its Latin and digits, and the few
// ideographs dates use), kept as a texture of the backend it was first drawn with.

#include <vector>

#include "platform/gui/Gui.h"
#include "platform/render/RenderBackend.h"

struct ImGuiContext;
struct ImDrawData;

namespace sp {

class GuiRenderer {
 public:
  GuiRenderer();
  // Frees the font texture in its backend, which must still be there (see Abandon).
  ~GuiRenderer();
  GuiRenderer(const GuiRenderer&) = delete;
  GuiRenderer& operator=(const GuiRenderer&) = delete;

  // Draws the boxes and labels of a record over the frame `backend` is drawing, for a screen of
  // the given size in pixels; false when the backend draws no pixels or cannot hold the font.
  bool Draw(RenderBackend& backend, const std::vector<Gui::Command>& commands, int screenWidth,
            int screenHeight);
  // Forgets the font texture without freeing it, for when its backend is already gone.
  void Abandon();

 private:
  bool EnsureFont(RenderBackend& backend);
  void RenderDrawData(const ImDrawData& data, int screenWidth, int screenHeight);

  ImGuiContext* context_ = nullptr;
  RenderBackend* backend_ = nullptr;  // the backend the font texture belongs to
  TextureId fontTexture_ = 0;
  std::vector<ScreenVertex> triangles_;  // one draw command's, reused
};

}  // namespace sp
