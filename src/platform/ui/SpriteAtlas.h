#pragma once
// The one texture that every image samples: the sprites of SpriteShapes packed into an RGBA
// atlas (painted once, when first needed), with a white patch for plain images.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ImageGeometry.h"

namespace sp {

struct Sprite {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;  // pixels in the atlas, row 0 at the top
  SpriteFrame frame;
};

class SpriteAtlas {
 public:
  static constexpr int kWidth = 1024, kHeight = 1024;  // room for the game's icons as they grow

  static SpriteAtlas& Instance();

  // The sprite of that name; null when there is none.
  const Sprite* Find(std::string_view name) const;
  // As Find, but an unknown name is a fault of the content: it is logged once and the image
  // is drawn plain white.
  const Sprite& Resolve(std::string_view name) const;
  // A patch of white for plain images (its frame samples the middle of the patch only).
  const Sprite& white() const { return white_; }
  const std::vector<Sprite>& sprites() const { return sprites_; }
  // kWidth × kHeight RGBA pixels, straight alpha, row 0 at the top. Never changes once painted.
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  SpriteAtlas();
  std::vector<Sprite> sprites_;
  Sprite white_;
  std::vector<uint8_t> pixels_;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace sp
