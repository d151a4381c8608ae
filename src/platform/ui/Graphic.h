#pragma once
// The base of what the UI draws (texts and images): a colour, whether it catches presses, and
// the mesh it builds in its local rectangle. The mesh is rebuilt before it is next drawn when
// the graphic is marked dirty (content, colour, size), when its rectangle changes, or when a
// mesh effect on its object changes; the mesh effects rewrite it after every rebuild.

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Rect.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIVertex.h"

namespace sp {

class RectTransform;

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) {
    color_ = c;
    SetVerticesDirty();
  }
  bool raycastTarget = true;

  void SetVerticesDirty() { dirty_ = true; }
  bool verticesDirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }
  void OnEnable() override { SetVerticesDirty(); }

  // The mesh in local units after the mesh effects, rebuilt first if anything changed. The
  // reference stays valid until the next call.
  const std::vector<UIVertex>& mesh();
  // How many times the mesh has been rebuilt (tests and benchmarks watch it).
  uint64_t rebuildCount() const { return rebuilds_; }
  // The rectangle the mesh was built for: the RectTransform's rect, or empty without one.
  Rect meshRect() const;

 protected:
  // Appends the graphic's own triangles for `rect` (local units) to `vertices`.
  virtual void PopulateMesh(std::vector<UIVertex>& vertices, const Rect& rect) = 0;
  // Anything else that shapes the mesh and may change without SetVerticesDirty (the font
  // generation and raster size of a text). A change rebuilds.
  virtual uint64_t MeshKey() const { return 0; }

  Color color_ = Color::White();
  bool dirty_ = true;

 private:
  uint64_t EffectsSignature() const;

  std::vector<UIVertex> mesh_;
  Rect builtRect_;
  uint64_t builtKey_ = 0, builtEffects_ = 0;
  uint64_t rebuilds_ = 0;
};

}  // namespace sp
