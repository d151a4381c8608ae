#pragma once
// An image: a colour over a sprite (or plain white), with a fill amount that the gauges use.
// A sprite is one of the shapes the game draws for itself (see SpriteAtlas: "Circle",
// "RoundedRect", and the icons the game registers). Sliced images keep the sprite's corners unstretched.

#include <string>

#include "platform/core/TextForm.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ImageGeometry.h"

namespace sp {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  SP_COMPONENT(Image)
 public:
  // Plain settings: a change to them takes effect at the next SetVerticesDirty.
  std::string sprite;  // a sprite name; empty: plain white
  bool filled = false;
  bool sliced = false;  // nine-slice by the sprite's borders (ignored when filled)
  FillMethod fillMethod = FillMethod::Horizontal;
  // Where the fill starts (see ImageGeometry::Filled) and which way the radial fill turns.
  int fillOrigin = 0;
  bool fillClockwise = true;

  // The filled fraction, kept within 0..1.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) {
    fillAmount_ = v < 0 ? 0 : (v > 1 ? 1 : v);
    SetVerticesDirty();
  }
  void SetSprite(std::string name) {
    sprite = std::move(name);
    SetVerticesDirty();
  }

  void AuthoredFields(Fields& f) override;

 protected:
  void PopulateMesh(std::vector<UIVertex>& vertices, const Rect& rect) override;

 private:
  float fillAmount_ = 1;
};

}  // namespace sp

SP_ENUM_NAMES(sp::FillMethod, "Horizontal", "Vertical", "Radial360");
