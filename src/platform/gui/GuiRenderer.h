#pragma once
// Draws the GUI pass's record through Dear ImGui: each frame the boxes and labels become shapes
// and texts on ImGui's background draw list, and a small GL ES 3.0 renderer of our own draws
// ImGui's draw data. The texts are drawn as GuiFont::Drawable makes them, with the glyphs of
// the UI's faces (GuiFont). Create, use and destroy it with the same GL context current.

#include <string>
#include <vector>

#include "platform/gui/Gui.h"
#include "platform/gui/GuiFont.h"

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
  // The font the texts are drawn with (tests read its glyphs).
  const GuiFont& font() const { return font_; }
  // Readies the font for the texts of a record (Draw does this itself); false when none brought
  // a character that the font lacked.
  bool Prepare(const std::vector<Gui::Command>& commands);

 private:
  bool EnsureObjects();
  void UploadFontTexture();
  void RenderDrawData(const ImDrawData& data, int screenWidth, int screenHeight);

  GuiFont font_;
  std::vector<std::string> drawable_;  // the texts of the record being drawn, as drawn
  ImGuiContext* context_ = nullptr;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0, fontTexture_ = 0;
  int screenLoc_ = -1, textureLoc_ = -1;
  bool failed_ = false;
};

}  // namespace sp
