#pragma once
// A mesh effect for text labels: a vertical two-colour gradient over every glyph, and a swing
// that jitters every glyph corner anew in each frame so the text trembles.
//
// The label hands over its glyph list, six vertices per glyph in the order top-left, top-right,
// bottom-right, bottom-right, bottom-left, top-left (positions 0 to 5 below are index mod 6).
// The gradient runs first, so the jittered copies carry its colours. With the swing on, the
// label is rebuilt every frame; the gradient alone follows the label's own rebuilds. Nothing is
// kept between rebuilds besides the settings.

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/MeshEffect.h"
#include "platform/ui/UIVertex.h"

namespace sp {

class TextModifier : public MeshEffect {
  SP_COMPONENT(TextModifier)
 public:
  struct GradationClass {
    bool activate = false;
    Color topColor = Color::White();     // replaces the colour of the top corners (0, 1, 5)
    Color bottomColor = Color::White();  // and of the bottom corners (2, 3, 4)
  };
  struct SwingClass {
    bool activate = false;
    float scale = 1;  // largest offset of a corner along x and along y, in the label's local units
  };

  GradationClass Gradation;
  SwingClass Swing;

  void Awake() override;
  void Update() override;
  // Rewrites the glyph list in place; leaves it as it came while the component is inactive.
  void ModifyMesh(std::vector<UIVertex>& vertices) override;
  // The settings, so that changing one rebuilds the label once (the jitter alone rebuilds anyway).
  uint64_t Signature() const override;
  void AuthoredFields(Fields& f) override;

 private:
  Ref<Graphic> _graphic;  // the label on the same object, taken on creation
};

}  // namespace sp
