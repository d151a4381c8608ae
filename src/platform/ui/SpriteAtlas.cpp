/*
 * Packs the painted sprites into one pixel buffer and looks them up by name. The constructor does
 * all the packing, row by row in recipe order, and the sprite list does not change afterwards, so
 * the pointers and references handed out by Find and Resolve stay valid.
 */
#include "platform/ui/SpriteAtlas.h"

#include "platform/core/Log.h"
#include "platform/ui/SpriteShapes.h"

namespace sp {

SpriteAtlas& SpriteAtlas::Instance() {
  static SpriteAtlas atlas;
  return atlas;
}

SpriteAtlas::SpriteAtlas() : pixels_(static_cast<size_t>(kWidth) * kHeight * 4, 0) {
  constexpr int kGap = 2;  // transparent pixels between sprites, so filtering never picks up a neighbour
  int x = kGap, y = kGap, rowHeight = 0;
  for (const SpriteRecipe& r : SpriteRecipes()) {
    // With the recipes as they stand, the tenth sprite would start at x = 956 and need 956 + 128 +
    // 2 = 1086, so it opens a second row at y = 2 + 128 + 2 = 132.
    if (x + r.width + kGap > kWidth) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    if (y + r.height + kGap > kHeight) {
      Log::Error("the sprite atlas is full: " + std::string(r.name) + " left out");
      continue;
    }
    SpriteCanvas canvas(&pixels_[(static_cast<size_t>(y) * kWidth + x) * 4], r.width, r.height, kWidth * 4);
    r.paint(canvas);
    Sprite s;
    s.name = std::string(r.name);
    s.x = x;
    s.y = y;
    s.width = r.width;
    s.height = r.height;
    s.frame.uvMin = {static_cast<float>(x) / kWidth, static_cast<float>(y) / kHeight};
    s.frame.uvMax = {static_cast<float>(x + r.width) / kWidth, static_cast<float>(y + r.height) / kHeight};
    s.frame.size = {static_cast<float>(r.width), static_cast<float>(r.height)};
    s.frame.border = r.border;
    sprites_.push_back(std::move(s));
    x += r.width + kGap;
    rowHeight = std::max(rowHeight, r.height);
  }
  // Plain images sample the centre of the white patch, away from its soft edges.
  white_ = sprites_.front();
  // Both UV corners collapse to this point, (6/1024, 6/512) for the 8-pixel patch at (2, 2).
  Vector2 c{(white_.x + white_.width * 0.5f) / kWidth, (white_.y + white_.height * 0.5f) / kHeight};
  white_.frame.uvMin = white_.frame.uvMax = c;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  for (const Sprite& s : sprites_)
    if (s.name == name) return &s;
  return nullptr;
}

const Sprite& SpriteAtlas::Resolve(std::string_view name) const {
  if (const Sprite* s = Find(name)) return *s;
  // The insert succeeds only for a name not seen before, which limits the log to one line per
  // name.
  if (reported_.insert(std::string(name)).second)
    Log::Error("UI sprite not found: \"" + std::string(name) + "\"");
  return white_;
}

}  // namespace sp
