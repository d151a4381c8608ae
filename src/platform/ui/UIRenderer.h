#pragma once
// Draws UI draw lists with GL ES 3.0 and a shader of its own, independent of the 3D renderer:
// it keeps GPU copies of the glyph atlas pages (uploading only the rows that changed) and of
// the sprite atlas. Create, use and destroy it with the same GL context current.

#include <cstdint>
#include <vector>

namespace sp {

struct UIDrawList;

class UIRenderer {
 public:
  UIRenderer() = default;
  ~UIRenderer();
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  // Draws `list` over the current framebuffer, batches in order, with alpha blending and no
  // depth test. Positions are screen pixels from the bottom-left of a screen of the given size,
  // which the current viewport is taken to cover. Returns false when the GL objects could not be
  // made (the reason is logged once).
  bool Draw(const UIDrawList& list, int screenWidth, int screenHeight);

  // Frees the GL objects (also done by the destructor).
  void Release();
  // Forgets the GL objects without freeing them, for when their context is already gone.
  void Abandon();

 private:
  bool EnsureObjects();
  void SyncGlyphPages();

  unsigned program_ = 0, vao_ = 0, vbo_ = 0, spriteTexture_ = 0;
  int screenLoc_ = -1, textureLoc_ = -1, alphaOnlyLoc_ = -1;
  std::vector<unsigned> glyphTextures_;
  uint64_t glyphVersion_ = 0;  // the atlas version the copies are up to
  bool failed_ = false;
};

}  // namespace sp
