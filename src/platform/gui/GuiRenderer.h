#pragma once
// Draws the GUI pass's record through Dear ImGui: each frame the boxes and labels become shapes
// and texts on ImGui's background draw list, and ImGui's draw data goes to the render backend's
// screen pass, the same textured-triangle path the canvas takes (each draw command cut to its
// clip rectangle). The texts are drawn as GuiFont::Drawable makes them, with the glyphs of the
// UI's faces (GuiFont), kept as a texture of the backend they were first drawn with.

#include <string>
#include <vector>

#include "platform/gui/Gui.h"
#include "platform/gui/GuiFont.h"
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
  // The font the texts are drawn with (tests read its glyphs).
  const GuiFont& font() const { return font_; }
  // Readies the font for the texts of a record (Draw does this itself); false when none brought
  // a character that the font lacked.
  bool Prepare(const std::vector<Gui::Command>& commands);

 private:
  // The font's texture on `backend`, made again when the atlas `grew`.
  bool EnsureFont(RenderBackend& backend, bool grew);
  void RenderDrawData(const ImDrawData& data, int screenWidth, int screenHeight);

  GuiFont font_;
  std::vector<std::string> drawable_;  // the texts of the record being drawn, as drawn
  ImGuiContext* context_ = nullptr;
  RenderBackend* backend_ = nullptr;  // the backend the font texture belongs to
  uint64_t generation_ = 0;           // the backend's texture generation it was made in
  TextureId fontTexture_ = 0;
  std::vector<ScreenVertex> triangles_;  // one draw command's, reused
};

}  // namespace sp
