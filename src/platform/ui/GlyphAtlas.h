#pragma once
// The dynamic glyph atlas: single-channel pages of 1024 × 1024 pixels that glyphs are packed
// into as they are first drawn. When a page is full a new one opens, so the atlas never
// overflows; nothing is ever moved or evicted, so a glyph's place stays valid for the life of
// the atlas (until Clear). Rows are stamped with a version when written, so that each GPU
// copy can upload just the rows that changed since it last looked.

#include <cstdint>
#include <vector>

namespace sp {

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;  // pixels on each side
  static constexpr int kPadding = 1;      // empty pixels around every glyph, so filtering never bleeds

  struct Slot {
    int page = 0;
    int x = 0, y = 0;  // top-left of the glyph's pixels (inside the padding), rows top to bottom
    int width = 0, height = 0;
  };

  struct Page {
    std::vector<uint8_t> pixels;       // kPageSize × kPageSize coverage values, row 0 at the top
    std::vector<uint64_t> rowVersion;  // the atlas version at which each row last changed
  };

  // Reserves a width × height area (padding added around it); it is blank, as slots are never
  // reused. Never fails for sizes up to a page; larger requests are clamped to the page.
  Slot Allocate(int width, int height);
  // The pixels of a slot for writing, rows kPageSize bytes apart. Call Touched afterwards.
  uint8_t* Pixels(const Slot& slot) { return &pages_[slot.page].pixels[slot.y * kPageSize + slot.x]; }
  // Records that a slot's rows changed.
  void Touched(const Slot& slot);

  int pageCount() const { return static_cast<int>(pages_.size()); }
  const Page& page(int i) const { return pages_[i]; }
  // Grows with every write; a GPU copy that has seen version v uploads rows stamped above v.
  uint64_t version() const { return version_; }
  // Drops every page (all slots become invalid).
  void Clear();

 private:
  struct Shelf {
    int y, height, x;  // a row of glyphs of similar height, filled from the left
  };
  struct PageShelves {
    std::vector<Shelf> shelves;
    int used = 0;  // rows taken by shelves, from the top
  };
  void NewPage();

  std::vector<Page> pages_;
  std::vector<PageShelves> packing_;
  uint64_t version_ = 0;
};

}  // namespace sp
