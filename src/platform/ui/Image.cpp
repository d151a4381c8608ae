/*
 * Picks the sprite frame, white for an empty name, and hands it with the colour to one geometry
 * builder; filled is tested first, so it wins over sliced.
 */
#include "platform/ui/Image.h"

#include "platform/ui/SpriteAtlas.h"

namespace sp {

void Image::PopulateMesh(std::vector<UIVertex>& vertices, const Rect& rect) {
  const SpriteAtlas& atlas = SpriteAtlas::Instance();
  const SpriteFrame& frame = sprite.empty() ? atlas.white().frame : atlas.Resolve(sprite).frame;
  Color32 c = Color32::FromColor(color_);
  if (filled)
    ImageGeometry::Filled(rect, c, frame, fillMethod, fillAmount_, fillOrigin, fillClockwise, vertices);
  else if (sliced)
    ImageGeometry::Sliced(rect, c, frame, vertices);
  else
    ImageGeometry::Simple(rect, c, frame, vertices);
}

}  // namespace sp
