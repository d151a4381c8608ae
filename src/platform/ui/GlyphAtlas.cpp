#include "platform/ui/GlyphAtlas.h"

#include <algorithm>

namespace sp {

void GlyphAtlas::NewPage() {
  Page p;
  p.pixels.assign(static_cast<size_t>(kPageSize) * kPageSize, 0);
  p.rowVersion.assign(kPageSize, ++version_);  // a new page is new to every copy
  pages_.push_back(std::move(p));
  packing_.emplace_back();
}

GlyphAtlas::Slot GlyphAtlas::Allocate(int width, int height) {
  int w = std::clamp(width, 0, kPageSize - 2 * kPadding) + 2 * kPadding;
  int h = std::clamp(height, 0, kPageSize - 2 * kPadding) + 2 * kPadding;
  if (pages_.empty()) NewPage();

  // Shelves of similar height keep the waste small: a glyph takes a shelf that is at least as
  // tall and not much taller. Earlier pages are tried first so that late small glyphs fill holes.
  for (int pi = 0; pi < static_cast<int>(pages_.size()); ++pi) {
    PageShelves& ps = packing_[pi];
    for (Shelf& s : ps.shelves)
      if (s.height >= h && s.height <= h + h / 4 + 2 && s.x + w <= kPageSize) {
        Slot slot{pi, s.x + kPadding, s.y + kPadding, w - 2 * kPadding, h - 2 * kPadding};
        s.x += w;
        return slot;
      }
    if (ps.used + h <= kPageSize) {
      ps.shelves.push_back({ps.used, h, w});
      Slot slot{pi, kPadding, ps.used + kPadding, w - 2 * kPadding, h - 2 * kPadding};
      ps.used += h;
      return slot;
    }
  }
  NewPage();
  int pi = static_cast<int>(pages_.size()) - 1;
  packing_[pi].shelves.push_back({0, h, w});
  packing_[pi].used = h;
  return {pi, kPadding, kPadding, w - 2 * kPadding, h - 2 * kPadding};
}

void GlyphAtlas::Touched(const Slot& slot) {
  ++version_;
  Page& p = pages_[slot.page];
  int y0 = std::max(0, slot.y - kPadding), y1 = std::min(kPageSize, slot.y + slot.height + kPadding);
  for (int y = y0; y < y1; ++y) p.rowVersion[y] = version_;
}

void GlyphAtlas::Clear() {
  pages_.clear();
  packing_.clear();
  ++version_;
}

}  // namespace sp
