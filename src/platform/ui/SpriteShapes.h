#pragma once
// The sprites the game draws for itself: simple shapes and icons painted by code with
// anti-aliased edges into the sprite atlas, so no image file is needed. Shapes meant to be
// tinted are white; the coin carries its own colours.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"

namespace sp {

// A sprite's pixels while it is painted: RGBA8 with straight alpha, row 0 at the top, and
// coordinates in pixels from the sprite's bottom-left (y up) like the UI's.
class SpriteCanvas {
 public:
  SpriteCanvas(uint8_t* pixels, int width, int height, int stride)
      : p_(pixels), w_(width), h_(height), stride_(stride) {}
  int width() const { return w_; }
  int height() const { return h_; }
  // Paints `color` over the canvas where the signed distance `sdf` (pixels, negative inside)
  // says the shape is, with a one-pixel soft edge.
  void Fill(const std::function<float(Vector2)>& sdf, Color color);
  // Paints with an alpha of `alpha(p)` (0 to 1) instead of a hard shape (glows).
  void Shade(const std::function<float(Vector2)>& alpha, Color color);

 private:
  void Blend(int x, int y, Color c, float coverage);
  uint8_t* p_;
  int w_, h_, stride_;
};

struct SpriteRecipe {
  std::string_view name;
  int width, height;
  Vector4 border;  // left, bottom, right, top in pixels, for nine-slicing
  void (*paint)(SpriteCanvas&);
};

// Every sprite the atlas holds, in atlas order. The first is "White".
const std::vector<SpriteRecipe>& SpriteRecipes();

}  // namespace sp
