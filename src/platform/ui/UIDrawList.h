#pragma once
// One frame of UI, ready to draw: every visible graphic's triangles in screen pixels (from the
// bottom-left), in drawing order, split into batches that each sample one texture.

#include <vector>

#include "platform/ui/UIVertex.h"

namespace sp {

struct UIBatch {
  int page = UIVertex::kSpritePage;  // the texture: a glyph atlas page or the sprite atlas
  int first = 0, count = 0;          // vertices [first, first + count) of the list
};

struct UIDrawList {
  std::vector<UIVertex> vertices;
  std::vector<UIBatch> batches;

  void Clear() {
    vertices.clear();
    batches.clear();
  }
  // Appends a triangle list, opening a new batch when the texture changes.
  void Append(const UIVertex* v, size_t n);
};

}  // namespace sp
